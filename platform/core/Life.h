#pragma once
// Shared liveness flag of an object or component. Weak references hold it to learn that their
// target was destroyed; the target clears it when it is destroyed.
#include <memory>

namespace zk {

struct LifeToken {
    bool alive = true;
};
using Life = std::shared_ptr<LifeToken>;

inline Life makeLife() {
    return std::make_shared<LifeToken>();
}

}  // namespace zk
