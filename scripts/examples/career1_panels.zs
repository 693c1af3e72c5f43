# Career level 1 from its start: finish, the double coins through the rewarded video, the next
# level, pause, the settings and back to the menu, through the real buttons. Run with:
#   zembrik --headless --scene ZUV_bicycle_FullSuspension --set Mode=1 --set Levels=1 --script career1_panels.zs
wait 6
expect-shown Canvas/GamePlay true
call GameManager GameManager.GameCompleted
wait-frames 1
ad complete
wait-frames 2
expect-shown Canvas/Complete true
expect-store UnlockLevels 2
expect-store Cash 100
expect-store DoubleCoins 100

# The double-coins offer: its video pays the level's coins once more and closes the offer.
click Canvas/Complete/Card/DoubleCoins
expect-shown Canvas/Reward true
expect-shown Canvas/Complete false
click Canvas/Reward/Card/Watch
wait-frames 1
ad complete
wait-frames 5
expect-shown Canvas/Reward false
expect-store Cash 200

# Next: level 2 of the same scene.
click Canvas/Complete/Card/Next
expect-shown Canvas/Loading true
wait 0.5
expect-store Levels 2
expect-text Canvas/Hud/LevelBadge/Caption "LEVEL NO : 2"
wait 6
click Canvas/GamePlay/Pause
wait-frames 1
ad complete
wait-frames 1
expect-shown Canvas/Pause true
click Canvas/Pause/Card/Resume
expect-shown Canvas/Pause false
click Canvas/GamePlay/Settings
expect-shown Canvas/Settings true
expect-field GameManager Timer timerIsRunning false
click Canvas/Settings/Card/Close
expect-shown Canvas/Settings false
expect-field GameManager Timer timerIsRunning true
click Canvas/GamePlay/Pause
wait-frames 1
ad complete
wait-frames 1
click Canvas/Pause/Card/Menu
wait 0.5
expect-shown Canvas/Main true
expect-no-log "failed"
