/*
 * Loads a TrueType file whole, answers metric queries by scaling its font units to an em size, and
 * draws glyphs into the atlas on first use. The metric and glyph calls all read the tables the
 * constructor parsed into Impl. Glyph boxes are cached by codepoint and pixel size, and hold for
 * one atlas generation. The UTF-8 decoder shares no state with the font.
 */
#include "platform/ui/Font.h"

#include <fstream>
#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace zk {

// stb keeps a pointer to the file's bytes inside info, so bytes must stay unchanged and in place
// for the font's whole life.
struct Font::Impl {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

Font::Font(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot open the font");
    // Read at its size: appended a byte at a time, the array would grow to the next power of
    // two, a quarter of a megabyte more for each of the game's fonts, kept for the whole run.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        impl_->bytes.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(impl_->bytes.data()), size);
        // A failed read empties the buffer, which makes the offset below -1, so it ends in the
        // same exception as an empty file.
        if (!in) impl_->bytes.clear();
    }
    const unsigned char* data = impl_->bytes.data();
    int offset = impl_->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, data, offset)) {
        throw std::runtime_error(file.string() + ": not a TrueType font");
    }
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    name_ = file.stem().string();
}

Font::~Font() = default;

float Font::ascent(float size) const {
    return static_cast<float>(impl_->ascent) * stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
}

float Font::descent(float size) const {
    return static_cast<float>(impl_->descent) * stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
}

float Font::lineHeight(float size) const {
    // Descent is negative, so subtracting it adds its depth. With ascent 1900, descent -500, no
    // gap and 2048 units to the em, size 32 gives 2400 * 32 / 2048 = 37.5.
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->lineGap) *
           stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
}

float Font::advance(char32_t codepoint, float size) const {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &adv, &lsb);
    return static_cast<float>(adv) * stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
}

float Font::kerning(char32_t left, char32_t right, float size) const {
    int k = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                          static_cast<int>(right));
    return static_cast<float>(k) * stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
}

const Font::Glyph& Font::glyph(char32_t codepoint, int pixelSize, UiAtlas& atlas) {
    // Cached uvs belong to one generation of the atlas; kept past it, they could sample other
    // glyphs' pixels, so the whole cache is dropped.
    if (generation_ != atlas.generation()) {
        glyphs_.clear();
        generation_ = atlas.generation();
    }
    auto key = std::make_pair(codepoint, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    Glyph g;
    float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(codepoint), scale, scale, &x0, &y0,
                                &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        UiAtlas::Slot slot = atlas.allocate(w, h);
        if (!slot.ok) {
            atlas.clear();
            // Static because the caller gets a reference. It is not put in the cache, so a later
            // call tries this glyph again.
            static const Glyph none;
            return none;
        }
        std::vector<std::uint8_t> coverage(static_cast<std::size_t>(w) *
                                           static_cast<std::size_t>(h));
        stbtt_MakeCodepointBitmap(&impl_->info, coverage.data(), w, h, w, scale, scale,
                                  static_cast<int>(codepoint));
        atlas.write(slot, w, h, coverage.data(), w);
        // stb's boxes have y down; ours have y up from the baseline.
        g.x0 = x0;
        g.x1 = x1;
        // The flip swaps the two edges as well as their signs: a stb box from -20 to 5 becomes y0
        // = -5 and y1 = 20.
        g.y0 = -y1;
        g.y1 = -y0;
        g.uvMin = atlas.uv(slot.x, slot.y);
        g.uvMax = atlas.uv(slot.x + w, slot.y + h);
    }
    return glyphs_.emplace(key, g).first->second;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1, C3 & 1F is 3, and
        // the loop's (3 << 6) | 29 gives E9, all in hex but the shift.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((n & 0xC0) != 0x80) bad = true;
            cp = (cp << 6) | (n & 0x3F);
        }
        if (bad) {
            out.push_back(U'\uFFFD');
            // Skips one byte only, so a good character after a broken lead survives: C3 41 yields
            // U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace zk
