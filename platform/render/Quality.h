#pragma once
// The ordered list of graphics quality levels, and each engine's level in force (a service of
// the engine). The renderer reads it every frame, so a change applies from the next frame on.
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
    // Textures blend their two nearest mipmap levels (trilinear), or take the nearer one alone.
    bool blendMipmaps = true;
};

class Engine;

// Who asks for a quality level.
enum class QualitySource {
    Run,     // this run's own choice: the command line, a bench, a tool
    Player,  // a settings panel, or the device's API on the player's behalf
    Stored,  // the level stored for the device (the menu's start, the app's first guess)
};

class QualitySettings {
  public:
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();

    // An engine's quality, made on first use at Medium (2).
    static QualitySettings& of(Engine& engine);
    int index() const { return index_; }
    const QualityLevel& level() const { return levels()[static_cast<std::size_t>(index_)]; }
    // The one writer of the level in force; every caller asks here. A run's own choice holds
    // for the run: a stored level asked for later (the menu putting the device's level in
    // force as it starts) does not replace it, while the player's choice does. Out-of-range
    // indices are clamped, with a warning naming the value.
    void request(int index, QualitySource source);

    // The running engine's.
    static int current();
    static const QualityLevel& currentLevel();
    // The run's own choice for the running engine: request(index, QualitySource::Run).
    static void setCurrent(int index);

  private:
    int index_ = 2;
    bool runChose_ = false;
};

}  // namespace zk
