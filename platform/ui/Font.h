#pragma once
// A TrueType font (from assets/fonts) with its metrics at any size and its glyphs rasterised
// into the UI atlas on demand, once per pixel size.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/UiAtlas.h"

namespace zk {

class Font {
  public:
    // Throws std::runtime_error when the file is missing or not a font.
    explicit Font(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }

    // Metrics for text of `size` units (the em height), y up from the baseline.
    float ascent(float size) const;
    float descent(float size) const;  // negative
    float lineHeight(float size) const;
    float advance(char32_t codepoint, float size) const;
    float kerning(char32_t left, char32_t right, float size) const;

    struct Glyph {
        // Bitmap box in pixels from the pen on the baseline, y up.
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        Vec2 uvMin, uvMax;  // in the atlas; uvMin is the top-left
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    // The glyph rasterised at `pixelSize`; an empty box for blanks or when the atlas is full
    // (the atlas is then cleared for the next frame's rebuild).
    const Glyph& glyph(char32_t codepoint, int pixelSize, UiAtlas& atlas);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
    std::map<std::pair<char32_t, int>, Glyph> glyphs_;
    std::uint64_t generation_ = 0;
};

// Decodes UTF-8; bad bytes come out as U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace zk
