/*
 * Builds a label's quads by laying out its text in canvas units and fetching each glyph's bitmap
 * at screen size. The result is kept with a key of everything it depended on, and an equal key
 * copies the kept mesh out. Modifiers and tint change only the copy, so they never pile up from
 * one rebuild to the next.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/UiSystem.h"

namespace zk {

// Laid out and placed again only when the text, its looks, its box or the atlas changed.
void Text::populateMesh(UiMesh& mesh, UiBuildContext& context) {
    // A font size of 32 at scale 1.5 rasterises at 48 pixels. The minimum of 1 also keeps the
    // division for toUnits valid.
    int pixelSize = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(fontSize) * context.canvasScale)));
    UiAtlas& atlas = context.ui.atlas();
    // The atlas generation belongs in the key because the kept uvs point into that atlas's
    // contents.
    Key key{text,        font,   fontSize, pixelSize, alignment,         wrap,
            lineSpacing, rect(), color,    &atlas,    atlas.generation()};
    if (haveBuilt_ && key == built_) {
        mesh.vertices = cached_.vertices;
        mesh.indices = cached_.indices;
        return;
    }
    layout_ = {};
    cached_.clear();
    // Without text or a usable font the layout and mesh stay empty, and that result is kept too.
    Font* f = text.empty() || fontSize <= 0 ? nullptr : context.ui.font(font);
    if (f) {
        TextStyle style{static_cast<float>(fontSize), lineSpacing, alignment, wrap};
        layout_ = layoutText(*f, decodeUtf8(text), style, rect());
        // Converts bitmap pixels back to canvas units: at 32 units and 48 pixels, a bitmap 30
        // pixels wide covers 20 units.
        float toUnits = static_cast<float>(fontSize) / static_cast<float>(pixelSize);
        for (const PlacedGlyph& g : layout_.glyphs) {
            const Font::Glyph& bitmap = f->glyph(g.codepoint, pixelSize, atlas);
            // Blanks need no quad, as the layout has already moved the pen past them.
            if (bitmap.empty()) continue;
            Vec2 min{g.pen.x + static_cast<float>(bitmap.x0) * toUnits,
                     g.pen.y + static_cast<float>(bitmap.y0) * toUnits};
            Vec2 max{g.pen.x + static_cast<float>(bitmap.x1) * toUnits,
                     g.pen.y + static_cast<float>(bitmap.y1) * toUnits};
            cached_.addQuad(min, max, bitmap.uvMin, bitmap.uvMax, color);
        }
    }
    // A glyph that filled the atlas cleared it under the ones placed before: build again next
    // time, as the atlas settles.
    haveBuilt_ = key.atlasGeneration == atlas.generation();
    // The key is moved from here, so the generation check has to come before it.
    built_ = std::move(key);
    mesh.vertices = cached_.vertices;
    mesh.indices = cached_.indices;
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
