# Free ride from the menu with four career levels open, then pause, restart and back to the
# menu, all through the real buttons. Run with:
#   zembrik --headless --scene Menu --set UnlockLevels=4 --script menu_free_ride.zs
# The ads load meanwhile.
wait 1
expect-shown Canvas/ModeChoice/FreeRide/Lock false
click Canvas/Main/Column/Play
wait-frames 1
ad complete
wait-frames 1
click Canvas/Garage/Drive
click Canvas/ModeChoice/FreeRide
expect-shown Canvas/Loading true
expect-store Mode 0
wait 0.5
expect-shown FreeRide true
expect-shown GameManager true
expect-text Canvas/Hud/LevelBadge/Caption "LEVEL NO : 1"
wait 5
expect-shown Canvas/GamePlay true

# Pause brings an interstitial over the pause panel.
click Canvas/GamePlay/Pause
expect-shown Canvas/Pause true
expect-field GameManager Timer timerIsRunning false
wait-frames 1
ad complete
wait-frames 1
click Canvas/Pause/Card/Restart
expect-shown Canvas/Loading true
wait 0.5
expect-shown Canvas/Pause false
expect-shown Canvas/CountDown true
expect-shown FreeRide true
expect-store Mode 0
wait 5
click Canvas/GamePlay/Pause
wait-frames 1
ad complete
wait-frames 1
click Canvas/Pause/Card/Menu
expect-shown Canvas/Loading false
wait 0.5
expect-shown Canvas/Main true
expect-shown MenuManager true
expect-no-log "failed"
