// Which renderer draws a window: the device folder read for a GPU, and the
// rule that picks software.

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

TEST(RendererChoice, SoftwareOnlyWithoutAGpuAtTheArtsScale) {
    const struct {
        bool gpu;
        float pixelsPerPoint;
        bool software;
    } cases[] = {
        {false, 2.0f, true},          // 960 x 640, or wider or taller with bars
        {false, 2.0f + 1e-6f, true},  // a rounding off
        {false, 2.5f, false},         // 1200 x 800: every picture scaled
        {false, 4.0f, false},         // doubled is scaled as well
        {false, 1.0f, false},        {true, 2.0f, false},  // a GPU draws everything
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawsInSoftware(c.gpu, c.pixelsPerPoint, 2.0f), c.software)
            << "gpu " << c.gpu << ", " << c.pixelsPerPoint << " pixels per point";
    }
    EXPECT_FALSE(drawsInSoftware(false, 1.0f, 0.0f)) << "no art scale given";
}

}  // namespace
}  // namespace engine
