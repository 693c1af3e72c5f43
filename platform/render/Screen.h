#pragma once
// The size of the game's screen in pixels (the drawable, so high-density screens count real
// pixels), one for each engine (a service of the engine). The window reports it as it opens
// and resizes; headless runs keep 1280 x 720 unless a test or the command line sets another.
namespace zk {

class Engine;

struct ScreenSize {
    int width = 1280;
    int height = 720;
    // Each side is at least 1 pixel.
    void set(int newWidth, int newHeight);
    float aspect() const { return height > 0 ? float(width) / float(height) : 1.0f; }
};

class Screen {
  public:
    static ScreenSize& of(Engine& engine);
    // The running engine's.
    static int width();
    static int height();
    static float aspect();
    static void setSize(int width, int height);
};

}  // namespace zk
