# The README's picture of a career level: pedalling down the track after the countdown.
wait 4.6
expect-shown Canvas/GamePlay true
axis Vertical 1
wait 5
