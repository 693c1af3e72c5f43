/*
 * Covers the screen with a card while it is taller than wide, and holds the game meanwhile.
 * install adds the system once; from then on pollInput compares the screen's sides, calls show
 * when the answer changes and layout when the pixel size differs from the last one laid out. root
 * builds the widgets on first use, so show and layout both go through it before touching them.
 * show also passes the hold on to the clock and the audio system.
 */
#include "ui/TurnCard.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace zk {

namespace {

constexpr Color kShade{0.03f, 0.05f, 0.08f, 0.94f};
constexpr Color kCard{0.96f, 0.76f, 0.18f, 1};
constexpr Color kPhone{0.10f, 0.10f, 0.12f, 1};
constexpr Color kGlass{0.45f, 0.70f, 0.95f, 1};
constexpr Color kInk{0.10f, 0.10f, 0.12f, 1};

SceneObject& widget(Engine& engine, const char* name, SceneObject& parent) {
    SceneObject& o = engine.createObject(name, &parent);
    o.addComponent<RectTransform>();
    return o;
}

// With both anchors on one point, sizeDelta is the widget's full size, not a margin added to its
// parent's.
void place(SceneObject& o, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    auto* rt = o.getComponent<RectTransform>();
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
}

// Anchors on opposite corners and a zero sizeDelta keep the widget exactly as large as its parent,
// so layout has no need to place the shade when the screen changes.
void fill(SceneObject& o) {
    auto* rt = o.getComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, 0};
}

Image& image(SceneObject& o, Color color, bool takesPointers) {
    auto* img = o.addComponent<Image>();
    img->color = color;
    img->raycastTarget = takesPointers;
    return *img;
}

Text& label(Engine& engine, const char* name, SceneObject& parent, const char* text, bool bold) {
    SceneObject& o = widget(engine, name, parent);
    auto* t = o.addComponent<Text>();
    t->text = text;
    t->font = bold ? "DejaVuSans-Bold" : "DejaVuSans";
    t->alignment = TextAnchor::MiddleCenter;
    t->color = kInk;
    t->wrap = true;
    return *t;
}

}  // namespace

TurnCard& TurnCard::install(Engine& engine) {
    if (TurnCard* existing = of(engine)) return *existing;
    // pollInput reads the screen size from the UiSystem and does nothing without one.
    UiSystem::install(engine);
    auto card = std::make_shared<TurnCard>();
    TurnCard& ref = *card;
    engine.addSystem(std::move(card));
    return ref;
}

TurnCard* TurnCard::of(Engine& engine) {
    return engine.system<TurnCard>();
}

SceneObject& TurnCard::root() {
    if (SceneObject* r = root_.get()) return *r;
    Engine& e = engine();
    SceneObject& r = e.createObject("Turn Card");
    e.markPersistent(r);
    r.addComponent<Canvas>()->sortOrder = sortOrder;
    r.addComponent<RectTransform>();
    root_ = &r;
    // The shade takes every pointer, so no button under it is pressed.
    SceneObject& shade = widget(e, "Shade", r);
    fill(shade);
    image(shade, kShade, true);
    SceneObject& card = widget(e, "Card", shade);
    image(card, kCard, true);
    card_ = &card;
    // A phone lying on its side: the way to hold it.
    SceneObject& phone = widget(e, "Phone", card);
    image(phone, kPhone, false);
    phone_ = &phone;
    SceneObject& glass = widget(e, "Glass", phone);
    image(glass, kGlass, false);
    glass_ = &glass;
    title_ = &label(e, "Title", card, "Turn your phone", true);
    hint_ = &label(e, "Hint", card, "Zembrik is played with the phone on its side", false);
    r.setActive(false);
    return r;
}

void TurnCard::layout(int width, int height) {
    SceneObject& r = root();
    const float w = float(width), h = float(height);
    // One canvas unit is one pixel.
    r.getComponent<Canvas>()->referenceResolution = {w, h};
    // The card fills most of the narrow side; a phone's portrait screen is about 360 dp wide.
    const float side = std::min(w, h);
    // The height cap counts only on nearly square screens: 360 x 800 gives min(331.2, 640) =
    // 331.2, but 400 x 420 gives min(368, 336) = 336.
    const Vec2 card{side * 0.86f, std::min(side * 0.92f, h * 0.8f)};
    place(*card_, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, card);
    const Vec2 phone{card.x * 0.56f, card.x * 0.30f};
    // Anchor and pivot are both at the top edge and y grows upwards, so the negative offset moves
    // the phone down into the card.
    place(*phone_, {0.5f, 1}, {0.5f, 1}, {0, -card.y * 0.10f}, phone);
    place(*glass_, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {phone.x * 0.84f, phone.y * 0.80f});
    place(title_->object(), {0.5f, 0}, {0.5f, 0}, {0, card.y * 0.34f},
          {card.x * 0.9f, card.y * 0.16f});
    title_->fontSize = std::max(8, int(card.x * 0.095f));
    place(hint_->object(), {0.5f, 0}, {0.5f, 0}, {0, card.y * 0.08f},
          {card.x * 0.84f, card.y * 0.24f});
    hint_->fontSize = std::max(6, int(card.x * 0.055f));
    width_ = width;
    height_ = height;
}

void TurnCard::show(bool on) {
    shown_ = on;
    root().setActive(on);
    Engine& e = engine();
    e.clock().setHeld(on, FixedStepClock::holdByPortrait);
    if (auto* audio = e.service<AudioSystem>())
        audio->setSilenced(on, FixedStepClock::holdByPortrait);
}

void TurnCard::pollInput() {
    auto* ui = engine().service<UiSystem>();
    if (!ui) return;
    const Vec2 screen = ui->screenSize();
    const bool portrait = screen.y > screen.x;
    // Acts only on a change, so the clock and audio are told once per turn; a square screen counts
    // as not portrait.
    if (portrait != shown_) show(portrait);
    if (!shown_) return;
    if (int(screen.x) != width_ || int(screen.y) != height_) layout(int(screen.x), int(screen.y));
    // Repeated on each poll while the card is up, not just when it appears, so that keys pressed
    // later are dropped too.
    Input::of(engine()).dropKeysAndAxes();
}

}  // namespace zk
