#pragma once

#include "cars/services/CarUiServices.h"

namespace Module::UI {

// Answers the cars' calls into the UI framework: the buttons' global lock, the loading cover and the screen
// transition's flash.
class CarUiService : public CarUiServices {
public:
    // Makes the UI framework the cars' UI.
    static void Install();
    void SetButtonsLocked(bool locked) override;
    engine::Task<void> ShowLoadingCover(std::string messageKey, float autoHideDelay) override;
    void HideLoadingCover() override;
    void IngameFlash(float from, float duration) override;
};

} // namespace Module::UI
