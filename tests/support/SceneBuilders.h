#pragma once
// Pieces of scene documents built in code, as the level and menu tests write their small
// scenes: objects, components, timed calls and the settings panel both managers drive.
#include <string>

#include "platform/core/Codec.h"

namespace zk::test::doc {

// An object named `name` with any further keys of the scene format ("position", "active",
// "components", "children"...).
Json object(const std::string& name, Json extra = Json::object());
// The same object, authored hidden.
Json hidden(const std::string& name, Json extra = Json::object());
// An object carrying `components`.
Json with(const std::string& name, Json components, bool active = true);
Json component(const std::string& type, Json fields = Json::object());
// An object with an empty Text.
Json text(const std::string& name);
// One entry of a TimedCalls list: at `time` seconds, `operation` of the `type` component on the
// object at `target`.
Json call(const std::string& target, const std::string& type, const std::string& operation,
          float time);
// The settings panel "Setting", hidden: the music and sound marks, the control scheme's
// toggles "Arrow" and "Tilt", and the quality toggles "Low", "Medium" and "High", which call
// `type`'s GraphicFunc on the object at `manager` with 0, 2 and 4.
Json settingsPanel(const std::string& manager, const std::string& type);

}  // namespace zk::test::doc
