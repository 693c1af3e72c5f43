/*
 * Small builders that nest: rt() makes the rectangle, widget() wraps it in a named object, and
 * image(), label(), button(), panel() and card() add components and children to that. Each returns
 * a JSON object which the caller may extend and then attach to its parent. widget() puts the
 * rectangle first in the component list, and fillBar() relies on that order.
 */
#pragma once
// Widgets in the game's one look, as scene JSON: dark slate cards with an orange stripe, white
// text, orange for the main action. The generated menu and splash scenes are built from these.
#include <string>

#include "tools/level_scene_json.h"

namespace zk::scenegen::ui {

// In the eight-digit colours the last two digits are the opacity: f2 is 242 of 255, about 95
// percent, and b0 about 69.
inline const char* kCard = "#141a26f2";
inline const char* kDim = "#05070bb0";
inline const char* kAccent = "#ff8a1f";
inline const char* kGreen = "#34b768";
inline const char* kBlue = "#2f86d6";
inline const char* kSlate = "#2a3346";
inline const char* kGold = "#ffc83a";
inline const char* kSoft = "#c9d2e2";

// The numbers are written into the JSON as they are: row times 3 plus column, so MiddleRight is 1
// * 3 + 2 = 5.
enum Align { UpperLeft = 0, UpperCenter = 1, MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5 };

// Where the two anchors differ, the size is added to the span between them, so a negative size
// shrinks the widget: -60 in a card 1000 wide gives 940.
inline J rt(Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size) {
    return comp("RectTransform", {{"anchorMin", v2(amin.x, amin.y)},
                                  {"anchorMax", v2(amax.x, amax.y)},
                                  {"pivot", v2(pivot.x, pivot.y)},
                                  {"anchoredPosition", v2(pos.x, pos.y)},
                                  {"sizeDelta", v2(size.x, size.y)}});
}
// Pinned to a point of the parent (anchor = pivot) with a fixed size.
inline J at(Vec2 anchor, Vec2 pos, Vec2 size) {
    // Offsets run from the matching corner: anchor {1, 1} with {-40, -40} sets the top right
    // corner 40 in from both edges.
    return rt(anchor, anchor, anchor, pos, size);
}
inline J fill(Vec2 inset = {0, 0}) {
    // Doubled because the inset applies on both sides: 4 becomes -8.
    return rt({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset.x, -2 * inset.y});
}
inline J widget(const std::string& name, J rect, bool active = true) {
    J o = node(name, active);
    add(o, std::move(rect));
    return o;
}
inline J image(const std::string& name, J rect, const std::string& color, bool active = true) {
    J o = widget(name, std::move(rect), active);
    add(o, comp("Image", {{"color", color}}));
    return o;
}
inline J label(const std::string& name, J rect, const std::string& text, int size,
               const std::string& color = "#ffffff", int align = MiddleCenter, bool bold = true) {
    J o = widget(name, std::move(rect));
    add(o, comp("Text", {{"text", text},
                         {"font", bold ? "DejaVuSans-Bold" : "DejaVuSans"},
                         {"fontSize", size},
                         {"color", color},
                         {"alignment", align},
                         {"wrap", false}}));
    return o;
}
inline J button(const std::string& name, J rect, const std::string& color, const std::string& text,
                int size, J fields = J::object(), bool active = true) {
    J o = image(name, std::move(rect), color, active);
    // The fields become the Button's own; the default is an empty object, not null, for a button
    // without any.
    add(o, comp("Button", std::move(fields)));
    child(o, label("Label", fill(), text, size));
    return o;
}
// A full-screen panel, dimming what lies under it unless `dim` is empty.
inline J panel(const std::string& name, bool active, const std::string& dim = kDim) {
    J o = widget(name, fill(), active);
    if (!dim.empty()) add(o, comp("Image", {{"color", dim}}));
    return o;
}
inline J card(const std::string& name, J rect, const std::string& title, int titleSize = 64) {
    J o = image(name, std::move(rect), kCard);
    child(o, image("Stripe", rt({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 12}), kAccent));
    // The title ends 40 + 90 = 130 below the card's top, so the content has to start lower.
    child(o, label("Title", rt({0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-60, 90}), title, titleSize));
    return o;
}
// The path must be the full scene path of this same toggle, since the check mark's reference and
// the change event are built from it. A change goes to the ToggleRelay on the same object, which
// holds the whenOn action.
inline J toggle(const std::string& name, const std::string& path, J rect, const std::string& text,
                const std::string& group, J whenOn, bool on) {
    J o = image(name, std::move(rect), kSlate);
    add(o, comp("Toggle", {{"isOn", on},
                           {"group", group},
                           {"graphic", ref(path + "/Check", "Image")},
                           {"onValueChanged", op(path, "ToggleRelay", "Changed")}}));
    add(o, comp("ToggleRelay", {{"whenOn", std::move(whenOn)}}));
    child(o, image("Check", rt({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 10}), kAccent));
    child(o, label("Label", fill(), text, 40));
    return o;
}
// A horizontal bar whose child "Fill" is the fill image.
inline J fillBar(const std::string& name, J rect, float amount = 0) {
    J bar = image(name, std::move(rect), kSlate);
    J f = image("Fill", fill({4, 4}), kAccent);
    // Index 1 is the Image, because widget() adds the RectTransform at 0 and image() adds the
    // Image next; another component put between them would receive these fields instead.
    f["components"][1]["fields"]["fillMethod"] = 1;
    f["components"][1]["fields"]["fillAmount"] = amount;
    child(bar, f);
    return bar;
}

}  // namespace zk::scenegen::ui
