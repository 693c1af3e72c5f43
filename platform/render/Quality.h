#pragma once
// The ordered list of graphics quality levels and the current one, process-wide. The renderer
// reads the current level every frame, so a change applies from the next frame on.
//
//  index name      render scale shadows map size taps MSAA draw distance particle budget
//  0     VeryLow   0.5          off     -        -    off  150 m         64
//  1     Low       0.75         off     -        -    off  250 m         128
//  2     Medium    1.0          on      1024     1    off  400 m         256
//  3     High      1.0          on      2048     4    off  600 m         512
//  4     VeryHigh  1.0          on      2048     4    off  800 m         1024
//  5     Ultra     1.0          on      4096     4    8x   1500 m        2048
//
// A shadow tap is one filtered lookup of the shadow map (itself a blend of 2 x 2 texels); four
// taps half a texel apart soften the edges further.
// Render scale is the 3D frame's resolution relative to the window (the UI is always drawn at
// full resolution); the particle budget caps the live particles of each particle system.
#include <string>
#include <vector>

namespace zk {

struct QualityLevel {
    std::string name;
    float renderScale = 1;
    bool shadows = true;
    int shadowMapSize = 0;  // 0 when shadows are off
    int msaa = 0;           // samples; 0 = off
    float drawDistance = 0;
    int particleBudget = 0;
    int shadowTaps = 4;  // 1 or 4 lookups of the shadow map per pixel
};

class QualitySettings {
  public:
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int current();
    // Out-of-range indices are clamped, with a warning naming the value.
    static void setCurrent(int index);
    static const QualityLevel& currentLevel() {
        return levels()[static_cast<std::size_t>(current())];
    }
};

}  // namespace zk
