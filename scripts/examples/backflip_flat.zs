# Free ride: key N starts a back flip on flat ground too (no ramp, no speed check). The flip
# raises stuntIsOn and inStunt at once and lowers them at its end, some 1.8 s later. Run with:
#   zembrik --headless --scene ZUV_bicycle_FullSuspension --set Mode=0 --script backflip_flat.zs
wait 6
expect-shown Canvas/GamePlay true
expect-field Bikes/Trail/rigid_bike/bicycle_pedals pedalControls stuntIsOn false
press N
expect-field Bikes/Trail/rigid_bike/bicycle_pedals pedalControls stuntIsOn true
expect-field Bikes/Trail/rigid_bike/bicycle_pedals pedalControls inStunt true
wait 1.6
expect-field Bikes/Trail/rigid_bike/bicycle_pedals pedalControls stuntIsOn true
wait 0.6
expect-field Bikes/Trail/rigid_bike/bicycle_pedals pedalControls stuntIsOn false
expect-field Bikes/Trail/rigid_bike/bicycle_pedals pedalControls inStunt false
