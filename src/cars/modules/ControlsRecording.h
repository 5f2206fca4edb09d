#pragma once

#include "cars/modules/ControlsSource.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Module::Cars {

// A drive as the controls its car took, one value per frame; played back into the same car from the same start, it
// drives the same way.
struct ControlsRecording {
    std::vector<CarControls> frames;

    friend bool operator==(const ControlsRecording&, const ControlsRecording&) = default;
};

// Plays a recording back frame by frame; past its end everything is released.
class RecordedControls : public ControlsSource {
public:
    explicit RecordedControls(ControlsRecording recording) : recording(std::move(recording)) {}

    CarControls Next() override { return next < recording.frames.size() ? recording.frames[next++] : CarControls{}; }

private:
    ControlsRecording recording;
    std::size_t next = 0;
};

} // namespace Module::Cars
