#pragma once

namespace Module::UI {

// A race type's finish panel, made from the race type's template under the finish menu. Show ends, at once or
// after its animation, by asking the finish menu to close.
class IModeFinishUI {
public:
    virtual ~IModeFinishUI() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void AllRacersFinished() = 0;
};

} // namespace Module::UI
