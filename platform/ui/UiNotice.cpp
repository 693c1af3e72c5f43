#include "platform/ui/UiNotice.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zk {

namespace {

constexpr Color kPlate{0.05f, 0.07f, 0.11f, 0.92f};
constexpr Color kInk{1.0f, 0.86f, 0.45f, 1};

RectTransform& placed(SceneObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
    auto* rt = o.addComponent<RectTransform>();
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return *rt;
}

}  // namespace

SceneObject& UiNotice::root(Engine& engine) {
    if (SceneObject* r = root_.get()) return *r;
    SceneObject& r = engine.createObject("Notice");
    engine.markPersistent(r);
    // The game's own units: 1080 high, as wide as the screen's aspect makes it.
    auto* canvas = r.addComponent<Canvas>();
    canvas->sortOrder = kSortOrder;
    canvas->matchWidthOrHeight = 1;
    root_ = &r;
    // Low in the middle: below the bike and the panels' cards' middles, above the buttons
    // along the bottom edge.
    SceneObject& plate = engine.createObject("Plate", &r);
    placed(plate, {0.5f, 0.30f}, {0, 0}, {1100, 96});
    auto* image = plate.addComponent<Image>();
    image->color = kPlate;
    image->raycastTarget = false;
    SceneObject& label = engine.createObject("Text", &plate);
    auto& rt = *label.addComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {-40, 0};
    auto* t = label.addComponent<Text>();
    t->font = "DejaVuSans-Bold";
    t->fontSize = 38;
    t->color = kInk;
    t->alignment = TextAnchor::MiddleCenter;
    t->wrap = false;
    t->raycastTarget = false;
    label_ = t;
    r.setActive(false);
    return r;
}

void UiNotice::show(Engine& engine, const std::string& text, double seconds) {
    SceneObject& r = root(engine);
    label_->text = text;
    text_ = text;
    left_ = std::max(0.0, seconds);
    r.setActive(true);
}

void UiNotice::update(double unscaledDelta) {
    if (text_.empty()) return;
    left_ -= unscaledDelta;
    if (left_ > 0) return;
    text_.clear();
    if (SceneObject* r = root_.get()) r->setActive(false);
}

}  // namespace zk
