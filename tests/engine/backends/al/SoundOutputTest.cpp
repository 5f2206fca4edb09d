#include "engine/backends/al/SoundOutput.h"
#include "engine/audio/NullAudioDevice.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// OpenAL Soft reads its settings once a process, so the machine without sound is a fresh process of its own.
TEST(SoundOutputDeathTest, MissingDeviceFallsBackToSilenceWithOneLogLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            testing_support::LogCapture log;
            const auto output = engine::al::OpenSoundOutput();
            const bool silent = dynamic_cast<engine::NullAudioDevice*>(output.get()) != nullptr;
            std::exit(silent && log.Entries().size() == 1 && log.Contains("No sound") ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
