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

# The settings open from the ride with time nearly stopped; tilt steering takes the arrow
# buttons away when the panel closes. Music off silences the music.
click Canvas/GamePlay/Settings
expect-shown Canvas/Settings true
expect-field GameManager Timer timerIsRunning false
click Canvas/Settings/Card/Steering/Tilt
expect-store Controls 1
click Canvas/Settings/Card/MusicOn
expect-store music 0
expect-field GameManager/Music AudioSource volume 0
expect-shown Canvas/Settings/Card/MusicOff true
click Canvas/Settings/Card/Close
expect-shown Canvas/Settings false
expect-field GameManager Timer timerIsRunning true
expect-shown Canvas/GamePlay/Right false
expect-shown Canvas/GamePlay/Left false

# Pause stops the timer and brings an interstitial; resume runs the timer on.
click Canvas/GamePlay/Pause
expect-shown Canvas/Pause true
expect-field GameManager Timer timerIsRunning false
wait-frames 1
ad complete
wait-frames 1
click Canvas/Pause/Card/Resume
expect-shown Canvas/Pause false
expect-field GameManager Timer timerIsRunning true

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
