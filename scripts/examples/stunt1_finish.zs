# Stunt level 1 from a fresh store: after the intro and the countdown the autopilot takes every
# ramp at its speed, lands each stunt and rides on to the finish. Run with:
#   zembrik --headless --scene "Stunt Mode" --set Mode=2 --set LevelsStunt=1 --autopilot --script stunt1_finish.zs
wait-frames 4200
expect-shown Canvas/Complete true
expect-store UnlockLevelsStunt 2
expect-field Bikes/Trail/rigid_bike bicycle_code completed true
expect-no-log "failed:"
print-store TimerStunt1
print-store Cash
