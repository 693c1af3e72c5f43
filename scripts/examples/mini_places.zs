# A mini level's look, the autopilot driving: a screenshot soon after the start and one well into
# the level, into the folder out/ of the working directory. Run it with the level to look at:
#   --scene Mini --set SelectedLevel=8 --autopilot --script scripts/examples/mini_places.zs
wait 2
screenshot out/mini_place_start.png
wait 8
screenshot out/mini_place_air.png
wait 14
screenshot out/mini_place_mid.png
