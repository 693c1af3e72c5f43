// Keyboard and gamepad focus: arrows or the d-pad walk the reachable widgets, Enter or A
// presses the focused one, a ring shows it; shortcuts press buttons a pointer could reach.
#include "platform/input/Input.h"
#include "platform/render/UiDrawList.h"
#include "tests/platform/ui/UiFixture.h"

namespace zk::test {
namespace {

// Feeds key and axis states into the shared Input, runs single UI frames and checks which widget
// has the focus and how often buttons were clicked. tap and pad press and release over two frames,
// so that a repeated call counts as a new press. frame keeps a fixed order: input first, then
// layout, then the focus update, which thus works on rectangles that are up to date. Tests place
// buttons in canvas units around the centre, with y upwards.
class FocusTest : public UiTest {
  protected:
    // One frame in which `key` goes down (and comes up again after).
    void tap(Key key) {
        Input::current().setKey(key, true);
        frame();
        Input::current().setKey(key, false);
        frame();
    }
    void pad(const std::string& rawAxis) {
        Input::current().setRawAxis(rawAxis, 1);
        frame();
        Input::current().setRawAxis(rawAxis, 0);
        frame();
    }
    void frame() {
        Input::current().beginFrame();
        ui->layout();
        ui->focus().update(*ui, Input::current());
    }
    Selectable* focused() { return ui->focus().focused(); }
};

// A column of three under a row of two:   [A] [B]
//                                          [C]
//                                          [D]
//                                          [E]
TEST_F(FocusTest, ArrowsWalkTheNearestWidgetThatWayAndEnterPressesIt) {
    Button& a = button("A", {-200, 400}, {300, 100});
    Button& b = button("B", {200, 400}, {300, 100});
    Button& c = button("C", {-200, 200}, {300, 100});
    Button& d = button("D", {-200, 0}, {300, 100});
    Button& e = button("E", {-200, -200}, {300, 100});
    frame();
    EXPECT_EQ(focused(), nullptr) << "no focus until a navigation key is used";
    // Return with nothing focused must press nothing, and it does not show the focus either.
    tap(Key::Return);
    EXPECT_EQ(a.clickCount(), 0);

    // Right from B and Left from D find nothing that way and stay put, as does Down from E. Down
    // from B goes to C, although C lies 400 units to the left, because its row is the nearest one
    // below.
    struct Step {
        Key key;
        Selectable* expected;
    } steps[] = {{Key::Down, &a},  // the first press shows the focus top left
                 {Key::Right, &b}, {Key::Right, &b}, {Key::Down, &c}, {Key::Down, &d},
                 {Key::Down, &e},  {Key::Down, &e},  {Key::Up, &d},   {Key::Left, &d}};
    for (const Step& s : steps) {
        tap(s.key);
        EXPECT_EQ(focused(), s.expected) << keyName(s.key);
    }
    tap(Key::Return);
    EXPECT_EQ(d.clickCount(), 1);
    EXPECT_EQ(a.clickCount() + b.clickCount() + c.clickCount() + e.clickCount(), 0);
}

TEST_F(FocusTest, TheGamepadsDpadWalksAndItsAPresses) {
    Button& top = button("Top", {0, 200}, {300, 100});
    Button& bottom = button("Bottom", {0, -200}, {300, 100});
    // The first press only shows the focus, at the topmost button; the second one moves it.
    pad("GamepadDpadDown");
    EXPECT_EQ(focused(), &top);
    pad("GamepadDpadDown");
    EXPECT_EQ(focused(), &bottom);
    Input::current().setRawAxis("GamepadA", 1);
    frame();
    frame();  // held: one press only
    Input::current().setRawAxis("GamepadA", 0);
    frame();
    EXPECT_EQ(bottom.clickCount(), 1);
    EXPECT_EQ(top.clickCount(), 0);
}

// A panel laid over others keeps the focus among its own buttons, as it keeps the pointers.
TEST_F(FocusTest, AnOverlayKeepsTheFocusAmongItsOwnButtons) {
    Button& under = button("Under", {0, 300}, {300, 100});
    SceneObject& overlay = box("Overlay", {0, 0}, {1920, 1080});
    overlay.addComponent<Image>();
    SceneObject& yesObject = box("Yes", {-200, 0}, {300, 100}, &overlay);
    yesObject.addComponent<Image>();
    Button& yes = *yesObject.addComponent<Button>();
    SceneObject& noObject = box("No", {200, 0}, {300, 100}, &overlay);
    noObject.addComponent<Image>();
    Button& no = *noObject.addComponent<Button>();

    // Yes and No are at the same height, so the first press picks the left one. Under is higher
    // up, but the overlay covers it.
    tap(Key::Up);
    EXPECT_EQ(focused(), &yes);
    tap(Key::Up);
    EXPECT_EQ(focused(), &yes) << "the covered button is out of reach";
    tap(Key::Right);
    EXPECT_EQ(focused(), &no);

    // Hiding the overlay hides the focused button too. Return must then press nothing and the
    // focus is dropped, so the next Down starts afresh and finds Under, which is no longer
    // covered.
    overlay.setActive(false);
    tap(Key::Return);
    EXPECT_EQ(no.clickCount(), 0) << "a hidden widget is not pressed";
    EXPECT_EQ(focused(), nullptr);
    tap(Key::Down);
    EXPECT_EQ(focused(), &under);
}

TEST_F(FocusTest, RidingControlsAndWidgetsOutOfTheWalkAreSkipped) {
    // Three buttons stand above Plain, each out of the walk for a different reason: a hold axis,
    // navigable off, interactable off. The first press would pick one of them if its reason were
    // ignored, and Up from Plain would reach it.
    Button& pedal = button("Pedal", {0, 300}, {300, 100});
    pedal.holdAxis = "Vertical";
    Button& off = button("Off", {0, 150}, {300, 100});
    off.navigable = false;
    Button& dimmed = button("Dimmed", {0, 0}, {300, 100});
    dimmed.interactable = false;
    Button& plain = button("Plain", {0, -150}, {300, 100});
    tap(Key::Down);
    EXPECT_EQ(focused(), &plain);
    tap(Key::Up);
    EXPECT_EQ(focused(), &plain);
}

TEST_F(FocusTest, AShortcutPressesOnlyAButtonAPointerCouldReach) {
    Button& pause = button("Pause", {-600, 400}, {130, 130});
    pause.shortcut = "Escape GamepadStart";
    SceneObject& overlay = box("Overlay", {0, 0}, {1920, 1080});
    overlay.addComponent<Image>();
    overlay.setActive(false);
    SceneObject& resumeObject = box("Resume", {0, 0}, {300, 100}, &overlay);
    resumeObject.addComponent<Image>();
    Button& resume = *resumeObject.addComponent<Button>();
    resume.shortcut = "Escape GamepadStart";
    pause.addClickListener([&] { overlay.setActive(true); });
    resume.addClickListener([&] { overlay.setActive(false); });

    tap(Key::Escape);
    EXPECT_EQ(pause.clickCount(), 1);
    EXPECT_EQ(resume.clickCount(), 0);
    EXPECT_TRUE(overlay.activeSelf());
    tap(Key::Escape);
    EXPECT_EQ(pause.clickCount(), 1) << "covered by the open panel";
    EXPECT_EQ(resume.clickCount(), 1);
    pad("GamepadStart");
    EXPECT_EQ(pause.clickCount(), 2);
    EXPECT_EQ(focused(), nullptr) << "a shortcut does not show the focus";

    // A shortcut given a new text while the game runs answers to the new names only.
    pause.shortcut = "P";
    tap(Key::Escape);
    EXPECT_EQ(resume.clickCount(), 2) << "the open panel closes";
    tap(Key::Escape);
    EXPECT_EQ(pause.clickCount(), 2);
    tap(Key::P);
    EXPECT_EQ(pause.clickCount(), 3);
}

TEST_F(FocusTest, TheRingIsDrawnAroundTheFocusedWidgetUntilAPointerIsUsed) {
    Button& only = button("Only", {0, 0}, {300, 100});
    ui->layout();
    // The batch count without a ring is the baseline: the ring must add exactly one batch, at the
    // end of the list so that it lies on top.
    std::size_t plain = ui->buildDrawList().batches.size();
    tap(Key::Down);
    ASSERT_EQ(focused(), &only);
    const UiDrawList& list = ui->buildDrawList();
    ASSERT_EQ(list.batches.size(), plain + 1);
    const UiBatch& ring = list.batches.back();
    ASSERT_EQ(ring.vertices.size(), 16u);
    float minX = 1e9f, maxX = -1e9f;
    for (const UiVertex& v : ring.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    // The button is 300 units wide, so its edges are at -150 and 150; the ring must reach beyond
    // both.
    EXPECT_LT(minX, at(-150, 0).x) << "the ring lies outside the widget";
    EXPECT_GT(maxX, at(150, 0).x);

    // A pointer press takes the focus away, and the next draw list is back at the baseline.
    pointers({down(0, at(0, 0))});
    EXPECT_EQ(focused(), nullptr);
    EXPECT_EQ(ui->buildDrawList().batches.size(), plain);
}

// An ad draws on a canvas over the game's: a button it covers even in part takes no focus, and
// the ring of a focused button is drawn with the game's canvas, under the ad, and not at all
// while the ad covers the button.
TEST_F(FocusTest, TheFocusNeverLandsUnderAnAdNorIsItsRingDrawnOverOne) {
    Button& clear = button("Clear", {300, 0}, {200, 100});
    Button& under = button("Under", {-300, 0}, {200, 100});
    SceneObject& adRoot = engine().createObject("Ads");
    adRoot.addComponent<Canvas>()->sortOrder = 100;
    auto adBox = [&](const std::string& name, Vec2 position, Vec2 size) -> SceneObject& {
        SceneObject& o =
            widget(name, &adRoot, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        o.addComponent<Image>()->raycastTarget = true;
        return o;
    };
    // A banner over the left button's left half: its centre is still free.
    adBox("Banner", {-400, 0}, {200, 300});
    for (Key k : {Key::Left, Key::Left, Key::Up})
        tap(k);
    EXPECT_EQ(focused(), &clear) << "the button half under the banner takes no focus";

    const UiDrawList& list = ui->buildDrawList();
    auto ringIndex = [&](const UiDrawList& l) {
        for (std::size_t k = 0; k < l.batches.size(); ++k) {
            if (l.batches[k].vertices.size() == 16) return int(k);
        }
        return -1;
    };
    int ring = ringIndex(list);
    ASSERT_GE(ring, 0);
    EXPECT_LT(ring, int(list.batches.size()) - 1) << "the banner's canvas draws after the ring";

    SceneObject& card = adBox("FullScreen", {0, 0}, {1920, 1080});
    ui->layout();
    EXPECT_EQ(ringIndex(ui->buildDrawList()), -1) << "no ring while the ad covers the button";
    tap(Key::Right);
    EXPECT_EQ(focused(), nullptr) << "nothing of the game under the ad takes the focus";
    card.setActive(false);
    tap(Key::Up);
    EXPECT_EQ(focused(), &clear);
    EXPECT_EQ(under.clickCount(), 0);
}

}  // namespace
}  // namespace zk::test
