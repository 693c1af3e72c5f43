# After garage.zs, in a new run on the same data folder: the bought bike, its handlebar and the
# chosen rider are still the ones shown, and a career level rides with them.
wait 1
expect-store Bikes 1
expect-store Rider 1
expect-shown Garage/Hardtail true
expect-shown Garage/Trail false
expect-shown Garage/Hardtail/handlebar/handle_2 true
click Canvas/Main/Column/Play
wait 1.2
click Canvas/Garage/Drive
click Canvas/ModeChoice/Career
expect-shown Canvas/CareerLevels/Grid/Level2/Lock true
click Canvas/CareerLevels/Grid/Level1
expect-store Levels 1
expect-shown Canvas/Loading true
# Every level start asks for an interstitial.
wait-frames 2
ad close
wait 1
expect-shown GameManager true
expect-store Mode 1
expect-no-log "failed"
