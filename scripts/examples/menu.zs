# From a fresh data folder, as a phone starts: the splash, then the menu's panels through their
# real buttons. Run with:
#   zembrik --headless --script menu.zs
expect-shown Splash true
wait 7
expect-shown Splash true
wait 2.5
expect-shown Canvas/Main true
expect-store music 1
expect-store Sound 1
expect-store Bikes 0
expect-shown Garage/Trail true
expect-shown Garage/Hardtail false

# Garage, then the mode choice; free ride is locked with one career level open. The first
# garage visit of the installation brings an interstitial (the viewer watches it to the end).
click Canvas/Main/Column/Play
expect-shown Canvas/Garage true
expect-shown Canvas/Main false
expect-store FirstAds 1
wait-frames 1
ad complete
wait-frames 1
expect-shown Canvas/Garage/Drive true
click Canvas/Garage/Drive
expect-shown Canvas/ModeChoice true
click Canvas/ModeChoice/FreeRide
expect-shown Canvas/ModeChoice true
expect-shown Canvas/Loading false
wait 2.1

# The career list and back; the mode is written as the list opens.
click Canvas/ModeChoice/Career
expect-shown Canvas/CareerLevels true
expect-store Mode 1
click Canvas/CareerLevels/Back
expect-shown Canvas/ModeChoice true
click Canvas/ModeChoice/Stunt
expect-store Mode 2
click Canvas/StuntLevels/Back
click Canvas/ModeChoice/Mini
expect-store Mode 2
click Canvas/MiniLevels/Back
click Canvas/ModeChoice/Back
expect-shown Canvas/Garage true
click Canvas/Garage/Back
expect-shown Canvas/Main true

# Settings, then the exit confirmation by its button and by the back key.
click Canvas/Main/Column/Settings
expect-shown Canvas/Settings true
click Canvas/Settings/Card/MusicOn
expect-store music 0
expect-shown Canvas/Settings/Card/MusicOff true
click Canvas/Settings/Card/MusicOff
expect-store music 1
click Canvas/Settings/Card/Close
expect-shown Canvas/Settings false
click Canvas/Main/Column/Exit
expect-shown Canvas/Exit true
click Canvas/Exit/Card/No
expect-shown Canvas/Exit false
press Escape
wait-frames 1
expect-shown Canvas/Exit true
press Escape
wait-frames 1
expect-shown Canvas/Exit false

# The keys walk the main panel's buttons: the first arrow shows the focus on PLAY, Down moves
# it to SETTINGS, Enter presses it; the settings' DONE is reached with Down from the toggles.
press Down
wait-frames 1
press Down
wait-frames 1
press Return
wait-frames 1
expect-shown Canvas/Settings true
press Down
wait-frames 1
press Down
wait-frames 1
press Down
wait-frames 1
press Down
wait-frames 1
press Down
wait-frames 1
press Return
wait-frames 1
expect-shown Canvas/Settings false
expect-no-log "failed"
