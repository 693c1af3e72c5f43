#pragma once
// Boots the game from its options and runs it: headless or in a window, with or without a
// script. Returns the process exit code (0 fine, 1 a failed run or expectation, 2 bad usage).
#include <iosfwd>

#include "app/CommandLine.h"

namespace zk {

class Engine;

int runApp(const AppOptions& options, std::ostream& out, std::ostream& err);

// The scene the game opens when none is asked for: the richest that exists in the engine's
// assets.
std::string startScene(const Engine& engine);

}  // namespace zk
