# Free ride on the off-road scene, as the menu starts it. Run with:
#   zembrik --headless --scene ZUV_bicycle_FullSuspension --set Mode=0 --set Levels=7 --set Controls=0 --set Val=40 --script free_ride.zs
wait-frames 1
expect-shown Bikes/Trail/rigid_bike true
expect-shown Bikes/Hardtail/rigid_bike false
expect-shown Bikes/Trail/rigid_bike/handlebar/handle_0 true
expect-shown FreeRide true
expect-shown Canvas/Hud/LevelBadge false
expect-shown Levels/Level7 false
expect-shown Canvas/CountDown true
expect-shown Canvas/GamePlay false
expect-store Val 0
expect-store DoubleCoins 0

# The countdown opens the in-ride panel and starts the timer.
wait 6
expect-shown Canvas/CountDown false
expect-shown Canvas/GamePlay true
expect-field GameManager Timer timerIsRunning true
expect-shown Canvas/GamePlay/Right true

# Tilt steering: the arrow buttons go at the next layout. Music off silences the music.
call GameManager GameManager.TiltControl
expect-store Controls 1
call GameManager GameManager.ControlOnStart
expect-shown Canvas/GamePlay/Right false
expect-shown Canvas/GamePlay/Left false
call GameManager GameManager.MusicOff
expect-store music 0
expect-field GameManager/Music AudioSource volume 0

# Braked to a stop, the reverse button switches the gear label to "R" and back to "F".
axis Vertical -1
wait 2
tap-button c
wait 0.2
expect-text Canvas/GamePlay/Speedo/Gear R
tap-button c
wait 0.2
expect-text Canvas/GamePlay/Speedo/Gear F
axis Vertical 0
