# The README's picture of the garage: the trail bike side-on, its figures, the rider's card.
wait 1
click Canvas/Main/Column/Play
wait 1.6
expect-shown Canvas/Garage true
expect-shown Canvas/Garage/Upgrade/Handle0/Mark true
expect-shown Canvas/Garage/Upgrade/Tyre0/Mark true
