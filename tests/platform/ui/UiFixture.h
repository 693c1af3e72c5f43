#pragma once
// A canvas on a chosen screen, widgets built in code, and pointers fed straight to the UI
// system (no window, no GL).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "tests/support/TestContext.h"

namespace zk::test {

// What bound operations reach.
class UiTarget : public Component {
  public:
    int bumps = 0, total = 0;
    std::string said;
    float level = -1;
    void Bump() { ++bumps; }
    void Add(int n) { total += n; }
    void Say(std::string s) { said = std::move(s); }
    void SetLevel(float v) { level = v; }
    static void reflect(TypeBuilder<UiTarget>& t) {
        t.operation("Bump", &UiTarget::Bump);
        t.operation("Add", &UiTarget::Add);
        t.operation("Say", &UiTarget::Say);
        t.operation("SetLevel", &UiTarget::SetLevel);
    }
};

class UiTest : public ::testing::Test, public TestContext {
  protected:
    void SetUp() override {
        Registry::instance().add<UiTarget>("UiTarget");
        ui = &UiSystem::install(engine());
        ui->setReadsInput(false);
        ui->setScreenSize(1920, 1080);
        canvasObject = &engine().createObject("Canvas");
        canvas = canvasObject->addComponent<Canvas>();
    }

    SceneObject& widget(const std::string& name, SceneObject* parent, Vec2 anchorMin,
                        Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
        SceneObject& o = engine().createObject(name, parent ? parent : canvasObject);
        auto* rt = o.addComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return o;
    }
    // A centred widget of that size at that offset from the canvas centre.
    SceneObject& box(const std::string& name, Vec2 position, Vec2 size,
                     SceneObject* parent = nullptr) {
        return widget(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }
    Button& button(const std::string& name, Vec2 position, Vec2 size) {
        SceneObject& o = box(name, position, size);
        o.addComponent<Image>();
        return *o.addComponent<Button>();
    }

    // The widget's rectangle on screen, in pixels.
    UiRect screenRect(SceneObject& o) {
        ui->layout();
        UiRect r = o.getComponent<RectTransform>()->rect();
        Vec3 a = o.transformPoint({r.x, r.y, 0});
        Vec3 b = o.transformPoint({r.x + r.width, r.y + r.height, 0});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }

    // One frame of pointer changes, as Input would report them.
    void pointers(std::vector<Pointer> ps) {
        ui->layout();
        ui->processPointers(ps);
    }
    static Pointer down(int id, Vec2 at) { return {id, at, true, true, false}; }
    static Pointer held(int id, Vec2 at) { return {id, at, true, false, false}; }
    static Pointer up(int id, Vec2 at) { return {id, at, false, false, true}; }
    // Centre of the screen plus an offset in canvas units at scale 1.
    static Vec2 at(float x, float y) { return {960 + x, 540 + y}; }
    using TestContext::at;

    UiSystem* ui = nullptr;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace zk::test
