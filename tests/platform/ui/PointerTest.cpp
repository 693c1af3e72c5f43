// Pointers go to the topmost widget under them; several pointers hold several buttons.
#include "tests/platform/ui/UiFixture.h"

namespace zk::test {
namespace {

TEST_F(UiTest, TopmostRaycastTargetIsHitAndLabelsLetPointersThrough) {
    // In canvas units the back button covers -200 to 200 both ways, the front one x 0 to 200 and y
    // -100 to 100, and the label, centred on the front one, x -100 to 300 and y -200 to 200.
    Button& back = button("Back", {0, 0}, {400, 400});
    Button& front = button("Front", {100, 0}, {200, 200});
    SceneObject& label = box("Label", {0, 0}, {400, 400}, &front.object());
    label.addComponent<Text>()->text = "Go";
    ui->layout();
    EXPECT_EQ(ui->selectableAt(at(150, 0)), &front) << "later siblings draw, and are hit, on top";
    EXPECT_EQ(ui->selectableAt(at(-150, 0)), &back);
    // At (0, 150) the label lies over the back button and the front button ends at y = 100, so the
    // pointer falls through the text to the back one.
    EXPECT_EQ(ui->selectableAt(at(0, 150)), &back)
        << "the label overflows its button but takes no pointers";
    EXPECT_EQ(ui->selectableAt(at(300, 300)), nullptr);

    Image* img = back.object().getComponent<Image>();
    // A button is hit through its image, so once the image stops taking pointers the button cannot
    // be reached, though it is still active.
    img->raycastTarget = false;
    ui->layout();
    EXPECT_EQ(ui->selectableAt(at(-150, 0)), nullptr);
}

TEST_F(UiTest, TwoPointersHoldTwoButtonsAtOnce) {
    Button& race = button("race", {600, -300}, {200, 200});
    race.holdAxis = "Vertical";
    race.holdAxisValue = 1;
    Button& left = button("left", {-600, -300}, {200, 200});
    left.holdAxis = "Horizontal";
    left.holdAxisValue = -1;
    Button& restart = button("r", {-600, 300}, {100, 100});
    restart.holdButton = "r";

    // Pointer ids are names, not indexes: 3 and 7 come first and 9 joins later, and each has to
    // keep hold of its own button.
    pointers({down(3, at(600, -300)), down(7, at(-620, -280))});
    EXPECT_TRUE(race.isPressed());
    EXPECT_TRUE(left.isPressed());
    // This axis has its full value as soon as the button is held, while the steering axis below
    // ramps and needs time to pass before it is read.
    EXPECT_EQ(VirtualInput::getAxis("Vertical"), 1.0f);
    Input::current().advanceDigitalAxes(0.25f);  // the steering ramp
    EXPECT_EQ(VirtualInput::getAxis("Horizontal"), -1.0f);

    // Each call gives the full set of pointers for one frame, so those still down have to be
    // listed again as held.
    pointers({held(3, at(600, -300)), up(7, at(-620, -280)), down(9, at(-600, 300))});
    EXPECT_TRUE(race.isPressed());
    EXPECT_FALSE(left.isPressed());
    Input::current().advanceDigitalAxes(0.1f);
    EXPECT_EQ(VirtualInput::getAxis("Horizontal"), 0.0f);
    EXPECT_EQ(VirtualInput::getAxis("Vertical"), 1.0f);
    EXPECT_TRUE(VirtualInput::getButton("r"));

    // The held pointer slides off the button: it stays held until it lifts, then no click.
    pointers({held(3, at(0, 0)), held(9, at(-600, 300))});
    EXPECT_TRUE(race.isPressed());
    pointers({up(3, at(0, 0)), up(9, at(-600, 300))});
    EXPECT_FALSE(race.isPressed());
    // A click needs the pointer to lift over the button it pressed. Pointer 3 lifted at the
    // centre, off the button, while 9 was still on its own.
    EXPECT_EQ(race.clickCount(), 0);
    EXPECT_EQ(restart.clickCount(), 1);
    // This click dates from the earlier frame, in which pointer 7 lifted at (-620, -280), inside
    // the left button.
    EXPECT_EQ(left.clickCount(), 1);
    EXPECT_FALSE(VirtualInput::getButton("r"));
    EXPECT_EQ(VirtualInput::getAxis("Vertical"), 0.0f);
}

TEST_F(UiTest, OneButtonUnderTwoPointersIsReleasedByTheLast) {
    Button& race = button("race", {0, 0}, {400, 400});
    int presses = 0, releases = 0;
    // The listener gets true for a press and false for a release, and the conditional picks the
    // counter to raise.
    race.addPressListener([&](bool p) { (p ? presses : releases)++; });
    pointers({down(1, at(-50, 0))});
    pointers({held(1, at(-50, 0)), down(2, at(50, 0))});
    EXPECT_EQ(race.pointerCount(), 2);
    pointers({up(1, at(-50, 0)), held(2, at(50, 0))});
    EXPECT_TRUE(race.isPressed());
    // The first finger to lift only lowers the pointer count. Listeners hear of the first press
    // and the last release, so two fingers still make one of each.
    EXPECT_EQ(releases, 0);
    pointers({up(2, at(50, 0))});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
}

TEST_F(UiTest, HidingOrLosingThePointerReleasesWithoutAClick) {
    Button& brake = button("brake", {0, 0}, {200, 200});
    brake.holdAxis = "Vertical";
    brake.holdAxisValue = -1;
    pointers({down(1, at(0, 0))});
    EXPECT_EQ(VirtualInput::getAxis("Vertical"), -1.0f);
    brake.object().setActive(false);
    // Hiding lets go of the axis at once, with no pointer frame in between, so a hidden brake
    // cannot stay on.
    EXPECT_EQ(VirtualInput::getAxis("Vertical"), 0.0f);
    brake.object().setActive(true);
    pointers({up(1, at(0, 0))});
    // Showing the button again does not bring the old press back, so the lift that follows finds
    // nothing to click.
    EXPECT_EQ(brake.clickCount(), 0);

    pointers({down(2, at(0, 0))});
    // A pointer missing from the frame counts as lost, not lifted: the button is released and no
    // click is made.
    pointers({});  // the pointer vanished (focus lost)
    EXPECT_FALSE(brake.isPressed());
    EXPECT_EQ(brake.clickCount(), 0);
}

TEST_F(UiTest, ClickRunsTheBoundOperationWithItsArgument) {
    struct Case {
        const char* binding;
        int bumps, total;
        const char* said;
    };
    // The first and third bindings name no component, so the operation is found on the target
    // object itself. The arguments cover none, a number and a string.
    const Case cases[] = {
        {R"({"target": "Menu", "operation": "Bump"})", 1, 0, ""},
        {R"({"target": "Menu", "component": "UiTarget", "operation": "Add", "arg": 3})", 0, 3, ""},
        {R"({"target": "Menu", "operation": "Say", "arg": "garage"})", 0, 0, "garage"},
    };
    for (const Case& c : cases) {
        // Loading replaces the fixture's own canvas with the scene's.
        engine().registerScene("ui", Json::parse(std::string(R"({"objects": [
            {"name": "Menu", "components": [{"type": "UiTarget"}]},
            {"name": "Panel", "components": [{"type": "Canvas"}], "children": [
              {"name": "Play", "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [300, 100]}},
                {"type": "Image"},
                {"type": "Button", "fields": {"onClick": )") +
                                                 c.binding + "}}]}]}]}"));
        engine().loadScene("ui");
        // Looked up again after each load, since the load replaces the objects. The new target
        // also starts from zero, which is why the second case expects no bumps after the first
        // made one.
        auto* target = engine().find("Menu")->getComponent<UiTarget>();
        auto* play = engine().findPath("Panel/Play")->getComponent<Button>();
        pointers({down(1, at(0, 0))});
        pointers({up(1, at(0, 0))});
        EXPECT_EQ(play->clickCount(), 1) << c.binding;
        EXPECT_EQ(target->bumps, c.bumps) << c.binding;
        EXPECT_EQ(target->total, c.total) << c.binding;
        EXPECT_EQ(target->said, c.said) << c.binding;
    }
    engine().registerScene("bad", Json::parse(R"({"objects": [{"name": "Play", "components": [
        {"type": "Button", "fields": {"onClick": {"target": "Nowhere", "operation": "Bump"}}}]}]})"));
    // The scene is registered without complaint, and the missing target is reported when it is
    // loaded, before any click.
    EXPECT_THROW(engine().loadScene("bad"), SceneError) << "the scene checker sees bad bindings";
}

TEST_F(UiTest, ANonInteractableButtonSwallowsPointersAndDoesNothing) {
    Button& under = button("Under", {0, 0}, {400, 400});
    Button& shop = button("Shop", {0, 0}, {200, 200});
    shop.interactable = false;
    pointers({down(1, at(0, 0))});
    pointers({up(1, at(0, 0))});
    EXPECT_EQ(shop.clickCount(), 0);
    EXPECT_EQ(under.clickCount(), 0) << "the widget on top blocks the one below";
    // Clicking from code is refused too, and the false result tells the caller that nothing ran.
    EXPECT_FALSE(shop.click());
    ui->buildDrawList();
    EXPECT_EQ(shop.object().getComponent<Image>()->tint(), shop.disabledColor);
}

// A widget's place in the window from the top left, as a touch driver or a browser places a
// finger: a finger on the centre of that place reaches the widget.
TEST_F(UiTest, TheWindowRectOfAWidgetIsWhereAFingerReachesIt) {
    struct Case {
        const char* name;
        Vec2 position, size;
        // Worked for the first case: x is 960 + 600 - 100 = 1460, and as y counts down from the
        // top here, it is 540 + 300 - 100 = 740.
        UiRect window;  // 1920 x 1080, one canvas unit a pixel, the canvas centre at 960, 540
    } cases[] = {
        {"right, low", {600, -300}, {200, 200}, {1460, 740, 200, 200}},
        {"left, high", {-700, 350}, {120, 80}, {200, 150, 120, 80}},
        {"centre, wide", {0, 0}, {1000, 100}, {460, 490, 1000, 100}},
    };
    for (const Case& c : cases) {
        Button& b = button(c.name, c.position, c.size);
        ui->layout();
        auto r = ui->windowRect(b.object());
        ASSERT_TRUE(r) << c.name;
        EXPECT_NEAR(r->x, c.window.x, 0.01f) << c.name;
        EXPECT_NEAR(r->y, c.window.y, 0.01f) << c.name;
        EXPECT_NEAR(r->width, c.window.width, 0.01f) << c.name;
        EXPECT_NEAR(r->height, c.window.height, 0.01f) << c.name;
        // Pointers count from the bottom left.
        Vec2 finger{r->x + r->width / 2, 1080 - (r->y + r->height / 2)};
        EXPECT_EQ(ui->selectableAt(finger), &b) << c.name;
        // Hidden before the next case, so that each button is looked for with no other one on
        // screen.
        b.object().setActive(false);
    }
    EXPECT_FALSE(ui->windowRect(engine().createObject("Bare")))
        << "an object without a RectTransform has no place";
}

}  // namespace
}  // namespace zk::test
