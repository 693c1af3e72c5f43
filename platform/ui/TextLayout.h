#pragma once
// Lays a text out in a box: lines broken at newlines and, when wrapping, at spaces before the
// line would run past the box's width (a word longer than the box is broken between letters),
// then each line placed by the alignment. Works in canvas units, without touching the atlas,
// so it can be measured and tested on its own.
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/UiDrawList.h"

namespace zk {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    float size = 32;
    float lineSpacing = 1;  // times the font's line height
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    Vec2 pen;  // on the baseline, in the box's space
};

struct TextLine {
    float width = 0;
    float baseline = 0;
    int first = 0, count = 0;  // into TextLayout::glyphs
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    float height = 0;  // of all lines together
};

TextLayout layoutText(const Font& font, std::u32string_view text, const TextStyle& style,
                      const UiRect& box);

}  // namespace zk
