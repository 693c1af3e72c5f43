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
    // Low and a little right of the middle: above the buttons along the bottom edge, clear of
    // a column of buttons at the left of a 16:9 screen.
    SceneObject& plate = engine.createObject("Plate", &r);
    placed(plate, {0.56f, 0.30f}, {0, 0}, {600, 96});
    plate_ = &plate;
    auto* image = plate.addComponent<Image>();
    image->color = kPlate;
    image->raycastTarget = false;
    SceneObject& label = engine.createObject("Text", &plate);
    auto& rt = *label.addComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {-40, 0};
    auto* t = label.addComponent<Text>();
    t->font = kFont;
    t->fontSize = kFontSize;
    t->color = kInk;
    t->alignment = TextAnchor::MiddleCenter;
    t->wrap = false;
    t->raycastTarget = false;
    label_ = t;
    r.setActive(false);
    return r;
}

void UiNotice::show(Engine& engine, const std::string& text, float textWidth, double seconds) {
    SceneObject& r = root(engine);
    // As wide as its line, so it covers no more of the screen than it must.
    plate_->getComponent<RectTransform>()->sizeDelta = {std::min(textWidth + 60, 1800.0f), 96};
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
