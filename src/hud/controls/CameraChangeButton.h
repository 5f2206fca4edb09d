#pragma once

#include "ui/widgets/UIOstrelButton.h"

namespace Module::UI {

// Cycles the race camera's angle; its label shows the angle's number, 1 to 3.
class CameraChangeButton : public UIOstrelButton {
public:
    static constexpr const char* TypeName = "CameraChangeButton";

    void ButtonClick() override;

protected:
    void OnStart() override;

private:
    void ShowAngle();
};

} // namespace Module::UI
