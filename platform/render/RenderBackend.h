#pragma once
// What draws a FrameScene. The null backend draws nothing (headless runs and tests); the GL
// backend draws into the window's context.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/FrameScene.h"
#include "platform/render/UiDrawList.h"

namespace zk {

class Window;

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual void draw(const FrameScene& frame, const UiDrawList& ui) = 0;
    // The last drawn frame with its UI, rows top first, RGBA. False when nothing can be read.
    virtual bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
        (void)width, (void)height, (void)rgba;
        return false;
    }
    virtual std::string_view name() const = 0;
    // Waits until the GPU has finished every frame handed to it (benchmarks).
    virtual void finish() {}
    // Gets the meshes, textures and programs of a scene about to appear ready, and has the
    // driver build what it builds on a program's first draw, by drawing `staged` into a
    // scratch target: nothing of it shows, and the next frame draws as before.
    virtual void prepare(const FrameScene& staged) { (void)staged; }
};

std::unique_ptr<RenderBackend> makeNullBackend();
// A GL backend on the window's context; nullptr (with a log line) if it cannot start.
std::unique_ptr<RenderBackend> makeGlBackend(Window& window);

}  // namespace zk
