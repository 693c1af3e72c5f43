#pragma once
// The renderer: every frame, after the after-frame updates, it gathers the active cameras
// (by depth), the sun, the environment, the mesh renderers and particle systems into a
// FrameScene and hands it with the UI draw list to its backend. The gathering works without
// a GPU, so tests read lastFrame() to see what would be drawn; with the null backend nothing
// is gathered until someone asks, since nothing would be drawn.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/FrameScene.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/UiDrawList.h"

namespace zk {

class Window;

class Renderer : public EngineSystem {
  public:
    // A null backend when `backend` is empty.
    explicit Renderer(std::unique_ptr<RenderBackend> backend = nullptr);
    // With a window: the GL backend on its context (falling back to null if GL fails).
    static std::shared_ptr<Renderer> create(Window* window);

    void render(double interpolation) override;
    bool sceneStaged(const std::vector<std::unique_ptr<SceneObject>>& objects) override;
    // The UI drawn over the next frames, until another list comes. The images it points to
    // must outlive those frames.
    void submitUi(UiDrawList list);
    // Writes the last drawn frame to a PNG; false (with a log line) without a GPU backend.
    bool saveScreenshot(const std::filesystem::path& file);
    // The last drawn frame's pixels (RGBA, rows top first); false without a GPU backend.
    bool readPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
        return backend_->readPixels(width, height, rgba);
    }

    // Waits for the GPU to finish what it was given.
    void finish() { backend_->finish(); }
    // Without a GPU, gathered when asked: the scene as it stands then.
    const FrameScene& lastFrame() const;
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    bool hasGpu() const { return gpu_; }
    std::string_view backendName() const { return backend_->name(); }

    // Builds the frame from an engine's scene (what render() draws, from the engine it was
    // added to).
    static FrameScene gather(Engine& engine);
    // What a built scene that is not live yet would draw with, in no particular place: its
    // mesh renderers with their materials, under its environment's fog and, where the quality
    // level and its sun cast shadows, shadow lookups (backends prepare from it).
    static FrameScene gatherStaged(Engine& engine,
                                   const std::vector<std::unique_ptr<SceneObject>>& objects);

  private:
    std::unique_ptr<RenderBackend> backend_;
    bool gpu_ = false;
    mutable FrameScene frame_;
    mutable bool frameStale_ = false;  // the null backend's frame, not gathered yet
    UiDrawList ui_;
    std::uint64_t framesDrawn_ = 0;
};

// Writes RGBA pixels (rows top first) to a PNG file.
bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba);

}  // namespace zk
