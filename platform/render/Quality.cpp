#include "platform/render/Quality.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace zk {

const std::vector<QualityLevel>& QualitySettings::levels() {
    // Up to VeryHigh the process stays within 150 MB (window, driver, targets and a level), so
    // only Ultra multisamples: under software GL two samples at 1280x720 cost about 25 MB.
    // Medium filters its shadows with one lookup rather than four: at full resolution the
    // three lookups more are about a seventh of a software-GL frame there.
    // Up to Medium a texture is read from the one mipmap level nearest a pixel's size, not
    // blended between two: half the texels a pixel, about a fourteenth of the software-GL
    // frame at Medium, with the ground's soft textures looking the same.
    static const std::vector<QualityLevel> table = {
        {"VeryLow", 0.5f, false, 0, 0, 150, 64, 1, false},
        {"Low", 0.75f, false, 0, 0, 250, 128, 1, false},
        {"Medium", 1.0f, true, 1024, 0, 400, 256, 1, false},
        {"High", 1.0f, true, 2048, 0, 600, 512, 4},
        {"VeryHigh", 1.0f, true, 2048, 0, 800, 1024, 4},
        {"Ultra", 1.0f, true, 4096, 8, 1500, 2048, 4},
    };
    return table;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const auto& l : levels())
        out.push_back(l.name);
    return out;
}

QualitySettings& QualitySettings::of(Engine& engine) {
    return engine.ensureService<QualitySettings>();
}

void QualitySettings::request(int index, QualitySource source) {
    if (source == QualitySource::Stored && runChose_) return;
    int last = static_cast<int>(levels().size()) - 1;
    int clamped = std::clamp(index, 0, last);
    if (clamped != index) {
        Log::warning("quality level " + std::to_string(index) + " is outside 0.." +
                     std::to_string(last) + "; using " + std::to_string(clamped));
    }
    index_ = clamped;
    runChose_ = source == QualitySource::Run;
}

int QualitySettings::current() {
    return of(Engine::current()).index();
}

const QualityLevel& QualitySettings::currentLevel() {
    return of(Engine::current()).level();
}

void QualitySettings::setCurrent(int index) {
    of(Engine::current()).request(index, QualitySource::Run);
}

}  // namespace zk
