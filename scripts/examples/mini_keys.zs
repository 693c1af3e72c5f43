# Mini level 1 from a fresh store, driven with the keys as a player would: Right is the gas,
# P pauses and resumes, the finish opens the completion panel, and NEXT goes on to level 2.
set UnlockLevelsMini 1
wait 1
hold Right
wait 3
expect-field GameManager GameManagerMini Started true
press P
wait-frames 2
expect-shown Canvas/Pause true
expect-shown Canvas/Hud false
press Escape
wait-frames 2
expect-shown Canvas/Pause false
expect-shown Canvas/Hud true
wait 18
release Right
expect-shown Canvas/Complete true
expect-shown Canvas/Failed false
expect-store UnlockLevelsMini 2
print-field GameManager GameManagerMini Coins
click Canvas/Complete/Card/Next
wait 1.5
expect-store SelectedLevel 2
expect-shown Canvas/Hud true
expect-shown Canvas/Complete false
