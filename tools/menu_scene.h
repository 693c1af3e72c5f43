#pragma once
// The menu scene ("Menu") and the app's first scene ("splash"), as zembrik-make-scenes writes
// them.
#include "tools/level_scene_json.h"

namespace zk::scenegen {

J menuScene();
J splashScene();

}  // namespace zk::scenegen
