#pragma once
// Every change of scene runs through one loading routine: it starts the background load and
// fills a bar with its progress each frame until the new scene replaces the current one, which
// ends the routine with its owner. The managers' `LoadingScene` operations hand it their own
// `fillbar`; the caller shows its loading panel first where it has one.
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace zk {

class Engine;
class Image;

// Loads in `engine`, the caller's. A bar left unset is a scene error in the routine (logged;
// the load goes on).
Routine loadingRoutine(Engine& engine, std::string sceneName, Ref<Image> fillbar);

}  // namespace zk
