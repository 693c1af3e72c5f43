#pragma once
// The scene "Mini": the side-view car, its camera, the 15 mini levels (as track parameters the
// level's MiniTrack builds from when the level is shown) and the run's panels.
#include "tools/level_scene_json.h"

namespace zk::scenegen {

J miniScene();

}  // namespace zk::scenegen
