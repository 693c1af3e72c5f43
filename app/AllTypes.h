#pragma once
// Every component type the game's scene files may name. The app, the scene checker, the
// benchmarks and the tests call this once before they read a scene.

namespace zk {

// Safe to call any number of times.
void registerAllTypes();

}  // namespace zk
