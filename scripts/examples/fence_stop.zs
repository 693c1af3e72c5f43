# Career level 1: the bike swings off the road into the fence beside the start and stops there,
# its rider still on board. Run with:
#   zembrik --headless --scene ZUV_bicycle_FullSuspension --set Mode=1 --set Levels=1 --script fence_stop.zs
wait 4.2
expect-field GameManager Timer timerIsRunning true
axis Vertical 0.6
wait 1
axis Horizontal 1
wait 2.8
axis Horizontal 0
# Still pedalling, the bike stands at the fence 1.6 m past the road's edge.
wait 1.5
expect-field Bikes/Trail/rigid_bike bicycle_code bikeSpeed 0 3
expect-field Bikes/Trail/rigid_bike bicycle_code crashed false
axis Vertical 0
wait 1.5
expect-field Bikes/Trail/rigid_bike bicycle_code bikeSpeed 0 1
expect-field Bikes/Trail/rigid_bike bicycle_code crashed false
