#pragma once

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "support/EngineTest.h"

#include <memory>

namespace input_test {

// A booted engine whose input comes from a script.
class InputTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Input::SetBackend(scripted);
    }

    static void NextFrame() { RunFrames(1); }

    std::shared_ptr<engine::ScriptedInput> scripted = std::make_shared<engine::ScriptedInput>();
};

} // namespace input_test
