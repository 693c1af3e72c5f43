# Mini level 1 from a fresh store, with the keys: over the big kicker with the gas held, Right
# let go a second after the lip, so the car turns only half over and lands on its roof on the
# ground below. A second later the run fails: the failure panel, and no coins paid.
set UnlockLevelsMini 1
set Cash 0
wait 0.4
hold Right
wait 7.8
release Right
expect-field MiniCar/Body CarController isGrounded false
# On the roof about 10.1 s in: still running half a second later.
wait 2.5
expect-field GameManager GameManagerMini isDead true
expect-shown Canvas/Failed false
# The failure stops game time, so the rest is counted in frames.
wait-frames 45
expect-shown Canvas/Failed true
expect-shown Canvas/Hud false
expect-field GameManager GameManagerMini Started false
expect-store Cash 0
expect-store UnlockLevelsMini 1
