#pragma once

#include <string>

namespace backend_test {

// A virtual X display for the tests that need a window, started once per test process on a display number the
// X server picks itself (so parallel test processes never collide) and stopped at exit. GL runs on Mesa's software
// rasteriser there.
class XvfbDisplay {
public:
    enum class Status { Ready, NotInstalled, Failed };

    // Makes DISPLAY point at the virtual display, starting it on first use; otherwise the reason.
    static Status Ensure(std::string& reason);
};

} // namespace backend_test

// Skips the test when Xvfb is not installed; fails it when Xvfb is there but does not start.
#define REQUIRE_XVFB()                                                                                                 \
    do {                                                                                                               \
        std::string xvfbReason;                                                                                        \
        const auto xvfbStatus = ::backend_test::XvfbDisplay::Ensure(xvfbReason);                                       \
        if (xvfbStatus == ::backend_test::XvfbDisplay::Status::NotInstalled) {                                         \
            GTEST_SKIP() << xvfbReason;                                                                                \
        }                                                                                                              \
        ASSERT_EQ(xvfbStatus, ::backend_test::XvfbDisplay::Status::Ready) << xvfbReason;                               \
    } while (false)
