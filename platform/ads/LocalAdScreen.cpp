/*
 * Puts the local network's ads on screen as UI objects and sends button clicks back to the
 * network. root() builds the object tree on first need, layout() gives it pixel sizes for the
 * remembered screen size, and frame() repeats the layout when that size changes. openFullScreen
 * and closeFullScreen switch one prebuilt card on and off, while setBanners rebuilds the banner
 * objects from the list it gets. Nothing here decides when an ad ends: the buttons call
 * LocalAdNetwork::endFullScreen, and hiding the card is a separate call.
 */
#include "platform/ads/LocalAdScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace zk::ads {

namespace {

// Over every canvas of the game.
constexpr int kSortOrder = 1 << 20;

constexpr Color kShade{0, 0, 0, 0.82f};
constexpr Color kPrimaryCard{0.13f, 0.33f, 0.70f, 1};
constexpr Color kSecondaryCard{0.80f, 0.38f, 0.08f, 1};
constexpr Color kBannerColor{0.96f, 0.96f, 0.93f, 1};
constexpr Color kButtonColor{0.08f, 0.08f, 0.10f, 0.9f};
constexpr Color kInk{0.1f, 0.1f, 0.12f, 1};

RectTransform& rectOf(SceneObject& o) {
    auto* rt = o.getComponent<RectTransform>();
    return rt ? *rt : *o.addComponent<RectTransform>();
}

// The anchors are fractions of the parent's rectangle. With equal anchors `size` is the size
// itself in canvas units; with anchors {0, 0} and {1, 1} and a zero size the object fills its
// parent.
void place(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
    RectTransform& rt = rectOf(o);
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
}

SceneObject& widget(Engine& engine, const std::string& name, SceneObject& parent) {
    SceneObject& o = engine.createObject(name, &parent);
    o.addComponent<RectTransform>();
    return o;
}

Image& image(SceneObject& o, Color color, bool takesPointers = false) {
    auto* img = o.addComponent<Image>();
    img->color = color;
    img->raycastTarget = takesPointers;
    return *img;
}

// The text fills its parent until it is placed again. layout() does that for the card's three
// texts, while button and banner labels keep filling their parents and get just a font size.
Text& label(Engine& engine, const std::string& name, SceneObject& parent, const std::string& text,
            bool bold = false) {
    SceneObject& o = widget(engine, name, parent);
    place(o, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* t = o.addComponent<Text>();
    t->text = text;
    t->font = bold ? "DejaVuSans-Bold" : "DejaVuSans";
    t->alignment = TextAnchor::MiddleCenter;
    t->wrap = false;
    return *t;
}

const char* kindCaption(FullScreenKind kind) {
    switch (kind) {
        case FullScreenKind::Interstitial:
            return "INTERSTITIAL";
        case FullScreenKind::Rewarded:
            return "REWARDED VIDEO";
        case FullScreenKind::AppOpen:
            return "APP-OPEN AD";
    }
    return "";
}

// Anchor (and pivot) of a banner position.
Vec2 anchorOf(AdPosition p) {
    // y runs upwards, so 1 is the top. Serving as both anchor and pivot, the point makes the
    // banner's own corner or edge meet the screen's: TopRight gives {1, 1}, which puts the
    // banner's top right corner in that of the screen.
    switch (p) {
        case AdPosition::Top:
            return {0.5f, 1};
        case AdPosition::Bottom:
            return {0.5f, 0};
        case AdPosition::TopLeft:
            return {0, 1};
        case AdPosition::TopRight:
            return {1, 1};
        case AdPosition::BottomLeft:
            return {0, 0};
        case AdPosition::BottomRight:
            return {1, 0};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}

}  // namespace

std::unique_ptr<LocalAdScreen> LocalAdScreen::create(Engine& engine, LocalAdNetwork& net) {
    if (!engine.service<UiSystem>()) return nullptr;
    return std::make_unique<LocalAdScreen>(engine, net);
}

LocalAdScreen::LocalAdScreen(Engine& engine, LocalAdNetwork& net) : engine_(engine), net_(net) {}

LocalAdScreen::~LocalAdScreen() = default;

float LocalAdScreen::density(int width, int height) {
    // 1920x1080 gives 1080 / 360 = 3 pixels per dp. 480x320 would give 0.89 and is raised to 1, so
    // a banner does not shrink below its dp size in pixels.
    return std::max(1.0f, float(std::min(width, height)) / 360.0f);
}

SceneObject& LocalAdScreen::root() {
    if (SceneObject* r = root_.get()) return *r;
    SceneObject& r = engine_.createObject("Local Ads");
    engine_.markPersistent(r);
    r.addComponent<Canvas>()->sortOrder = kSortOrder;
    root_ = &r;
    // Banners first, so the full-screen shade covers them.
    SceneObject& banners = widget(engine_, "Banners", r);
    place(banners, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    bannerLayer_ = &banners;

    SceneObject& full = widget(engine_, "FullScreen", r);
    place(full, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The shade takes every pointer, so nothing of the game under it hears one.
    image(full, kShade, true);
    fullScreen_ = &full;

    SceneObject& card = widget(engine_, "Card", full);
    image(card, kPrimaryCard, true);
    card_ = &card;
    title_ = &label(engine_, "Network", card, "", true);
    kind_ = &label(engine_, "Kind", card, "", true);
    countdown_ = &label(engine_, "Countdown", card, "");

    SceneObject& close = widget(engine_, "Close", card);
    image(close, kButtonColor, true);
    // The click goes to the network rather than to closeFullScreen(), because the network must
    // also report the end to the ad and give the game back.
    close.addComponent<Button>()->addClickListener([this] { net_.endFullScreen(AdEnd::Close); });
    closeLabel_ = &label(engine_, "Label", close, "X", true);
    close_ = &close;

    SceneObject& skip = widget(engine_, "Skip", card);
    image(skip, kButtonColor, true);
    skip.addComponent<Button>()->addClickListener([this] { net_.endFullScreen(AdEnd::Skip); });
    skipLabel_ = &label(engine_, "Label", skip, "SKIP", true);
    skip_ = &skip;

    full.setActive(false);
    // Marks the size as unknown, so that openFullScreen and setBanners run frame() on a freshly
    // built tree, which reads the screen size again.
    width_ = 0;
    return r;
}

void LocalAdScreen::frame() {
    Vec2 screen = engine_.service<UiSystem>()->screenSize();
    if (int(screen.x) != width_ || int(screen.y) != height_) {
        width_ = int(screen.x);
        height_ = int(screen.y);
        if (root_) layout();
    }
}

// Can be repeated at will, since it sets positions and sizes afresh from width_ and height_. Those
// must be known first, which is why callers run frame() when width_ is 0.
void LocalAdScreen::layout() {
    SceneObject& r = root();
    float w = float(width_), h = float(height_);
    // Reference resolution = the screen: one canvas unit is one pixel.
    r.getComponent<Canvas>()->referenceResolution = {w, h};

    // At 1920x1080 the card is about 1382 by 821 pixels. Offsets and font sizes below are
    // fractions of the screen's height, not the card's: the title's font size is int(59.4) = 59.
    Vec2 card{w * 0.72f, h * 0.76f};
    place(*card_, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, card);
    place(title_->object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -h * 0.04f}, {0, h * 0.1f});
    title_->fontSize = int(h * 0.055f);
    place(kind_->object(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, h * 0.04f}, {0, h * 0.14f});
    kind_->fontSize = int(h * 0.1f);
    place(countdown_->object(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -h * 0.1f}, {0, h * 0.08f});
    countdown_->fontSize = int(h * 0.05f);
    float button = h * 0.1f;
    place(*close_, {1, 1}, {1, 1}, {1, 1}, {-h * 0.025f, -h * 0.025f}, {button, button});
    closeLabel_->fontSize = int(button * 0.55f);
    place(*skip_, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, h * 0.05f}, {button * 2.6f, button});
    skipLabel_->fontSize = int(button * 0.45f);

    float d = density(width_, height_);
    for (std::size_t k = 0; k < banners_.size() && k < slots_.size(); ++k) {
        SceneObject* b = banners_[k].get();
        if (!b) continue;
        Vec2 a = anchorOf(slots_[k].position);
        // A 320x50 dp banner at density 3 becomes 960x150 pixels, and its label gets font size
        // min(45, 48) = 45.
        Vec2 size{float(slots_[k].size.width) * d, float(slots_[k].size.height) * d};
        place(*b, a, a, a, {0, 0}, size);
        if (auto* t = b->getComponentInChildren<Text>(true))
            t->fontSize = int(std::min(size.y * 0.3f, 16.0f * d));
    }
}

void LocalAdScreen::openFullScreen(const std::string& network, FullScreenKind kind) {
    root();
    if (width_ == 0) frame();
    layout();
    // The name given by LocalSecondary contains "Secondary" and the primary's does not, so the
    // card's colour tells the two networks apart.
    card_->getComponent<Image>()->color =
        network.find("Secondary") != std::string::npos ? kSecondaryCard : kPrimaryCard;
    title_->text = network + "  \xc2\xb7  test ad";
    kind_->text = kindCaption(kind);
    skip_->setActive(kind == FullScreenKind::Rewarded);
    fullScreen_->setActive(true);
}

void LocalAdScreen::closeFullScreen() {
    if (SceneObject* f = fullScreen_.get()) f->setActive(false);
}

void LocalAdScreen::setCountdown(double seconds) {
    if (!countdown_) return;
    // Rounds up, so 4.2 shows 5 and "Done" waits for zero. The small subtraction absorbs
    // floating-point residue: 4.0000000001 shows 4 instead of 5.
    int s = int(std::ceil(seconds - 1e-9));
    countdown_->text = s > 0 ? "Ends in " + std::to_string(s) : "Done";
}

// Replaces all banner objects instead of matching old to new. Each slot passed in is drawn; its
// shown and loaded flags are not looked at, so the caller has to leave out what should not appear.
void LocalAdScreen::setBanners(const std::vector<LocalAdNetwork::BannerSlot>& shown) {
    // Nothing to take down and nothing to put up: the screen stays unmade.
    if (!root_ && shown.empty()) {
        banners_.clear();
        slots_.clear();
        return;
    }
    root();
    for (auto& b : banners_) {
        if (SceneObject* o = b.get()) engine_.destroyImmediate(*o);
    }
    banners_.clear();
    slots_ = shown;
    for (const auto& slot : shown) {
        SceneObject& b = widget(engine_, "Banner", *bannerLayer_);
        image(b, kBannerColor, true);
        Text& t = label(engine_, "Label", b,
                        slot.network + "  \xc2\xb7  " + std::to_string(slot.size.width) + "x" +
                            std::to_string(slot.size.height) + " test banner");
        t.color = kInk;
        t.wrap = true;
        banners_.push_back(&b);
    }
    if (width_ == 0) frame();
    layout();
}

}  // namespace zk::ads
