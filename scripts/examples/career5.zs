# Career level 5 on the hard-tail bike with its third handlebar. Run with:
#   zembrik --headless --scene ZUV_bicycle_FullSuspension --set Mode=1 --set Levels=5 --set Bikes=1 --set Handles1=2 --set Val=40 --set DoubleCoins=80 --script career5.zs
wait-frames 1
expect-shown Bikes/Hardtail/rigid_bike true
expect-shown Bikes/Trail/rigid_bike false
expect-shown Bikes/Hardtail/rigid_bike/handlebar/handle_2 true
expect-shown Bikes/Hardtail/rigid_bike/handlebar/handle_0 false
expect-shown Levels/Level5 true
expect-shown Levels/Level4 false
expect-text Canvas/Hud/LevelBadge/Caption "LEVEL NO : 5"
expect-shown FreeRide false
expect-shown Canvas/CountDown true
expect-shown Canvas/GamePlay false
expect-store Val 0
expect-store DoubleCoins 0
expect-field GameManager Timer timerIsRunning false

wait 6
expect-shown Canvas/CountDown false
expect-shown Canvas/GamePlay true
expect-field GameManager Timer timerIsRunning true

# The camera button swaps the follow camera and the bike's own camera, which looks from the
# rider's eyes; that rig's own switch goes to its chase view and back.
call GameManager GameManager.ChangeCamera
expect-shown "Main Camera" false
expect-shown Bikes/Hardtail/rigid_bike/FrontCam true
expect-field Bikes/Hardtail/rigid_bike/FrontCam camSwitcher dist -0.1
wait 0.5
call Bikes/Hardtail/rigid_bike/FrontCam camSwitcher.ChangeCamera
expect-field Bikes/Hardtail/rigid_bike/FrontCam camSwitcher dist 3
call Bikes/Hardtail/rigid_bike/FrontCam camSwitcher.ChangeCamera
expect-field Bikes/Hardtail/rigid_bike/FrontCam camSwitcher dist -0.1
call GameManager GameManager.ChangeCamera
expect-shown "Main Camera" true
expect-shown Bikes/Hardtail/rigid_bike/FrontCam false

# The timer has run since the start call (4.1 s after the level opened); the read-out is one
# second ahead of the riding time.
wait 10
expect-text Canvas/GamePlay/TimerBox/Time 00:13
