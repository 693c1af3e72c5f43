# Stunt level 1's first ramp, a "BackFlip" kicker, taken below its 30 km/h: the rider pedals
# from the end of the countdown, coasts the last stretch of the run-up and presses N (back flip)
# on the lip. The ramp starts no flip of its own at that speed, so the key's flip is the only
# one; the bike goes over once, lands on its wheels and rides on. The crash check, which does
# not run during a stunt, runs again once the flip ends: a bike landed on its back or its side
# would be crashed by then. Run with:
#   zembrik --headless --scene "Stunt Mode" --set Mode=2 --set LevelsStunt=1 --script backflip_ramp_slow.zs
wait 12.6
expect-shown Canvas/GamePlay true
axis Vertical 1
wait 9.3
axis Vertical 0
wait-frames 28
# On the kicker, not yet over the lip, under 30 km/h: no stunt running.
expect-field Bikes/Trail/rigid_bike bicycle_code bikeSpeed 28 1.5
expect-field Bikes/Trail/rigid_bike bicycle_code isFrontWheelInAir false
expect-field Bikes/Trail/rigid_bike/bicycle_pedals pedalControls stuntIsOn false
press N
wait 0.3
expect-field Bikes/Trail/rigid_bike bicycle_code isFrontWheelInAir true
expect-field Bikes/Trail/rigid_bike/bicycle_pedals pedalControls inStunt true
wait 1.7
expect-field Bikes/Trail/rigid_bike/bicycle_pedals pedalControls inStunt false
wait 0.5
expect-field Bikes/Trail/rigid_bike bicycle_code crashed false
expect-field Bikes/Trail/rigid_bike bicycle_code isFrontWheelInAir false
axis Vertical 1
wait 2
expect-field Bikes/Trail/rigid_bike bicycle_code crashed false
expect-field Bikes/Trail/rigid_bike bicycle_code isFrontWheelInAir false
expect-on-road Bikes/Trail/rigid_bike
print-field Bikes/Trail/rigid_bike bicycle_code bikeSpeed
expect-no-log "crashed"
