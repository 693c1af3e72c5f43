# Stunt level 3: the intro first, then the bike, the follow camera and the countdown. Run with:
#   zembrik --headless --scene "Stunt Mode" --set Mode=2 --set LevelsStunt=3 --script stunt3.zs
wait-frames 1
expect-shown "Main Camera" false
expect-shown CutScene true
expect-shown Levels/StuntLevel3 true
expect-shown Levels/StuntLevel2 false
expect-text Canvas/Hud/LevelBadge/Caption "LEVEL NO : 3"
expect-shown Bikes/Trail/rigid_bike false
expect-shown Canvas/CountDown false
expect-store Val 0

wait 5
expect-shown Bikes/Trail/rigid_bike false
wait 1.5
expect-shown Bikes/Trail/rigid_bike true
expect-shown "Main Camera" true
expect-shown Canvas/CountDown true
expect-field "Main Camera" SmoothFallow distance 4
expect-field "Main Camera" SmoothFallow height 2
expect-field "Main Camera" SmoothFallow fallow true

wait 6
expect-shown Canvas/CountDown false
expect-shown Canvas/GamePlay true
expect-field GameManager Timer timerIsRunning true
