#pragma once
// The one texture most of the UI draws from: a white block (plain colour images sample it)
// and the glyphs of every font size in use, packed in shelves. Keeping them together lets a
// whole screen of panels, buttons and labels go to the renderer as one batch.
#include <cstdint>

#include "platform/render/UiDrawList.h"

namespace zk {

class UiAtlas {
  public:
    explicit UiAtlas(int size = 1024);

    const UiImage& image() const { return image_; }
    // The uv of a texel inside the white block.
    Vec2 whiteUv() const { return whiteUv_; }

    struct Slot {
        int x = 0, y = 0;  // top-left texel
        bool ok = false;
    };
    // Room for a w x h bitmap; !ok when the atlas is full.
    Slot allocate(int w, int h);
    // Copies a coverage bitmap (one byte per texel) as white with that alpha.
    void write(Slot slot, int w, int h, const std::uint8_t* coverage, int stride);
    Vec2 uv(int x, int y) const;

    // Empties everything but the white block; glyph caches see the generation change.
    void clear();
    std::uint64_t generation() const { return generation_; }

  private:
    UiImage image_;
    Vec2 whiteUv_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::uint64_t generation_ = 1;
};

}  // namespace zk
