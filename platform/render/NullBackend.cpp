/*
 * Provides a backend that accepts frames and discards them, so the frame loop can run without a
 * GPU.
 */
#include "platform/render/RenderBackend.h"

namespace zk {

namespace {
class NullBackend : public RenderBackend {
  public:
    void draw(const FrameScene&, const UiDrawList&) override {}
    std::string_view name() const override { return "null"; }
};
}  // namespace

std::unique_ptr<RenderBackend> makeNullBackend() {
    return std::make_unique<NullBackend>();
}

}  // namespace zk
