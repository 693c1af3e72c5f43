#pragma once
// The size of the game's window in pixels (the drawable, so high-density screens count real
// pixels). The window sets it as it opens and resizes; headless runs keep 1280 x 720 unless a
// test or the command line sets another.
namespace zk {

class Screen {
  public:
    static int width();
    static int height();
    static float aspect() { return height() > 0 ? float(width()) / float(height()) : 1.0f; }
    static void setSize(int width, int height);
};

}  // namespace zk
