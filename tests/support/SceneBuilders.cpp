/*
 * Scene documents are built here as plain Json values, from the inside out. The component and call
 * builders give the small pieces, and every object passes through object(), which merges the
 * caller's keys over the name; hidden(), with(), text() and settingsPanel() differ only in the
 * keys they hand it.
 */
#include "tests/support/SceneBuilders.h"

namespace zk::test::doc {

Json object(const std::string& name, Json extra) {
    Json o = {{"name", name}};
    // Extra keys are written last, so a "name" among them replaces the argument.
    for (auto& [k, v] : extra.items())
        o[k] = v;
    return o;
}

Json hidden(const std::string& name, Json extra) {
    // `extra` is a copy, so the caller's document stays as it was; an "active" already in it is
    // overwritten.
    extra["active"] = false;
    return object(name, extra);
}

Json with(const std::string& name, Json components, bool active) {
    Json o = object(name, {{"components", components}});
    if (!active) o["active"] = false;
    return o;
}

Json component(const std::string& type, Json fields) {
    return {{"type", type}, {"fields", fields}};
}

Json text(const std::string& name) {
    return object(name, {{"components", {component("Text")}}});
}

Json call(const std::string& target, const std::string& type, const std::string& operation,
          float time) {
    return {{"time", time},
            {"call", {{"target", target}, {"component", type}, {"operation", operation}}}};
}

Json settingsPanel(const std::string& manager, const std::string& type) {
    auto toggle = [&](const std::string& name, int quality) {
        Json f = {{"isOn", false}};
        // -1 leaves the toggle without a handler, as for "Arrow" and "Tilt".
        if (quality >= 0) {
            f["onValueChanged"] = {{"target", manager},
                                   {"component", type},
                                   {"operation", "GraphicFunc"},
                                   {"arg", quality}};
        }
        return object(name, {{"components", {component("Toggle", f)}}});
    };
    return hidden("Setting", {{"children",
                               {object("MusicOn"), object("MusicOff"), object("SoundOn"),
                                object("SoundOff"), toggle("Arrow", -1), toggle("Tilt", -1),
                                toggle("Low", 0), toggle("Medium", 2), toggle("High", 4)}}});
}

}  // namespace zk::test::doc
