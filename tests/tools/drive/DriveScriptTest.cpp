/*
 * Checks how the text of a drive script becomes timed commands, and which message a malformed
 * script gives. Parse fills the script or reports an error with the line's number; At then looks
 * up the command in force at a given time.
 */
#include "tools/DriveScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Module::Cars::DriveCommand;
using Module::Cars::DriveScript;

namespace {

TEST(DriveScriptTest, CommandsHoldFromTheirTimeOn) {
    DriveScript script;
    std::string error;
    ASSERT_TRUE(
        DriveScript::Parse("# warm up\n\n0 1 0 0\n2.5 0 1 -0.5 1  # brake and turn\n4 0.3 0 1\n", script, error))
        << error;
    ASSERT_EQ(script.commands.size(), 3u);
    struct Case {
        float time;
        float throttle;
        float brake;
        float steer;
        bool handbrake;
    };
    // A command takes over exactly at its time: at 2.49 s the first still holds, at 2.5 s the
    // second does. The last one holds without end, and its missing fifth value releases the
    // handbrake that the second had pulled.
    for (const Case& c : {Case{0, 1, 0, 0, false}, Case{2.49f, 1, 0, 0, false}, Case{2.5f, 0, 1, -0.5f, true},
                          Case{9, 0.3f, 0, 1, false}}) {
        const DriveCommand command = script.At(c.time);
        EXPECT_EQ(command.throttle, c.throttle) << c.time;
        EXPECT_EQ(command.brake, c.brake) << c.time;
        EXPECT_EQ(command.steer, c.steer) << c.time;
        EXPECT_EQ(command.handbrake, c.handbrake) << c.time;
    }
    DriveScript late;
    ASSERT_TRUE(DriveScript::Parse("1 1 0 0", late, error));
    EXPECT_EQ(late.At(0.5f).throttle, 0.0f) << "released before the first command";
}

TEST(DriveScriptTest, MalformedLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Lines are counted from 1. A value of nan gets the message for a malformed line, not the one
    // for a value out of range.
    const std::vector<Case> cases = {
        {"0 1 0", "line 1: expected <time> <throttle> <brake> <steer> [handbrake]"},
        {"0 1 0 0\nx 1 0 0", "line 2: expected <time> <throttle> <brake> <steer> [handbrake]"},
        {"0 1.5 0 0", "line 1: throttle and brake are 0..1, steering -1..1"},
        {"0 1 0 -2", "line 1: throttle and brake are 0..1, steering -1..1"},
        {"0 nan 0 0", "line 1: expected <time> <throttle> <brake> <steer> [handbrake]"},
        {"-1 1 0 0", "line 1: the time must be 0 or more"},
        {"2 1 0 0\n1 1 0 0", "line 2: the time goes back"},
        {"0 1 0 0 2", "line 1: the handbrake is 0 or 1"},
        {"0 1 0 0 1 extra", "line 1: unexpected 'extra'"},
    };
    for (const Case& c : cases) {
        DriveScript script;
        std::string error;
        EXPECT_FALSE(DriveScript::Parse(c.text, script, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace
