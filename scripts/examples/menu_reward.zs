# The 100-coins video in the menu, watched to the end (run with --ads end=complete). Under a
# full-screen ad game time stands still, so the waits there count frames.
wait 1
click Canvas/Main/MoreCoins
expect-shown Canvas/Reward true
expect-text Canvas/Reward/Card/Question "DO YOU WANT TO WATCH A REWARDED VIDEO TO GET 100 COINS?"
click Canvas/Reward/Card/Watch
wait-frames 400
wait 0.2
expect-store Cash 100
expect-text Canvas/Coins/Cash 100
expect-shown Canvas/Reward false
expect-no-log "failed"
