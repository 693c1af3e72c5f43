// Toggles and their groups; sliders.
#include "tests/platform/ui/UiFixture.h"

namespace zk::test {
namespace {

// Exercises toggles, their groups and a slider through pointer frames and direct setter calls. The
// toggle helper gives each toggle a box that takes the press and a smaller mark that shows its
// state, and tap presses and releases at a horizontal offset from the screen centre. The group
// tests run one engine frame before their first tap, so the group has settled which toggle starts
// on. The slider test binds an operation on a target component and reads back the value, the
// number passed on and the width of the fill.
class ToggleTest : public UiTest {
  protected:
    Toggle& toggle(const std::string& name, float x, bool on, ToggleGroup* group) {
        SceneObject& o = box(name, {x, 0}, {100, 100});
        o.addComponent<Image>();
        SceneObject& check = box(name + "Check", {0, 0}, {60, 60}, &o);
        auto* mark = check.addComponent<Image>();
        // The mark covers the middle of the box, exactly where tap presses, so it must not take
        // the pointer meant for the toggle's own image.
        mark->raycastTarget = false;
        // State, group and graphic are filled in before attach, so the object receives a
        // configured component. The unique_ptr hands over ownership, while t stays usable for the
        // returned reference.
        auto* t = new Toggle();
        t->isOn = on;
        t->group = group;
        t->graphic = mark;
        o.attach(std::unique_ptr<Component>(t));
        return *t;
    }
    void tap(float x) {
        pointers({down(1, at(x, 0))});
        pointers({up(1, at(x, 0))});
    }
};

TEST_F(ToggleTest, AGroupKeepsExactlyOneOn) {
    auto* group = engine().createObject("Quality").addComponent<ToggleGroup>();
    Toggle& low = toggle("low", -200, true, group);
    Toggle& medium = toggle("medium", 0, false, group);
    Toggle& high = toggle("high", 200, false, group);
    engine().runFrames(1);

    tap(0);
    EXPECT_FALSE(low.isOn);
    EXPECT_TRUE(medium.isOn);
    EXPECT_FALSE(high.isOn);
    EXPECT_TRUE(medium.graphic->enabled());
    EXPECT_FALSE(low.graphic->enabled()) << "the check mark shows only while on";

    tap(0);
    EXPECT_TRUE(medium.isOn) << "clicking the one that is on leaves it on";
    // Only the first tap counted as a change; the second found medium already on and altered
    // nothing.
    EXPECT_EQ(medium.changeCount(), 1);

    high.setIsOn(true);
    EXPECT_FALSE(medium.isOn) << "code turning one on turns the others off";
    ASSERT_EQ(group->activeToggles().size(), 1u);
    EXPECT_EQ(group->activeToggles()[0], &high);

    group->allowSwitchOff = true;
    tap(200);
    EXPECT_FALSE(group->anyTogglesOn());
}

TEST_F(ToggleTest, AGroupStartingWithSeveralOnKeepsTheFirstAndTogglesRunTheirBinding) {
    auto* target = engine().createObject("Settings").addComponent<UiTarget>();
    auto* group = engine().createObject("Controls").addComponent<ToggleGroup>();
    Toggle& arrows = toggle("arrows", -100, true, group);
    Toggle& tilt = toggle("tilt", 100, true, group);
    tilt.onValueChanged.target = &target->object();
    tilt.onValueChanged.operation = "Bump";
    engine().runFrames(1);
    EXPECT_TRUE(arrows.isOn);
    EXPECT_FALSE(tilt.isOn);
    EXPECT_EQ(target->bumps, 0) << "settling the group at start is not a change";
    tap(100);
    EXPECT_TRUE(tilt.isOn);
    EXPECT_FALSE(arrows.isOn);
    EXPECT_EQ(target->bumps, 1);
    tilt.setIsOn(false, false);
    EXPECT_EQ(target->bumps, 1) << "a silent set runs nothing";

    Toggle& loose = toggle("sound", 400, true, nullptr);
    tap(400);
    EXPECT_FALSE(loose.isOn) << "a toggle without a group flips";
}

TEST_F(UiTest, SliderClampsFollowsThePointerAndPassesItsValue) {
    auto* target = engine().createObject("Mixer").addComponent<UiTarget>();
    SceneObject& o = box("Volume", {0, 0}, {1000, 50});
    o.addComponent<Image>();
    // Anchors from 0 to 1 with a zero size make the fill span its whole parent until the slider
    // changes it.
    SceneObject& fill = widget("Fill", &o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill.addComponent<Image>()->raycastTarget = false;
    auto* slider = o.addComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->fillRect = fill.getComponent<RectTransform>();
    slider->onValueChanged.target = &target->object();
    slider->onValueChanged.operation = "SetLevel";

    slider->setValue(25);
    EXPECT_EQ(slider->value, 10);
    EXPECT_EQ(target->level, 10)
        << "a number-taking operation bound without an argument gets the value";

    // The slider is 1000 wide and centred, so -250 lies 250 from its left edge: a quarter of the
    // way, or 2.5 of 10.
    pointers({down(1, at(-250, 0))});
    EXPECT_NEAR(slider->value, 2.5f, 1e-4);
    pointers({held(1, at(250, 0))});
    EXPECT_NEAR(slider->value, 7.5f, 1e-4);
    // The right edge is at 500, so a drag that began inside keeps steering the slider from outside
    // its box.
    pointers({held(1, at(900, 0))});
    EXPECT_EQ(slider->value, 10) << "dragging past the end clamps";
    pointers({up(1, at(900, 0))});

    ui->layout();
    EXPECT_NEAR(screenRect(fill).width, 1000, 0.01f);
    slider->wholeNumbers = true;
    // 3.4 rounds to 3, and 3 of 10 leaves 300 of the 1000 units filled.
    slider->setValue(3.4f);
    EXPECT_EQ(slider->value, 3);
    EXPECT_NEAR(screenRect(fill).width, 300, 0.01f) << "the fill stretches to the value";
    EXPECT_NEAR(slider->normalizedValue(), 0.3f, 1e-6);
}

}  // namespace
}  // namespace zk::test
