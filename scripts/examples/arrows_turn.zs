# Career level 1, a 7 m road: at 24 km/h one second of the left arrow key turns the bike without
# taking it off the road, and the right arrow brings it back. Run with:
#   zembrik --headless --scene ZUV_bicycle_FullSuspension --set Mode=1 --set Levels=1 --script arrows_turn.zs
wait 4.2
hold Up
wait 5
expect-field Bikes/Trail/rigid_bike bicycle_code bikeSpeed 24 1.5
expect-on-road Bikes/Trail/rigid_bike
hold Left
wait 1
release Left
expect-on-road Bikes/Trail/rigid_bike
hold Right
wait 0.5
release Right
expect-on-road Bikes/Trail/rigid_bike
wait 1
expect-on-road Bikes/Trail/rigid_bike
expect-field Bikes/Trail/rigid_bike bicycle_code crashed false
