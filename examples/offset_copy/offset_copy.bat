REM 選択した線と文字を図寸で右へ 10mm、上へ 5mm ずらして複写（現在のレイヤ・線色・線種で）
REM #jww
REM #cd
REM #h1
REM #hc 複写する線と文字を範囲選択してください
REM #e
offset_copy.exe 10 5
