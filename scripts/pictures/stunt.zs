# The README's picture of a stunt: stunt level 1's first kicker taken flat out, N on its lip,
# the bike over in the air (as scripts/examples/backflip_ramp.zs rides it).
wait 12.6
expect-shown Canvas/GamePlay true
axis Vertical 1
wait 9.6
wait-frames 9
press N
axis Vertical 0
wait 0.55
expect-field Bikes/Trail/rigid_bike bicycle_code isFrontWheelInAir true
