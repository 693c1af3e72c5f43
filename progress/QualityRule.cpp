/*
 * Chooses a quality level from the memory size and passes the stored level to the engine; the
 * store is the only link, so detection must run before application.
 */
#include "progress/QualityRule.h"

#include "platform/core/Engine.h"
#include "platform/render/Quality.h"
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

void applyStoredQuality() {
    int stored = ProgressStore::ReadInt(keys::Quality);
    // A key never written reads 0 and so requests level 0; a stored 1 or 3 requests nothing.
    if (stored == 0 || stored == 2 || stored == 4)
        QualitySettings::of(Engine::current()).request(stored, QualitySource::Stored);
}

void startQuality(int megabytes) {
    detectQuality(megabytes);
    applyStoredQuality();
}

}  // namespace zk
