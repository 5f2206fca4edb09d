#pragma once

#include "cars/modules/Inputs.h"
#include "cars/tools/DriveScript.h"

namespace Module::Cars {

// A car's inputs taken from a drive script at the game time since the drive began, instead of from the input
// layer and the assists.
class ScriptedInputs : public Inputs {
public:
    explicit ScriptedInputs(DriveScript script, double startTime = 0.0)
        : script(std::move(script)), startTime(startTime) {}

    void Update(float deltaTime) override;

private:
    DriveScript script;
    double startTime;
};

} // namespace Module::Cars
