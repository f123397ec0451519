REM 指定した寸法補助線から連続して寸法線を追加作図（直列寸法）
@echo off
REM #jww
REM #cd
REM #zz
REM #zw
REM #1ln 寸法補助線（寸法属性のある線）を指示してください
REM #2 最初の計測点を指示してください
REM #3 寸法線の通る位置を指示してください
REM #4 次の計測点を指示してください（終わりは［点指示終了］）
REM #99#
REM #e
dimline.exe
