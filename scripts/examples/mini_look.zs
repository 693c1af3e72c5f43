# Mini level 3 from a fresh store, driven by the autopilot (--autopilot), a screenshot at each
# sight of the level's look, into the folder out/ of the working directory: the flight off the
# kicker (the camera stands back to show the ground it lands on), the landing, the jump's trench
# (closed at the back), the bridge, the steep climb, the cliff's edge and the finish banner
# (facing the camera). After the finish the read-out under the panel reads the level's whole
# 420 m.
set UnlockLevelsMini 1
wait 8.8
screenshot out/mini_look_air.png
wait 1.2
screenshot out/mini_look_landing.png
wait 4.1
screenshot out/mini_look_trench.png
wait 5.2
screenshot out/mini_look_bridge.png
wait 5.8
screenshot out/mini_look_climb.png
wait 6.3
screenshot out/mini_look_cliff.png
wait 5.2
screenshot out/mini_look_finish.png
wait 2.7
expect-shown Canvas/Complete true
expect-text Canvas/Hud/Distance 420
