#pragma once
// Tyre looks for the bikes' tyre materials: tread textures "tyre_look_0" ... "tyre_look_3"
// (the garage hands them to a bike's tyre material).
#include <memory>

#include "platform/render/Texture.h"

namespace zk {

inline constexpr int kTyreLookCount = 4;
std::shared_ptr<Texture> makeTyreLook(int look);

}  // namespace zk
