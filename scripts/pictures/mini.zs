# The README's picture of a mini level: the car over level 1's big kicker, gas held.
wait 0.4
hold Right
wait 7.2
