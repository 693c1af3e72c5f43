/*
 * Keeps one focused widget and moves it with the arrow keys or the d-pad, judging widgets by their
 * rectangles on screen. update() works in a fixed order: it reads the direction edges, walks the
 * focus, presses the focused widget, then runs the button shortcuts. Walking and pressing both
 * gather the candidates afresh, so a widget hidden or covered in the meantime drops out. The
 * reachability test rests on the UI system's draw order and hit test, so the layout has to be
 * current when these methods run. Navigation and shortcuts share the axis edge state, which is
 * tied to the frame counter.
 */
#include "platform/ui/UiFocus.h"

#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace zk {

namespace {

// The widget's rectangle in screen pixels (its graphic's, turned and scaled as drawn).
bool screenRect(const Selectable& s, Vec2& min, Vec2& max) {
    const Graphic* g = s.graphic();
    if (!g) return false;
    UiRect r = g->rect();
    Mat4 m = g->object().localToWorld();
    min = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    max = {-min.x, -min.y};
    // All four corners are transformed, because on a turned widget any of them may be the extreme
    // one; the result is the upright box around the widget.
    for (Vec2 c : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x, r.y + r.height},
                   Vec2{r.x + r.width, r.y + r.height}}) {
        Vec3 p = m.transformPoint({c.x, c.y, 0});
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return true;
}

// A widget without a graphic gives the origin. Candidates have already passed screenRect() in
// reachable(), so the walk does not meet that case.
Vec2 centre(const Selectable& s) {
    Vec2 min, max;
    if (!screenRect(s, min, max)) return {};
    return {(min.x + max.x) / 2, (min.y + max.y) / 2};
}

}  // namespace

// Climbs to the top instead of stopping at the first canvas found, so a nested canvas yields to
// the outermost one; null when there is none on the way.
const SceneObject* UiFocus::rootCanvasOf(const SceneObject& o) {
    const SceneObject* root = nullptr;
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (p->getComponent<Canvas>()) root = p;
    }
    return root;
}

bool UiFocus::reachable(const UiSystem& ui, const Selectable& s) {
    Vec2 min, max;
    if (!screenRect(s, min, max)) return false;
    // The hit test must end at this very widget; a backdrop or another button over its centre
    // rules it out.
    if (ui.selectableAt({(min.x + max.x) / 2, (min.y + max.y) / 2}) != &s) return false;
    // Anything that takes pointers on a canvas drawn later (an ad's banner, its full-screen
    // card) over any part of the widget puts it out of reach: the focus and its ring would
    // lie under it.
    const SceneObject* own = rootCanvasOf(s.object());
    // Layout puts each top canvas's graphics in one run, so `later` turns true at the first change
    // of root after the widget's own run and stays true. With runs menu, own, banner it is set for
    // the banner only.
    bool later = false;
    const SceneObject* lastRoot = nullptr;
    for (const Graphic* g : ui.drawOrder()) {
        const SceneObject* root = rootCanvasOf(g->object());
        if (root != lastRoot) {
            later = later || lastRoot == own;
            lastRoot = root;
        }
        if (!later || root == own || !g->raycastTarget || !g->activeAndEnabled()) continue;
        const UiRect r = g->rect();
        Mat4 m = g->object().localToWorld();
        Vec3 a = m.transformPoint({r.x, r.y, 0});
        Vec3 b = m.transformPoint({r.x + r.width, r.y + r.height, 0});
        // The comparisons are strict, so rectangles that merely share an edge do not count as
        // overlapping.
        if (std::min(a.x, b.x) < max.x && min.x < std::max(a.x, b.x) &&
            std::min(a.y, b.y) < max.y && min.y < std::max(a.y, b.y))
            return false;
    }
    return true;
}

void UiFocus::clear() {
    focused_ = nullptr;
}

Selectable* UiFocus::focused() const {
    return focused_.get();
}

std::vector<Selectable*> UiFocus::candidates(const UiSystem& ui) const {
    std::vector<Selectable*> out;
    for (Selectable* s : ui.selectables()) {
        if (!s->life()->alive || !s->takesFocus() || !s->isInteractable()) continue;
        if (!reachable(ui, *s)) continue;
        out.push_back(s);
    }
    return out;
}

// One call either places the focus or shifts it, not both: without a valid current widget the
// direction is ignored, and without candidates the focus is dropped.
void UiFocus::move(UiSystem& ui, FocusMove direction) {
    std::vector<Selectable*> all = candidates(ui);
    if (all.empty()) {
        focused_ = nullptr;
        return;
    }
    Selectable* current = focused_.get();
    bool valid = false;
    for (Selectable* s : all)
        valid = valid || s == current;
    // The first press shows the focus where a reader starts: top, then left (pixels grow up).
    if (!valid) {
        Selectable* best = all.front();
        for (Selectable* s : all) {
            Vec2 a = centre(*s), b = centre(*best);
            // One pixel of slack keeps small differences from splitting a row: centres at y 500.4
            // and 500 count as level, and the smaller x wins.
            if (a.y > b.y + 1 || (std::abs(a.y - b.y) <= 1 && a.x < b.x)) best = s;
        }
        focused_ = best;
        return;
    }
    Vec2 from = centre(*current);
    Vec2 axis = direction == FocusMove::Up     ? Vec2{0, 1}
                : direction == FocusMove::Down ? Vec2{0, -1}
                : direction == FocusMove::Left ? Vec2{-1, 0}
                                               : Vec2{1, 0};
    if (direction == FocusMove::None) return;
    // The nearest widget that lies that way, straight ahead counting more than off to a side.
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : all) {
        if (s == current) continue;
        Vec2 d = centre(*s) - from;
        float along = d.x * axis.x + d.y * axis.y;
        // A target must lie more than a pixel ahead, so widgets level with the current one are not
        // reached by Up or Down.
        if (along <= 1) continue;
        float across = std::abs(d.x * axis.y - d.y * axis.x);
        // Sideways distance counts double: a widget 100 ahead and 40 aside scores 180 and loses to
        // one 150 straight ahead, which scores 150.
        float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    // With nothing that way the focus stays put; it does not wrap round.
    if (best) focused_ = best;
}

bool UiFocus::press(UiSystem& ui) {
    Selectable* s = focused_.get();
    if (!s) return false;
    std::vector<Selectable*> all = candidates(ui);
    for (Selectable* c : all) {
        if (c == s) return s->click();
    }
    focused_ = nullptr;  // it went away or was covered
    return false;
}

// Once per axis and frame, so several buttons may share a gamepad button.
bool UiFocus::edge(const Input& input, std::string_view rawAxis) {
    auto it = raw_.find(rawAxis);
    if (it == raw_.end()) it = raw_.emplace(std::string(rawAxis), RawEdge{}).first;
    RawEdge& e = it->second;
    // A second caller in the same frame gets the stored answer. Reading again would compare the
    // axis with the value just saved and report no edge.
    if (e.frame == frame_) return e.went;
    float now = input.getAxisRaw(rawAxis);
    // Values of 0, 0.8 and 0.9 on successive frames give one edge, at 0.8; the next needs a fall
    // to 0.5 or below first.
    e.went = now > 0.5f && e.last <= 0.5f;
    e.last = now;
    e.frame = frame_;
    return e.went;
}

// The returned reference stays valid as more texts are added, since std::map does not move its
// elements.
const std::vector<UiFocus::ShortcutName>& UiFocus::shortcutNames(const std::string& shortcut) {
    if (auto it = shortcuts_.find(shortcut); it != shortcuts_.end()) return it->second;
    std::vector<ShortcutName> names;
    std::size_t from = 0;
    while (from < shortcut.size()) {
        std::size_t end = shortcut.find(' ', from);
        if (end == std::string::npos) end = shortcut.size();
        std::string name = shortcut.substr(from, end - from);
        from = end + 1;
        if (name.empty()) continue;
        Key k = keyFromName(name);
        names.push_back({k, k != Key::Unknown ? std::string() : name});
    }
    return shortcuts_.emplace(shortcut, std::move(names)).first->second;
}

void UiFocus::runShortcuts(UiSystem& ui, const Input& input) {
    std::vector<Button*> pressed;
    for (Selectable* s : ui.selectables()) {
        auto* b = dynamic_cast<Button*>(s);
        if (!b || b->shortcut.empty() || !b->life()->alive || !b->isInteractable()) continue;
        bool down = false;
        for (const ShortcutName& n : shortcutNames(b->shortcut)) {
            // Each name is evaluated before it is merged into `down`, so a hit on an earlier name
            // does not leave a later axis unread.
            bool hit = n.key != Key::Unknown ? input.getKeyDown(n.key) : edge(input, n.axis);
            down = down || hit;
        }
        // Looser than reachable(): only the centre has to be clear, and takesFocus() is not asked.
        if (!down || ui.selectableAt(centre(*b)) != b) continue;
        pressed.push_back(b);
    }
    // Pressed after the walk over the list: a click may show or hide panels.
    for (Button* b : pressed)
        b->click();
}

void UiFocus::update(UiSystem& ui, const Input& input) {
    ++frame_;
    struct Nav {
        Key key;
        const char* pad;
        FocusMove move;
    } navs[] = {{Key::Up, "GamepadDpadUp", FocusMove::Up},
                {Key::Down, "GamepadDpadDown", FocusMove::Down},
                {Key::Left, "GamepadDpadLeft", FocusMove::Left},
                {Key::Right, "GamepadDpadRight", FocusMove::Right}};
    FocusMove wanted = FocusMove::None;
    for (const Nav& n : navs) {
        // Read outside the condition below, where a key hit would short-circuit it and skip the
        // axis update. The last match wins: Up and Right in one frame walk right.
        bool padEdge = edge(input, n.pad);
        if (input.getKeyDown(n.key) || padEdge) wanted = n.move;
    }
    bool padPress = edge(input, "GamepadA");
    // Walking comes before pressing, so an arrow and Enter in the same frame press the newly
    // focused widget.
    if (wanted != FocusMove::None) move(ui, wanted);
    if (input.getKeyDown(Key::Return) || padPress) press(ui);
    runShortcuts(ui, input);
}

void UiFocus::drawRing(const UiSystem& ui, UiBatch& batch) const {
    const Selectable* s = focused_.get();
    if (!s || !s->isInteractable() || !reachable(ui, *s)) return;
    Vec2 min, max;
    if (!screenRect(*s, min, max)) return;
    Vec2 uv = const_cast<UiSystem&>(ui).atlas().whiteUv();
    float w = ringWidth;
    auto quad = [&](Vec2 a, Vec2 b) {
        auto base = static_cast<std::uint32_t>(batch.vertices.size());
        batch.vertices.push_back({{a.x, a.y}, uv, ringColor});
        batch.vertices.push_back({{b.x, a.y}, uv, ringColor});
        batch.vertices.push_back({{b.x, b.y}, uv, ringColor});
        batch.vertices.push_back({{a.x, b.y}, uv, ringColor});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            batch.indices.push_back(base + i);
    };
    // The top and bottom bars take the corners and the side bars fit between them, so a
    // translucent colour is not blended twice. At width 5, a widget from x 100 to 200 gets a top
    // bar from 95 to 205.
    quad({min.x - w, max.y}, {max.x + w, max.y + w});  // top
    quad({min.x - w, min.y - w}, {max.x + w, min.y});  // bottom
    quad({min.x - w, min.y}, {min.x, max.y});          // left
    quad({max.x, min.y}, {max.x + w, max.y});          // right
}

}  // namespace zk
