#pragma once

namespace zk {

// Registers the bicycle's components; safe to call any number of times.
void registerBikeTypes();

}  // namespace zk
