/*
 * Checks the filtering level chosen for a driver's name, extension flag and maximum, using a table
 * of cases and no GL context.
 */
#include "engine/backends/gl/Anisotropy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::gl::Anisotropy;

// The first three fields and asked are inputs; offered and level are the expected results, a level
// of 1 meaning no anisotropic filtering.
struct Case {
    const char* renderer;
    bool extension;
    float maximum;
    bool offered;
    int asked;
    float level;
};

TEST(AnisotropyTest, AHardwareDriverFiltersAtTheAskedLevelWithinItsMaximumAndASoftwareOneNotAtAll) {
    // Asking 9 of 16 stays 9, not a power of two; 16 is cut to a maximum of 8, and 0 is raised to
    // 1. The software drivers get 1 despite reporting a maximum of 16.
    const std::vector<Case> cases = {
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", true, 16.0f, true, 4, 4.0f},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", true, 16.0f, true, 9, 9.0f},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true, 8.0f, true, 16, 8.0f},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true, 8.0f, true, 0, 1.0f},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, 1.0f, false, 4, 1.0f},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true, 16.0f, false, 4, 1.0f},
        {"softpipe", true, 16.0f, false, 4, 1.0f},
    };
    for (const Case& c : cases) {
        const Anisotropy anisotropy = Anisotropy::Of(c.renderer, c.extension, c.maximum);
        EXPECT_FLOAT_EQ(anisotropy.Level(c.asked), c.level) << c.renderer << ", asked " << c.asked;
        EXPECT_EQ(anisotropy.offered, c.offered) << c.renderer << ", asked " << c.asked;
    }
}

} // namespace
