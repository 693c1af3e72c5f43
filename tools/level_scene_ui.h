#pragma once
// The panels of a 3D level (countdown, in-ride controls and read-outs, pause, settings,
// completion, failure, revive, double-coins offer, loading) as one canvas, and the manager's
// fields that point into it.
#include <string>

#include "tools/level_scene_json.h"

namespace zk::scenegen {

// Paths of the objects outside the canvas that the panels use.
struct UiLinks {
    std::string manager = "GameManager";
    std::string sound = "GameManager/Sound";
    std::string music = "GameManager/Music";
    // The stunt scene's restart and next have operations of their own.
    std::string restart = "ToRestart";
    std::string next = "ToNext";
    // The stunt levels' on-screen trick buttons.
    bool tricks = false;
};

J levelCanvas(const UiLinks& links);
// Adds the manager's panel, text, toggle and control fields (paths into the canvas).
void addUiFields(J& managerFields, const UiLinks& links);
// The Timer's read-out label.
J timerTextRef();

}  // namespace zk::scenegen
