# The README's picture of the menu: the main panel, the selected bike turning on its stand.
wait 2.5
expect-shown Canvas/Main true
