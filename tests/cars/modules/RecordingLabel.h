#pragma once

#include "cars/modules/IComboLabel.h"

#include <string>
#include <vector>

namespace cars_test {

// A HUD label that writes down what it was asked to show.
class RecordingLabel : public Module::Cars::IComboLabel {
public:
    std::vector<std::string> shown;

    void SetText(int value) override { shown.push_back("text " + std::to_string(value)); }
    void ToFloatDistance(float distance) override { shown.push_back("distance " + std::to_string(distance)); }
    void ToStopWatchTime(float seconds) override { shown.push_back("time " + std::to_string(seconds)); }
};

} // namespace cars_test
