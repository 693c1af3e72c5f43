# Stunt level 1: the rider pedals flat out from the end of the countdown down the run-up of the
# first ramp, a "BackFlip" kicker, and presses N (back flip) on its lip. At 30 km/h or more the
# ramp starts its own flip as the bike reaches the lip, and the key adds its flip to it; the bike
# goes over once in the air, lands on its wheels and rides on. The crash check, which does not
# run during a stunt, runs again once the flips end: a bike landed on its back or its side would
# be crashed by then. Run with:
#   zembrik --headless --scene "Stunt Mode" --set Mode=2 --set LevelsStunt=1 --script backflip_ramp.zs
wait 12.6
expect-shown Canvas/GamePlay true
axis Vertical 1
wait 9.6
wait-frames 9
# On the kicker, not yet over the lip, at stunt speed: the ramp's flip has just started.
expect-field Bikes/Trail/rigid_bike bicycle_code bikeSpeed 32 2
expect-field Bikes/Trail/rigid_bike bicycle_code isFrontWheelInAir false
expect-field Bikes/Trail/rigid_bike/bicycle_pedals pedalControls stuntIsOn true
expect-field Bikes/Trail/rigid_bike bicycle_code crashed false
press N
axis Vertical 0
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
