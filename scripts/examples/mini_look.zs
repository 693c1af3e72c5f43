# Mini level 3 from a fresh store, with the keys: Right held, a screenshot at each sight of the
# level's look, into the folder out/ of the working directory: the back flip's landing (the
# wheels stop short of the body), the jump's trench and the bridge's (closed at the back), the
# finish banner (facing the camera). After the finish the read-out under the panel reads the
# level's whole 260 m.
set UnlockLevelsMini 1
wait 0.4
hold Right
wait 9.3
screenshot out/mini_look_landing.png
wait 3.3
screenshot out/mini_look_trench.png
wait 4.2
screenshot out/mini_look_bridge.png
wait 5.7
screenshot out/mini_look_finish.png
wait 2
expect-shown Canvas/Complete true
expect-text Canvas/Hud/Distance 260
release Right
