#pragma once
// The UI service: lays every canvas out for the screen, hands pointers to the widgets under
// them, and builds the frame's draw list. It runs in two places of the frame:
//   pollInput (after the input system): layout, then pointer events, so a held on-screen
//     control has set its virtual axis before the frame's updates read it, then the keyboard
//     and gamepad focus (UiFocus);
//     (when nothing was added, destroyed, shown, hidden, enabled, disabled or re-parented
//     since the last layout and the screen kept its size, the last frame's layout stands);
//   render: layout again (objects may have moved), rebuild every graphic's mesh, batch them
//     and hand the list to the submit callback (the renderer draws it over the 3D frame);
//     with no callback (no GPU) no mesh is built.
// Everything works headless: no GL is touched here.
//
// Set-up in the app:
//   auto& ui = UiSystem::install(engine);          // after the input system
//   ui.setScreenSize(width, height);                // and on every resize
//   ui.setSubmit([&](const UiDrawList& l) { renderer.submitUi(l); });  // before the renderer
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiNotice.h"
#include "platform/ui/UiTextures.h"

namespace zk {

class Canvas;
class Font;
class RectTransform;
class Slider;
class Selectable;

class UiSystem : public EngineSystem {
  public:
    explicit UiSystem(const std::filesystem::path& assetsDir);
    ~UiSystem() override;

    static UiSystem& install(Engine& engine);
    // The engine's UI system, installed on first use (call outside system hooks then).
    static UiSystem& of(Engine& engine);

    // Window size in pixels (not the render-scaled buffer).
    void setScreenSize(int width, int height);
    Vec2 screenSize() const { return screen_; }
    void setSubmit(std::function<void(const UiDrawList&)> submit) { submit_ = std::move(submit); }
    // Off: pointer events are not read from Input (tests feed processPointers themselves).
    void setReadsInput(bool reads) { readsInput_ = reads; }

    void pollInput() override;
    void render(double interpolation) override;

    // What a widget was told by a player: clicked (a pointer's, a focused button's Enter, a
    // script's), pressed by its first pointer, let go by its last one.
    enum class WidgetEvent { Click, Press, Release };
    // Told of each before the widget acts on it: a run's recording keeps them to do again on its
    // replay.
    void setClickListener(std::function<void(Selectable&, WidgetEvent)> listener) {
        clickListener_ = std::move(listener);
    }
    void noteEvent(Selectable& widget, WidgetEvent event) {
        if (clickListener_) clickListener_(widget, event);
    }

    // --- The steps, for tests and tools ---
    void layout();
    void processPointers(const std::vector<Pointer>& pointers);
    const UiDrawList& buildDrawList();
    const UiDrawList& drawList() const { return drawList_; }
    // The topmost graphic that takes pointers at a pixel (from the last layout).
    Graphic* hitTest(Vec2 pixel) const;
    // The widget a pointer at `pixel` would act on.
    Selectable* selectableAt(Vec2 pixel) const;
    // Where the object's rectangle lies in the window, in pixels from the top left (as a browser
    // or a touch screen places a finger), from the last layout; nullopt without a RectTransform.
    std::optional<UiRect> windowRect(const SceneObject& object) const;
    // Graphics in drawing order (from the last layout).
    const std::vector<Graphic*>& drawOrder() const { return order_; }
    // Widgets that take pointers, in drawing order (from the last layout).
    const std::vector<Selectable*>& selectables() const { return selectables_; }
    // The keyboard and gamepad focus.
    UiFocus& focus() { return focus_; }
    // A short notice over the game for a few seconds (UiNotice.h); what shows now.
    void showNotice(const std::string& text);
    const std::string& noticeText() const { return notice_.text(); }

    UiAtlas& atlas() { return atlas_; }
    UiTextures& textures() { return textures_; }
    // A font by asset id ("DejaVuSans"); nullptr (and one warning) when missing.
    Font* font(std::string_view id);

    // Used by Canvas.
    void addCanvas(Canvas* canvas);
    void removeCanvas(Canvas* canvas);

  private:
    // The full layout walks the canvases' trees and writes down its steps: one per node (its
    // rectangle from its parent's) and one per slider (its visuals), in walk order. While the
    // scene keeps its make-up (and the same canvases lead), a layout runs those steps again
    // and finds the same graphics and widgets without walking or asking any component's class.
    struct LayoutStep {
        SceneObject* node = nullptr;    // nullptr: a slider's step
        RectTransform* rect = nullptr;  // nullptr: the node keeps its parent's, offset by its place
        Slider* slider = nullptr;
        Canvas* canvas = nullptr;  // a canvas's own step
        int parent = -1;
    };
    // Appends a rebuilt graphic's mesh (in scratch_) to the draw list, in a new batch when its
    // image differs from the current one's.
    void addGraphic(Graphic& g, std::size_t& used, UiBatch*& batch, UiBuildContext& context);
    void layoutNode(SceneObject& node, int step);
    int addStep(const LayoutStep& step);
    void placeCanvas(Canvas& canvas, int step);
    void placeNode(int step);
    void replayLayout();
    // Whether the last layout still holds the scene's make-up and the screen's size.
    bool layoutCurrent() const;
    // What the layout asks of a component: a bit set of the kinds below, found once per class.
    enum : unsigned char { kSliderKind = 1, kGraphicKind = 2, kSelectableKind = 4 };
    unsigned char kindOf(Component& c);

    Engine* engine_ = nullptr;
    bool laidOut_ = false;
    std::uint64_t laidOutGeneration_ = 0;
    Vec2 laidOutScreen_;
    std::unordered_map<const std::type_info*, unsigned char> kinds_;
    std::vector<Canvas*> rootsScratch_;  // a layout's shown top-level canvases, being sorted
    std::vector<LayoutStep> steps_;
    std::vector<UiRect> stepRects_;
    std::vector<float> stepScales_;
    std::vector<int> orderStep_;  // the step of each graphic's node, by drawing order
    bool contains(const Graphic& g, Vec2 pixel) const;

    std::filesystem::path fontsDir_;
    Vec2 screen_{1280, 720};
    std::function<void(const UiDrawList&)> submit_;
    std::function<void(Selectable&, WidgetEvent)> clickListener_;
    bool readsInput_ = true;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> layoutRoots_;  // the last full walk's top-level canvases, in drawing order
    bool canvasAdded_ = false;          // since the last layout
    std::vector<Graphic*> order_;
    std::vector<float> orderScale_;
    std::vector<Selectable*> selectables_;
    std::map<int, Ref<Selectable>> held_;
    UiAtlas atlas_;
    UiTextures textures_;
    UiFocus focus_;
    UiNotice notice_;
    std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts_;
    UiDrawList drawList_;
    UiMesh scratch_;
};

}  // namespace zk
