REM 指定した寸法補助線に寸法線を追加作図（前回の設定ですぐに作図）
@echo off
REM #jww
REM #cd
REM #zz
REM #zw
REM #1ln 寸法補助線（寸法属性のある線）を指示してください
REM #2 計測点を指示してください
REM #3 寸法線の通る位置を指示してください
REM #e
dimline.exe --repeat
