// The canvas scales a 1920x1080 layout to the screen; anchors keep widgets at their edges.
#include "tests/platform/ui/UiFixture.h"

namespace zk::test {
namespace {

// The expected factors for a 1920x1080 layout: the screen's height over 1080 when the height is
// matched, its width over 1920 when the width is.
struct ScreenCase {
    int width, height;
    float matchHeightScale;  // match = 1
    float matchWidthScale;   // match = 0
};

// The first two screens have the layout's own 16:9 shape, so both factors agree. On the wider two
// they part: 2340x1080 gives 1 by height and 1.21875 by width.
constexpr ScreenCase kScreens[] = {
    {1280, 720, 720.0f / 1080, 1280.0f / 1920},
    {1920, 1080, 1, 1},
    {2340, 1080, 1, 2340.0f / 1920},
    {2560, 1080, 1, 2560.0f / 1920},
};

TEST_F(UiTest, ScaleFactorFollowsTheMatchedSide) {
    for (const auto& s : kScreens) {
        Vec2 screen{static_cast<float>(s.width), static_cast<float>(s.height)};
        EXPECT_NEAR(Canvas::scaleFor({1920, 1080}, screen, 1), s.matchHeightScale, 1e-5) << s.width;
        EXPECT_NEAR(Canvas::scaleFor({1920, 1080}, screen, 0), s.matchWidthScale, 1e-5) << s.width;
        // Blending in log space gives the geometric mean: on 2340x1080 that is sqrt(1 x 1.21875),
        // about 1.104, where a plain average would give about 1.109.
        float half = Canvas::scaleFor({1920, 1080}, screen, 0.5f);
        EXPECT_NEAR(half, std::sqrt(s.matchHeightScale * s.matchWidthScale), 1e-5)
            << "a half match blends the two in log space";
    }
}

TEST_F(UiTest, AnchoredWidgetsKeepTheirEdgesOnEveryScreen) {
    // Pause button: top-right corner, 20 units in; fill bar: stretched along the bottom.
    SceneObject& pause = widget("Pause", nullptr, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {120, 100});
    // The anchors span the full width, so the size's x is added to the parent's width: -200 with a
    // centred pivot leaves 100 units free at each end. The height is not stretched and stays 40
    // units.
    SceneObject& bar = widget("Bar", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-200, 40});
    SceneObject& centre = box("Logo", {0, 100}, {400, 200});
    for (const auto& s : kScreens) {
        ui->setScreenSize(s.width, s.height);
        // The canvas under test matches the height, so each length in units is multiplied by this
        // one factor, horizontal ones too.
        float k = s.matchHeightScale;
        auto w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        UiRect p = screenRect(pause);
        // Pivot and anchor are both the top-right corner, so the right edge lies 20 units in from
        // the screen's: 1280 - 13.3 = 1266.7 on the smallest screen.
        EXPECT_NEAR(p.x + p.width, w - 20 * k, 0.01f) << s.width;
        EXPECT_NEAR(p.y + p.height, h - 20 * k, 0.01f) << s.width;
        EXPECT_NEAR(p.width, 120 * k, 0.01f) << s.width;

        UiRect b = screenRect(bar);
        EXPECT_NEAR(b.x, 100 * k, 0.01f) << s.width;
        EXPECT_NEAR(b.width, w - 200 * k, 0.05f) << "stretched with the screen, " << s.width;
        EXPECT_NEAR(b.y, 30 * k, 0.01f) << s.width;
        EXPECT_NEAR(b.height, 40 * k, 0.01f) << s.width;

        UiRect c = screenRect(centre);
        EXPECT_NEAR(c.x + c.width / 2, w / 2, 0.01f) << s.width;
        EXPECT_NEAR(c.y + c.height / 2, h / 2 + 100 * k, 0.01f) << s.width;
    }
}

// A layout while the scene keeps its make-up runs the last walk's steps again: after changes
// of fields, places, scales and the screen it gives what a full walk gives.
TEST_F(UiTest, ALayoutRunAgainAgreesWithAFullWalk) {
    SceneObject& panel = box("Panel", {0, 0}, {800, 400});
    // It has no rectangle, yet its local position must still shift the corner widget below it, in
    // the first walk and in the run again.
    SceneObject& plain = engine().createObject("Plain", &panel);  // no rectangle of its own
    plain.setLocalPosition({30, -20, 0});
    SceneObject& corner = widget("Corner", &plain, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
    corner.addComponent<Image>();
    SceneObject& bar = widget("Bar", &panel, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0, 20});
    SceneObject& fill = widget("Fill", &bar, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    fill.addComponent<Image>();
    auto* slider = bar.addComponent<Slider>();
    slider->fillRect = fill.getComponent<RectTransform>();
    // This full walk records the steps. The changes further down touch values only and add or
    // remove nothing, so the next layout can run those steps again.
    ui->layout();

    auto snapshot = [&] {
        std::vector<float> out;
        for (SceneObject* o : {&panel, &corner, &bar, &fill}) {
            UiRect r = screenRect(*o);
            out.insert(out.end(), {r.x, r.y, r.width, r.height});
        }
        // The draw order is compared as well, with the length of each name standing for the
        // graphic: Corner gives 6 and Fill gives 4, so a swap would show.
        for (std::size_t i = 0; i < ui->drawOrder().size(); ++i)
            out.push_back(static_cast<float>(ui->drawOrder()[i]->object().name().size()));
        return out;
    };
    panel.getComponent<RectTransform>()->sizeDelta = {600, 300};
    panel.setLocalScale({1.5f, 1.5f, 1});
    plain.setLocalPosition({-40, 25, 0});
    slider->value = 0.25f;
    ui->setScreenSize(1280, 720);
    std::vector<float> again = snapshot();
    // Anything that changes the make-up brings a full walk.
    engine().createObject("Other", canvasObject);
    std::vector<float> full = snapshot();
    // The floats are compared exactly, so both ways have to do the same arithmetic, not just come
    // out close.
    EXPECT_EQ(again, full);
    // 600 units x 1.5 scale x 0.25 slider value = 225 units, which at 720/1080 is 150 pixels.
    EXPECT_NEAR(screenRect(fill).width, 600 * 1.5f * 0.25f * 720 / 1080, 0.01f)
        << "the slider's fill follows its value on the run again";
}

TEST_F(UiTest, NestedWidgetsPlaceInTheirParentAndWorldPositionIsPixels) {
    SceneObject& panel = box("Panel", {0, 0}, {800, 400});
    SceneObject& corner = widget("Corner", &panel, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
    ui->setScreenSize(1280, 720);
    UiRect r = screenRect(corner);
    float k = 720.0f / 1080;
    // From the screen's centre to the panel's left edge, then 10 units in: 640 - 266.7 + 6.7 = 380
    // pixels.
    EXPECT_NEAR(r.x, 640 - 400 * k + 10 * k, 0.01f);
    EXPECT_NEAR(r.y, 360 - 200 * k + 10 * k, 0.01f);
    // The corner's pivot is (0, 0), its bottom-left, which is why the pivot can be compared with
    // r.x directly.
    EXPECT_NEAR(corner.position().x, r.x, 0.01f)
        << "a widget's world position is its pivot in pixels";
}

TEST_F(UiTest, MovingAWidgetsObjectMovesItOnScreen) {
    SceneObject& race = box("race", {-600, -300}, {200, 200});
    SceneObject& spot = box("raceTransform", {500, -250}, {10, 10});
    // Both widgets need a layout before spot.position() is read, since world positions in pixels
    // come out of the layout.
    ui->layout();
    race.setPosition(spot.position());
    ui->layout();
    EXPECT_NEAR(race.position().x, spot.position().x, 1e-3);
    EXPECT_NEAR(race.position().y, spot.position().y, 1e-3);
    auto* rt = race.getComponent<RectTransform>();
    // The next layout turns the moved world position back into an anchored one. Both boxes share
    // the same anchors, so race ends with the numbers of spot.
    EXPECT_NEAR(rt->anchoredPosition.x, 500, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition.y, -250, 1e-3);
    ui->setScreenSize(2340, 1080);
    // Half of the 200 unit width leads from the left edge to the centre: 1170 + 500 = 1670. Had
    // the move been kept in pixels, the widget would have stayed at 1460.
    EXPECT_NEAR(screenRect(race).x + 100, 1170 + 500, 0.01f)
        << "the move stays relative to the anchors";
}

}  // namespace
}  // namespace zk::test
