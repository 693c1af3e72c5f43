# Mini level 1 from a fresh store, with the keys: full gas over the big kicker early in the
# level, Right held in the air too, turns the car right over backwards; it lands on its wheels,
# drives on and finishes.
set UnlockLevelsMini 1
wait 0.4
hold Right
# Off the lip about 6.8 s in; half-way round 1.2 s later.
wait 7.6
expect-field MiniCar/Body CarController isGrounded false
wait 3
expect-field MiniCar/Body CarController isGrounded true
expect-field GameManager GameManagerMini Started true
expect-field GameManager GameManagerMini isDead false
expect-shown Canvas/Failed false
wait 10
expect-shown Canvas/Complete true
expect-shown Canvas/Failed false
expect-store UnlockLevelsMini 2
release Right
