# The 100-coins video skipped (run with --ads end=skip): nothing is paid and the offer stays.
wait 1
click Canvas/Main/MoreCoins
click Canvas/Reward/Card/Watch
wait-frames 400
wait 0.2
expect-store Cash 0
expect-shown Canvas/Reward true
expect-no-log "failed"
