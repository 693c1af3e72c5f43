/*
 * Splits text into lines and gives each character a pen position inside a box. Newlines divide
 * paragraphs, and each paragraph is wrapped or kept whole. All lines must be collected first,
 * because the block's height sets the first baseline and each line's width sets its starting x.
 * Measuring and placing add up the same advances and kerning, so the two agree.
 */
#include "platform/ui/TextLayout.h"

#include "platform/ui/Font.h"

namespace zk {
namespace {

struct RawLine {
    std::u32string text;
    float width = 0;
};

// Kerning counts only between neighbours, so the last character adds just its advance.
float measure(const Font& font, std::u32string_view s, float size) {
    float w = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        w += font.advance(s[i], size);
        if (i + 1 < s.size()) w += font.kerning(s[i], s[i + 1], size);
    }
    return w;
}

// Breaks one paragraph (no newlines) into lines no wider than `width` where it can.
void wrapParagraph(const Font& font, std::u32string_view para, float size, float width,
                   std::vector<RawLine>& out) {
    std::u32string line;
    std::size_t i = 0;
    while (i < para.size()) {
        std::size_t end = para.find(U' ', i);
        if (end == std::u32string_view::npos) end = para.size();
        std::u32string_view word = para.substr(i, end - i);
        // The whole candidate is measured again, which counts the joining space and the kerning on
        // both sides of it.
        std::u32string candidate =
            line.empty() ? std::u32string(word) : line + U' ' + std::u32string(word);
        if (measure(font, candidate, size) <= width || (line.empty() && word.empty())) {
            line = std::move(candidate);
        } else if (!line.empty()) {
            out.push_back({line, measure(font, line, size)});
            line.clear();
            // The index has not moved, so the same word is tried again on an empty line, where it
            // either fits or is split by letters.
            continue;  // the word starts the next line
        } else {
            // A word wider than the box on a line of its own: break it between letters.
            std::u32string part;
            for (char32_t c : word) {
                // The first letter is taken even when it is wider than the box, so every piece
                // holds at least one letter and the loop always advances.
                if (!part.empty() && measure(font, part + c, size) > width) {
                    out.push_back({part, measure(font, part, size)});
                    part.clear();
                }
                part.push_back(c);
            }
            // The last piece stays open, so the next word may still join it.
            line = part;
        }
        // Steps over the space, which is put back only if the next word joins the same line.
        i = end + 1;
    }
    // An empty paragraph still yields one empty line, so blank lines keep their height.
    out.push_back({line, measure(font, line, size)});
}

}  // namespace

TextLayout layoutText(const Font& font, std::u32string_view text, const TextStyle& style,
                      const UiRect& box) {
    std::vector<RawLine> raw;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find(U'\n', start);
        std::u32string_view para =
            text.substr(start, nl == std::u32string_view::npos ? text.size() - start : nl - start);
        if (style.wrap && box.width > 0) {
            wrapParagraph(font, para, style.size, box.width, raw);
        } else {
            raw.push_back({std::u32string(para), measure(font, para, style.size)});
        }
        // Text ending in a newline gets a last empty line: "a\n" gives two. Even empty text gives
        // one, so there is at least one line below.
        if (nl == std::u32string_view::npos) break;
        start = nl + 1;
    }

    TextLayout out;
    float lineHeight = font.lineHeight(style.size) * style.lineSpacing;
    float ascent = font.ascent(style.size);
    float descent = font.descent(style.size);
    auto n = static_cast<float>(raw.size());
    out.height = (n - 1) * lineHeight + ascent - descent;

    // The nine alignments run row by row from the top left: 5 gives column 2 and row 1, which is
    // right and middle.
    int column = static_cast<int>(style.alignment) % 3;
    int row = static_cast<int>(style.alignment) / 3;
    float top = box.y + box.height;
    // y points up, so the first baseline lies one ascent below the block's top. A block 60 high
    // centred in a box from 0 to 100 has its top at 80 and, with ascent 15, its first baseline at
    // 65.
    float firstBaseline = row == 0   ? top - ascent
                          : row == 1 ? box.y + box.height / 2 + out.height / 2 - ascent
                                     : box.y + out.height - ascent;

    for (std::size_t li = 0; li < raw.size(); ++li) {
        const RawLine& r = raw[li];
        TextLine line;
        line.width = r.width;
        line.baseline = firstBaseline - static_cast<float>(li) * lineHeight;
        line.first = static_cast<int>(out.glyphs.size());
        // A line wider than the box sticks out on both sides when centred, and on the left when
        // aligned right.
        float x = column == 0   ? box.x
                  : column == 1 ? box.x + (box.width - r.width) / 2
                                : box.x + box.width - r.width;
        for (std::size_t i = 0; i < r.text.size(); ++i) {
            // Spaces get an entry as well, so a line's first and count cover all its characters.
            out.glyphs.push_back({r.text[i], {x, line.baseline}});
            x += font.advance(r.text[i], style.size);
            if (i + 1 < r.text.size()) x += font.kerning(r.text[i], r.text[i + 1], style.size);
        }
        line.count = static_cast<int>(out.glyphs.size()) - line.first;
        out.lines.push_back(line);
    }
    return out;
}

}  // namespace zk
