/*
 * Flattens the canvas tree into lists and serves both input and drawing from them. A layout pass
 * places nodes from each top canvas downwards and records the graphics in draw order, the
 * selectables and the placing steps; while the structure and the canvas order stay the same, later
 * passes only replay those steps. pollInput() refreshes a stale layout, searches the draw order
 * backwards for what each pointer touches, then runs the key focus. render() lays out again,
 * rebuilds the graphics in order and merges neighbours with the same image into one batch.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLayout.h"

namespace zk {

UiSystem::UiSystem(const std::filesystem::path& assetsDir)
    : fontsDir_(assetsDir / "fonts"), textures_(assetsDir / "textures") {}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::install(Engine& engine) {
    // A second call finds the registered service, so an engine gets one UI system however often
    // install() or of() is called.
    if (auto* existing = engine.service<UiSystem>()) return *existing;
    auto system = std::make_shared<UiSystem>(engine.assetsDir());
    system->engine_ = &engine;
    engine.setService<UiSystem>(system);
    engine.addSystem(system);
    return *system;
}

UiSystem& UiSystem::of(Engine& engine) {
    return install(engine);
}

void UiSystem::setScreenSize(int width, int height) {
    // At least one pixel each way, which keeps a minimised window's zero size out of the canvas
    // scaling.
    screen_ = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

Font* UiSystem::font(std::string_view id) {
    if (auto it = fonts_.find(id); it != fonts_.end()) return it->second.get();
    std::unique_ptr<Font> f;
    try {
        f = std::make_unique<Font>(fontsDir_ / (std::string(id) + ".ttf"));
    } catch (const std::exception& e) {
        Log::warning(std::string("ui: no font '") + std::string(id) + "' (" + e.what() + ")");
    }
    Font* raw = f.get();
    // A failed load is stored as null too, so a missing font is tried and logged once, and later
    // calls return null straight from the map.
    fonts_.emplace(std::string(id), std::move(f));
    return raw;
}

void UiSystem::addCanvas(Canvas* canvas) {
    // Adding a canvas twice has no effect, so it cannot be laid out and drawn double. The flag
    // makes the next pollInput() lay out even when input is not read.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) {
        canvases_.push_back(canvas);
        canvasAdded_ = true;
    }
}

void UiSystem::removeCanvas(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

bool UiSystem::layoutCurrent() const {
    return laidOut_ && engine_ && engine_->structureGeneration() == laidOutGeneration_ &&
           screen_ == laidOutScreen_;
}

// The casts run once per concrete type; after that the type's bits come from the map. layoutNode()
// relies on them for its static_casts, so a bit may be set only where the dynamic_cast succeeded.
unsigned char UiSystem::kindOf(Component& c) {
    const std::type_info* type = &typeid(c);
    auto it = kinds_.find(type);
    if (it != kinds_.end()) return it->second;
    unsigned char kind = 0;
    if (dynamic_cast<Slider*>(&c)) kind |= kSliderKind;
    if (dynamic_cast<Graphic*>(&c)) kind |= kGraphicKind;
    if (dynamic_cast<Selectable*>(&c)) kind |= kSelectableKind;
    kinds_.emplace(type, kind);
    return kind;
}

void UiSystem::layout() {
    // Kept between layouts: showing or hiding a widget lays the UI out again, and that makes
    // nothing on the heap.
    std::vector<Canvas*>& roots = rootsScratch_;
    roots.clear();
    for (Canvas* c : canvases_) {
        if (!c->activeAndEnabled()) continue;
        SceneObject* p = c->object().parent();
        // A canvas inside another is laid out as a plain node of the outer one.
        if (p && p->getComponentInParent<Canvas>()) continue;
        // By sort order, canvases of the same order as they were added (a stable insertion
        // sort: a few canvases, and no scratch buffer as std::stable_sort takes).
        auto at = std::upper_bound(
            roots.begin(), roots.end(), c,
            [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
        // upper_bound inserts after equals: canvases A, B, C added with orders 0, 5, 0 end up as
        // A, C, B.
        roots.insert(at, c);
    }
    std::uint64_t generation = engine_ ? engine_->structureGeneration() : 0;
    // The roots are compared as well as the generation, so a changed sortOrder alone forces a full
    // pass. A changed screen size does not, because the replay computes every rectangle anew.
    bool again = laidOut_ && engine_ && generation == laidOutGeneration_ && roots == layoutRoots_;
    canvasAdded_ = false;
    laidOut_ = true;
    laidOutGeneration_ = generation;
    laidOutScreen_ = screen_;
    if (again) {
        replayLayout();
        return;
    }
    order_.clear();
    orderScale_.clear();
    orderStep_.clear();
    selectables_.clear();
    steps_.clear();
    stepRects_.clear();
    stepScales_.clear();
    layoutRoots_ = roots;
    for (Canvas* c : roots) {
        int step = addStep({&c->object(), nullptr, nullptr, c, -1});
        placeCanvas(*c, step);
        layoutNode(c->object(), step);
    }
}

// The three vectors grow together and share the returned index. A parent is added before its
// children, so a forward pass finds the parent's rectangle already placed.
int UiSystem::addStep(const LayoutStep& step) {
    steps_.push_back(step);
    stepRects_.emplace_back();
    stepScales_.push_back(1);
    return static_cast<int>(steps_.size()) - 1;
}

void UiSystem::placeCanvas(Canvas& c, int step) {
    float s = c.scaleFactor(screen_);
    SceneObject& o = c.object();
    o.setLocalRotation(Quat::identity());
    o.setLocalScale({s, s, 1});
    o.setPosition({screen_.x / 2, screen_.y / 2, 0});
    float w = screen_.x / s, h = screen_.y / s;
    // The rectangle is in canvas units around the centre. A 1920 x 1080 screen at scale 1.5 gives
    // 1280 x 720 from (-640, -360), and -640 * 1.5 + 960 lands on pixel 0.
    c.rect_ = {-w / 2, -h / 2, w, h};
    c.lastScale_ = s;
    stepRects_[static_cast<std::size_t>(step)] = c.rect_;
    stepScales_[static_cast<std::size_t>(step)] = s;
}

void UiSystem::placeNode(int step) {
    const LayoutStep& st = steps_[static_cast<std::size_t>(step)];
    const auto parent = static_cast<std::size_t>(st.parent);
    UiRect rect = stepRects_[parent];
    if (st.rect) {
        st.rect->layout(rect);
        rect = st.rect->rect();
    } else {
        Vec3 p = st.node->localPosition();
        // A node without a RectTransform passes its parent's rectangle on, shifted into its own
        // space: a left edge of -640 seen from a node at x 100 is -740.
        rect = {rect.x - p.x, rect.y - p.y, rect.width, rect.height};
    }
    stepRects_[static_cast<std::size_t>(step)] = rect;
    // Scales multiply down the tree, so a node scaled 0.5 under a canvas at 1.5 gets 0.75. abs()
    // keeps the value positive for a mirrored node.
    stepScales_[static_cast<std::size_t>(step)] =
        stepScales_[parent] * std::abs(st.node->localScale().y);
}

void UiSystem::replayLayout() {
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const LayoutStep& st = steps_[i];
        // Sliders are replayed at their recorded place, before their child nodes' steps, so the
        // children are placed after updateVisuals() as in the full pass.
        if (st.slider) {
            st.slider->updateVisuals();
        } else if (st.canvas) {
            placeCanvas(*st.canvas, static_cast<int>(i));
        } else {
            placeNode(static_cast<int>(i));
        }
    }
    // Graphics keep their own copy of the scale, so it has to follow a canvas scale that the
    // replay changed.
    for (std::size_t k = 0; k < order_.size(); ++k)
        orderScale_[k] = stepScales_[static_cast<std::size_t>(orderStep_[k])];
}

// A node's own graphics are recorded before its children's, so children draw over their parent and
// are hit first. The step is passed as an index, since the recursion grows the vectors and would
// leave references into them dangling.
void UiSystem::layoutNode(SceneObject& node, int step) {
    for (const auto& comp : node.components()) {
        Component* c = comp.get();
        if (c->destroyed() || !c->enabled()) continue;
        unsigned char kind = kindOf(*c);
        if (!kind) continue;
        if (kind & kSliderKind) {
            auto* slider = static_cast<Slider*>(c);
            addStep({nullptr, nullptr, slider, nullptr, -1});
            slider->updateVisuals();
        }
        if (kind & kGraphicKind) {
            order_.push_back(static_cast<Graphic*>(c));
            orderScale_.push_back(stepScales_[static_cast<std::size_t>(step)]);
            orderStep_.push_back(step);
        } else if (kind & kSelectableKind) {
            selectables_.push_back(static_cast<Selectable*>(c));
        }
    }
    for (SceneObject* child : node.children()) {
        // Skipping an inactive child leaves out its whole subtree, for drawing and for input
        // alike.
        if (!child->activeInHierarchy()) continue;
        RectTransform* rt = child->getComponent<RectTransform>();
        if (rt && !rt->enabled()) rt = nullptr;
        int childStep = addStep({child, rt, nullptr, nullptr, step});
        placeNode(childStep);
        layoutNode(*child, childStep);
    }
}

bool UiSystem::contains(const Graphic& g, Vec2 pixel) const {
    // Testing in the graphic's own space makes turned and scaled graphics work with a plain
    // rectangle check; the edges count as inside.
    Vec3 local = g.object().inverseTransformPoint({pixel.x, pixel.y, 0});
    UiRect r = g.rect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y &&
           local.y <= r.y + r.height;
}

std::optional<UiRect> UiSystem::windowRect(const SceneObject& object) const {
    const auto* rt = object.getComponent<RectTransform>();
    if (!rt) return std::nullopt;
    const UiRect r = rt->rect();
    const Vec3 a = object.transformPoint({r.x, r.y, 0});
    const Vec3 b = object.transformPoint({r.x + r.width, r.y + r.height, 0});
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    // Screen pixels grow upwards while the returned rectangle is measured from the top: with a
    // height of 1080, a top edge at 1000 gives y = 80.
    return UiRect{left, screen_.y - top, right - left, top - bottom};
}

Graphic* UiSystem::hitTest(Vec2 pixel) const {
    // Backwards through the draw order, so the graphic drawn last wins. Activity is checked again
    // because a widget may have been hidden since the layout.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !g->activeAndEnabled()) continue;
        if (contains(*g, pixel)) return g;
    }
    return nullptr;
}

Selectable* UiSystem::selectableAt(Vec2 pixel) const {
    Graphic* g = hitTest(pixel);
    // The nearest Selectable at or above the hit graphic wins, so a label inside a button presses
    // the button. A hit with no Selectable above it returns null and does not look further down,
    // which is how a backdrop shields what it covers.
    for (SceneObject* o = g ? &g->object() : nullptr; o; o = o->parent()) {
        if (auto* s = o->getComponent<Selectable>()) return s;
        if (o->getComponent<Canvas>() && !o->parent()) break;
    }
    return nullptr;
}

void UiSystem::processPointers(const std::vector<Pointer>& pointers) {
    for (const Pointer& p : pointers) {
        if (p.pressedThisFrame) focus_.clear();  // a pointer in use hides the key focus
        if (p.pressedThisFrame && !held_.count(p.id)) {
            Selectable* s = selectableAt(p.position);
            if (s && s->isInteractable()) {
                // The widget owns the pointer from here until release, so drags keep reaching it
                // even outside its rectangle. A press that lands on nothing interactable is not
                // recorded, and its drags and release are ignored.
                held_[p.id] = s;
                s->pointerDown(p.id, p.position);
            }
        } else if (p.down) {
            if (auto it = held_.find(p.id); it != held_.end()) {
                if (Selectable* s = it->second.get()) s->pointerDrag(p.id, p.position);
            }
        }
        // Not an else branch: a press and release within one frame must deliver both pointerDown
        // and pointerUp. The last argument tells the widget whether the pointer is still over it.
        if (p.releasedThisFrame) {
            if (auto it = held_.find(p.id); it != held_.end()) {
                if (Selectable* s = it->second.get()) {
                    s->pointerUp(p.id, p.position, selectableAt(p.position) == s);
                }
                held_.erase(it);
            }
        }
    }
    // Pointers that vanished (focus lost, input reset) let go without a click.
    for (auto it = held_.begin(); it != held_.end();) {
        bool present = std::any_of(pointers.begin(), pointers.end(),
                                   [&](const Pointer& p) { return p.id == it->first; });
        if (present) {
            ++it;
            continue;
        }
        if (Selectable* s = it->second.get()) s->pointerUp(it->first, {}, false);
        it = held_.erase(it);
    }
}

void UiSystem::showNotice(const std::string& text) {
    float width = 0;
    if (Font* f = font(UiNotice::kFont)) {
        TextStyle style;
        style.size = float(UiNotice::kFontSize);
        style.wrap = false;
        // The huge box leaves the line unconstrained, so its natural width is measured. Without
        // the font the width stays 0 and the plate shrinks to its 60 units of margin.
        TextLayout laid = layoutText(*f, decodeUtf8(text), style, {0, 0, 1e6f, 1e6f});
        for (const TextLine& line : laid.lines)
            width = std::max(width, line.width);
    }
    notice_.show(engine(), text, width);
}

void UiSystem::pollInput() {
    // Counted down before the input check, so a notice expires even when this system reads no
    // input.
    notice_.update(engine().frameTime().unscaledDelta);
    // A canvas that came with a scene is laid out before the scene's objects start, so code
    // that places a widget where another one is (a layout marker) sees laid-out places.
    if (canvasAdded_) layout();
    if (!readsInput_) return;
    const auto& pointers = Input::of(engine()).pointers();
    if (!layoutCurrent()) layout();
    // Runs with no pointers too while something is held, or a vanished pointer would never let go
    // of its widget.
    if (!pointers.empty() || !held_.empty()) processPointers(pointers);
    focus_.update(*this, Input::of(engine()));
}

const UiDrawList& UiSystem::buildDrawList() {
    // Tints are updated before any graphic is rebuilt, so this frame's meshes can pick them up.
    for (Selectable* s : selectables_) {
        if (s->life()->alive) s->updateTint();
    }
    std::size_t used = 0;
    UiBatch* batch = nullptr;
    // The focus ring is drawn with its widget's canvas, before any canvas drawn later (an
    // ad's), so that nothing of the game draws over an ad.
    const Selectable* focused = focus_.focused();
    const SceneObject* ringCanvas = focused ? UiFocus::rootCanvasOf(focused->object()) : nullptr;
    // One past the end means no ring; otherwise the loop leaves the index of the last graphic on
    // the focused widget's canvas.
    std::size_t ringAfter = order_.size();
    for (std::size_t i = 0; ringCanvas && i < order_.size(); ++i) {
        if (UiFocus::rootCanvasOf(order_[i]->object()) == ringCanvas) ringAfter = i;
    }
    auto addRing = [&] {
        if (used == drawList_.batches.size()) drawList_.batches.emplace_back();
        UiBatch& ring = drawList_.batches[used++];
        ring.image = &atlas_.image();
        ring.vertices.clear();
        ring.indices.clear();
        ring.clip.reset();
        focus_.drawRing(*this, ring);
        batch = nullptr;  // the ring's batch holds the ring alone
    };
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Graphic* g = order_[i];
        UiBuildContext context{*this, orderScale_[i]};
        bool built = g->engine().guard(g, "ui rebuild", [&] { g->rebuild(scratch_, context); });
        // A graphic whose rebuild did not complete is left out for this frame and the rest still
        // draw.
        if (built && !scratch_.vertices.empty()) addGraphic(*g, used, batch, context);
        if (i == ringAfter) addRing();
    }
    // Batches are refilled in place during the walk to reuse their memory, so any left over from a
    // busier frame are cut off here.
    drawList_.batches.resize(used);
    return drawList_;
}

void UiSystem::addGraphic(Graphic& g, std::size_t& used, UiBatch*& batch, UiBuildContext& context) {
    {
        const UiImage* image = g.image(context);
        // Only neighbours in draw order are merged, because reordering would change what covers
        // what: images A, B, A make three batches. The pointer is taken after emplace_back, which
        // may move the batches.
        if (!batch || batch->image != image) {
            if (used == drawList_.batches.size()) drawList_.batches.emplace_back();
            batch = &drawList_.batches[used++];
            batch->image = image;
            batch->vertices.clear();
            batch->indices.clear();
            batch->clip.reset();
        }
        Mat4 toScreen = g.object().localToWorld();
        // Indices count from the graphic's own first vertex, so they are shifted: with 8 vertices
        // already in the batch, index 2 becomes 10.
        auto base = static_cast<std::uint32_t>(batch->vertices.size());
        for (const UiVertex& v : scratch_.vertices) {
            Vec3 p = toScreen.transformPoint({v.position.x, v.position.y, 0});
            batch->vertices.push_back({{p.x, p.y}, v.uv, v.color});
        }
        for (std::uint32_t index : scratch_.indices)
            batch->indices.push_back(base + index);
    }
}

void UiSystem::render(double) {
    // Laid out every frame, since widgets can move without a structure change; such a pass is
    // normally just the replay.
    layout();
    if (submit_) {
        buildDrawList();
        submit_(drawList_);
        return;
    }
    // Nobody draws the meshes; the widgets' looks still follow their state.
    for (Selectable* s : selectables_) {
        if (s->life()->alive) s->updateTint();
    }
}

}  // namespace zk
