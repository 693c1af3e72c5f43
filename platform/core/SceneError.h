#pragma once
// A fault in scene data or in how the game uses it: an unset or destroyed reference, an index
// out of range, a bad field in a scene file. Thrown, caught by the engine's guards and logged
// with its context; it never takes the game down.
#include <stdexcept>
#include <string>

namespace zk {

class SceneError : public std::runtime_error {
  public:
    explicit SceneError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace zk
