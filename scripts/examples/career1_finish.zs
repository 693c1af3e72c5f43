# Career level 1 from a fresh store, ridden to the finish by the autopilot. Run with:
#   zembrik --headless --scene ZUV_bicycle_FullSuspension --set Mode=1 --set Levels=1 --autopilot --script career1_finish.zs
# The finish opens the completion panel with three stars and level 2 opens. The interstitial
# that follows holds game time still, so the wait counts frames.
expect-store UnlockLevels 0
wait-frames 1800
expect-shown Canvas/Complete true
expect-shown Canvas/GamePlay false
expect-shown Canvas/Complete/Card/Stars/Star3 true
expect-text Canvas/Complete/Card/LevelBonus 100
expect-store UnlockLevels 2
expect-store Timer1 3
expect-field Bikes/Trail/rigid_bike bicycle_code completed true
expect-shown Levels/Level1/Finish/Fireworks true
expect-no-log "failed:"
print-store Val
print-store Cash
print-store BestTime1
