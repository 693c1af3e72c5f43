#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/UiSystem.h"

namespace zk {

void Text::populateMesh(UiMesh& mesh, UiBuildContext& context) {
    layout_ = {};
    if (text.empty() || fontSize <= 0) return;
    Font* f = context.ui.font(font);
    if (!f) return;
    TextStyle style{static_cast<float>(fontSize), lineSpacing, alignment, wrap};
    layout_ = layoutText(*f, decodeUtf8(text), style, rect());

    int pixelSize = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(fontSize) * context.canvasScale)));
    float toUnits = static_cast<float>(fontSize) / static_cast<float>(pixelSize);
    UiAtlas& atlas = context.ui.atlas();
    for (const PlacedGlyph& g : layout_.glyphs) {
        const Font::Glyph& bitmap = f->glyph(g.codepoint, pixelSize, atlas);
        if (bitmap.empty()) continue;
        Vec2 min{g.pen.x + static_cast<float>(bitmap.x0) * toUnits,
                 g.pen.y + static_cast<float>(bitmap.y0) * toUnits};
        Vec2 max{g.pen.x + static_cast<float>(bitmap.x1) * toUnits,
                 g.pen.y + static_cast<float>(bitmap.y1) * toUnits};
        mesh.addQuad(min, max, bitmap.uvMin, bitmap.uvMax, color);
    }
}

void Text::reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text);
    t.field("font", &Text::font);
    t.field("fontSize", &Text::fontSize).range(1, 1000);
    t.field("alignment", &Text::alignment).range(0, 8);
    t.field("wrap", &Text::wrap);
    t.field("lineSpacing", &Text::lineSpacing);
}

}  // namespace zk
