// What the browser reports picks the first quality level: its memory, lowered by the GPU's
// renderer string.
#include <gtest/gtest.h>

#include "platform/web/BrowserQuality.h"
#include "progress/QualityRule.h"

namespace zk::web {
namespace {

TEST(BrowserQuality, RendererStringsFallIntoTiers) {
    struct Case {
        const char* renderer;
        GpuTier tier;
    };
    const Case cases[] = {
        {"", GpuTier::Unknown},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader "
         "driver)",
         GpuTier::Low},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", GpuTier::Low},
        {"Adreno (TM) 306", GpuTier::Low},
        {"Adreno (TM) 530", GpuTier::Middle},
        {"Adreno (TM) 640", GpuTier::High},
        {"Mali-400 MP", GpuTier::Low},
        {"Mali-T830", GpuTier::Low},
        {"Mali-G52", GpuTier::Middle},
        {"Mali-G78", GpuTier::High},
        {"PowerVR SGX 544MP", GpuTier::Low},
        {"PowerVR Rogue GE8320", GpuTier::Middle},
        {"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0, D3D11)", GpuTier::High},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gpuTier(c.renderer), c.tier) << c.renderer;
}

TEST(BrowserQuality, TheFigureGivesTheLevelTheDeviceCanDraw) {
    struct Case {
        int memoryMb;
        const char* renderer;
        int level;
    };
    const Case cases[] = {
        {8192, "Adreno (TM) 640", 4},
        {8192, "Mali-G52", 2},
        {8192, "SwiftShader Device", 0},
        {1024, "Adreno (TM) 640", 0},  // little memory stays low whatever the GPU
        {2048, "Adreno (TM) 640", 2},
        {0, "", 2},  // a browser that says nothing gets the middle
        {0, "Adreno (TM) 640", 2},
        {4096, "", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qualityForMemory(qualityMemoryMb({c.memoryMb, c.renderer})), c.level)
            << c.memoryMb << " MB, " << c.renderer;
}

}  // namespace
}  // namespace zk::web
