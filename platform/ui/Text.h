#pragma once
// A text label: UTF-8 text in a font from assets/fonts ("DejaVuSans", "DejaVuSans-Bold") at a
// size in canvas units, aligned in its rectangle, wrapped at its width when `wrap` is set.
// Glyphs are rasterised at the on-screen pixel size, so labels stay sharp at every scale.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace zk {

class UiAtlas;

class Text : public Graphic {
  public:
    std::string text;
    std::string font = "DejaVuSans";
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;

    Text() { raycastTarget = false; }

    // The layout the last rebuild used (empty before the first).
    const TextLayout& lastLayout() const { return layout_; }

    void populateMesh(UiMesh& mesh, UiBuildContext& context) override;
    static void reflect(TypeBuilder<Text>& t);

  private:
    // What the last mesh was built from: the same again gives the same quads.
    struct Key {
        std::string text, font;
        int fontSize = 0, pixelSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1;
        UiRect rect;
        Color color;
        const UiAtlas* atlas = nullptr;
        std::uint64_t atlasGeneration = 0;
        bool operator==(const Key&) const = default;
    };
    TextLayout layout_;
    Key built_;
    bool haveBuilt_ = false;
    UiMesh cached_;
};

}  // namespace zk
