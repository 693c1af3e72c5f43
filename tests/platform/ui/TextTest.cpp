// Text layout with the shipped font: wrapping, newlines, alignment; labels as glyph quads.
#include "platform/ui/Font.h"
#include "tests/platform/ui/UiFixture.h"

namespace zk::test {
namespace {

// These tests lay out text with a real font and compare the result with that font's own metrics
// instead of fixed pixel numbers. The fixture adds the font to the UI fixture, and lay() decodes a
// string and lays it out at size 40, the size at which the tests ask for advances and line
// heights. The last test goes through a Text widget and the draw list instead. In layout boxes y
// grows upwards, so the top edge is y plus height.
class TextTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        font = ui->font("DejaVuSans");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so lay() can dereference
        // font without a check of its own.
        ASSERT_NE(font, nullptr);
    }
    TextLayout lay(std::string_view text, UiRect box, TextAnchor a = TextAnchor::UpperLeft,
                   bool wrap = true) {
        return layoutText(*font, decodeUtf8(text), TextStyle{40, 1, a, wrap}, box);
    }
    Font* font = nullptr;
};

TEST_F(TextTest, WrapsAtSpacesBeforeTheBoxEdgeAndBreaksLongWords) {
    float word = font->advance(U'm', 40) * 4;  // "mmmm"
    float space = font->advance(U' ', 40);
    // The box holds two words and the space between them, with 1 unit to spare. The first line is
    // then 4 + 1 + 4 = 9 characters and the second 4; the space at the break is counted in
    // neither.
    UiRect box{0, 0, word * 2 + space + 1, 400};
    TextLayout t = lay("mmmm mmmm mmmm", box);
    ASSERT_EQ(t.lines.size(), 2u);
    EXPECT_EQ(t.lines[0].count, 9);
    EXPECT_EQ(t.lines[1].count, 4);
    for (const auto& l : t.lines)
        EXPECT_LE(l.width, box.width);

    TextLayout noWrap = lay("mmmm mmmm mmmm", box, TextAnchor::UpperLeft, false);
    EXPECT_EQ(noWrap.lines.size(), 1u);
    EXPECT_GT(noWrap.lines[0].width, box.width);

    // This box is exactly four letters wide with no slack, so a line that just fills the box must
    // still fit.
    TextLayout longWord = lay("mmmmmmmmmm", UiRect{0, 0, word, 400});
    EXPECT_EQ(longWord.lines.size(), 3u) << "4 + 4 + 2 letters";

    TextLayout lines = lay("Level\n\nComplete", UiRect{0, 0, 2000, 400});
    ASSERT_EQ(lines.lines.size(), 3u) << "an empty line counts";
    // Baselines fall as lines go down, so the first minus the third is positive: two line heights,
    // one of them for the empty line.
    EXPECT_NEAR(lines.lines[0].baseline - lines.lines[2].baseline, 2 * font->lineHeight(40), 1e-3);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheBox) {
    // The box is centred on the origin, from -300 to 300 and from -100 to 100. The centre checks
    // below compare with 0 directly and depend on this.
    UiRect box{-300, -100, 600, 200};
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 left/top, 1 centre, 2 right/bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},
                          {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 2},
                          {TextAnchor::UpperRight, 2, 0}};
    for (const Case& c : cases) {
        TextLayout t = lay("Stars 3", box, c.anchor);
        ASSERT_EQ(t.lines.size(), 1u);
        float left = t.glyphs.front().pen.x;
        float right = left + t.lines[0].width;
        float top = t.lines[0].baseline + font->ascent(40);
        // Descent is added like ascent, so it has to be negative for the bottom to lie below the
        // baseline.
        float bottom = t.lines[0].baseline + font->descent(40);
        // Each entry is the gap that must be zero for one alignment, and the case's column picks
        // the entry that applies. Rows work the same way in expectY.
        float expectX[] = {left - box.x, (left + right) / 2, right - (box.x + box.width)};
        float expectY[] = {top - (box.y + box.height), (top + bottom) / 2, bottom - box.y};
        EXPECT_NEAR(expectX[c.column], 0, 1e-3) << static_cast<int>(c.anchor);
        EXPECT_NEAR(expectY[c.row], 0, 1e-3) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextTest, LabelDrawsOneQuadPerVisibleGlyphSharpAtScreenScale) {
    SceneObject& o = box("Caption", {0, 0}, {800, 100});
    auto* label = o.addComponent<Text>();
    label->text = "Zembrik 2";
    label->fontSize = 48;
    label->color = {1, 0.5f, 0, 1};
    ui->setScreenSize(1280, 720);
    ui->layout();
    const UiDrawList& list = ui->buildDrawList();
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_EQ(list.batches[0].vertices.size(), 8u * 4u) << "the space draws nothing";
    EXPECT_EQ(list.batches[0].vertices[0].color, label->color);
    // Glyphs were rasterised at 48 x 2/3 = 32 pixels: the Z's bitmap is about 32 x 0.73 high.
    float minY = 1e9f, maxY = -1e9f;
    // The first four vertices are the quad of the Z. Taking the minimum and maximum makes the
    // check independent of the corner order. A quad left at 48 units would be about 35 high, well
    // outside the tolerance around 23.4.
    for (int i = 0; i < 4; ++i) {
        minY = std::min(minY, list.batches[0].vertices[static_cast<std::size_t>(i)].position.y);
        maxY = std::max(maxY, list.batches[0].vertices[static_cast<std::size_t>(i)].position.y);
    }
    EXPECT_NEAR(maxY - minY, 32 * 0.73f, 2.5f);
    // C3 A9 is a complete two-byte sequence, while the last C3 announces a second byte that does
    // not come.
    EXPECT_EQ(decodeUtf8("\xC3\xA9t\xC3"), U"\u00E9t\uFFFD") << "UTF-8, bad tail replaced";
}

}  // namespace
}  // namespace zk::test
