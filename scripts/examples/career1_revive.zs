# Career level 1 from a fresh store: past the checkpoint the bike is steered into the roadside
# fence and the rider is thrown; the revive offer follows, its video is watched
# through the local ad network and the bike rides on from the checkpoint. Then the level again,
# the same crash, and the offer refused: the failure panel. Run with:
#   zembrik --headless --scene ZUV_bicycle_FullSuspension --set Mode=1 --set Levels=1 --script career1_revive.zs
wait 4.2
axis Vertical 1
axis Horizontal -0.05
wait 10
expect-field Bikes/Trail/rigid_bike bicycle_code saveLastCheckPointPos "Levels/Level1/CheckPoints/CheckPoint1/Volume"
expect-store Val 5
wait 2
axis Horizontal -1
wait 4
expect-field Bikes/Trail/rigid_bike bicycle_code crashed true
expect-field GameManager GameManager revive true
expect-field GameManager Timer timerIsRunning false
axis Horizontal 0
axis Vertical 0
wait 2
expect-shown Canvas/Revive true
expect-shown Canvas/Failed false

# The watch button's video, watched to its end, grants the revive: back on the checkpoint.
click Canvas/Revive/Card/Watch
wait-frames 1
ad complete
wait-frames 3
expect-shown Canvas/Revive false
expect-field Bikes/Trail/rigid_bike bicycle_code crashed false
expect-field GameManager GameManager revive false
expect-field GameManager Timer timerIsRunning true
axis Vertical 0.6
wait 2
expect-on-road Bikes/Trail/rigid_bike
axis Vertical 0
# The offer's eight seconds are long past: the paid revive is not taken back.
wait 6
expect-shown Canvas/Failed false
expect-field Bikes/Trail/rigid_bike bicycle_code crashed false
expect-field GameManager Timer timerIsRunning true

# The level again, the same crash, and the offer refused.
load ZUV_bicycle_FullSuspension
wait 4.2
axis Vertical 1
axis Horizontal -0.05
wait 10
expect-field Bikes/Trail/rigid_bike bicycle_code saveLastCheckPointPos "Levels/Level1/CheckPoints/CheckPoint1/Volume"
wait 2
axis Horizontal -1
wait 4
expect-field Bikes/Trail/rigid_bike bicycle_code crashed true
axis Horizontal 0
axis Vertical 0
wait 2
expect-shown Canvas/Revive true
click Canvas/Revive/Card/NoThanks
expect-shown Canvas/Revive false
# The failure panel comes with an interstitial, which holds game time still.
wait-frames 20
ad complete
wait-frames 2
expect-shown Canvas/Failed true
expect-no-log "failed:"
