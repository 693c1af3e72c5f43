#include "progress/QualityRule.h"

#include "progress/ProgressKeys.h"
#include "progress/ProgressStore.h"

namespace zk {

std::int32_t qualityForMemory(int megabytes) {
    if (megabytes <= 1500) return 0;
    if (megabytes <= 2500) return 2;
    return 4;
}

void detectQuality(int megabytes) {
    if (ProgressStore::ReadInt(keys::Memory) == 1) return;
    ProgressStore::WriteInt(keys::Quality, qualityForMemory(megabytes));
}

}  // namespace zk
