#pragma once
// Textures made in code, so the repository needs no image files for them.
#include <memory>

#include "platform/render/Texture.h"

namespace zk {

// Two-tone squares, `cells` per side.
std::shared_ptr<Texture> makeCheckerTexture(int size, int cells, Color a, Color b);
// A soft round spot, white with alpha falling to 0 at the edge (particles).
std::shared_ptr<Texture> makeSoftDotTexture(int size);
// Light value noise around white, for ground that should not look flat; seeded.
std::shared_ptr<Texture> makeNoiseTexture(int size, float contrast, unsigned seed);

}  // namespace zk
