# Mini level 1 from a fresh store, driven by the autopilot (run with --autopilot): the finish
# opens the completion panel, pays the coins and the bonus, and unlocks level 2; the read-out
# under the panel ends at the level's 200 m.
# The first start of the game unlocks level 1; this run starts the scene directly.
set UnlockLevelsMini 1
expect-shown Canvas/Hud true
wait 60
expect-shown Canvas/Complete true
expect-shown Canvas/Failed false
expect-store UnlockLevelsMini 2
expect-text Canvas/Hud/Distance 200
print-store Cash
print-field GameManager GameManagerMini Coins
