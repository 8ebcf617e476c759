// Which renderer draws a window: the device folder read for a GPU, and the
// rule that picks software and magnifies it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/platform/sdl/RendererChoice.h"

namespace engine {
namespace {

TEST(RendererChoice, AGpuIsADrmNodeInTheDeviceFolder) {
    const struct {
        std::vector<std::string> entries;
        bool gpu;
    } cases[] = {
        {{}, false},
        {{"by-path"}, false},
        {{"by-path", "renderD128"}, true},
        {{"card0"}, true},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        for (const std::string& name : c.entries)
            std::ofstream(dir.path() + "/" + name).put('\n');
        EXPECT_EQ(hasGpuDevice(dir.path()), c.gpu) << testing::PrintToString(c.entries);
    }
    EXPECT_FALSE(hasGpuDevice("/no/such/folder")) << "no folder, no GPU";
}

TEST(RendererChoice, WithoutAcceleratedDrawingAScaledWindowIsMagnified) {
    const struct {
        bool accelerated;
        float pixelsPerPoint;
        Drawing drawing;
    } cases[] = {
        {false, 2.0f, Drawing::Software},          // 960 x 640, or wider or taller with bars
        {false, 2.0f + 1e-6f, Drawing::Software},  // a rounding off
        {false, 2.5f, Drawing::Magnified},         // 1200 x 800: every picture scaled
        {false, 4.0f, Drawing::Magnified},         // doubled is scaled as well
        {false, 1.0f, Drawing::Magnified},         // and so is halved
        {true, 2.0f, Drawing::Accelerated},        // a GPU draws everything
        {true, 3.375f, Drawing::Accelerated},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chooseDrawing(c.accelerated, c.pixelsPerPoint, 2.0f), c.drawing)
            << "accelerated " << c.accelerated << ", " << c.pixelsPerPoint << " pixels per point";
    }
    EXPECT_EQ(chooseDrawing(false, 1.0f, 0.0f), Drawing::Software) << "no art scale given";
}

}  // namespace
}  // namespace engine
