#pragma once

#include "engine/core/Object.h"
#include "ui/menus/MenuTemplate.h"
#include "ui/widgets/UIOstrelButton.h"

#include <string>

namespace engine {
class SceneObject;
}

class UITimerCountDown;

namespace Module::UI {

// The header's fuel tank: fuel over capacity, the countdown to the next refill unit, a marker when full; a click
// opens the fuel refill menu, except from inside that menu.
//
// Template data: the button's, plus the child paths "full", "currentVal", "timer" and the refill menu's template
// name "refillMenu".
class HeaderFuelButton : public UIOstrelButton {
public:
    static constexpr const char* TypeName = "HeaderFuelButton";

    engine::Ref<engine::SceneObject> full;
    engine::Ref<UIOstrelLabel> currentVal;
    engine::Ref<UITimerCountDown> timer;
    // The fuel refill menu, a menu of the garage menus.
    MenuTemplate refillMenu;

    int Benzin() const { return benzin; }
    int BenzinKapasite() const { return benzinKapasite; }
    bool IsFull() const { return isFull; }

    void CheckFuel();
    void ButtonClick() override;
    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FindTimer();

    int benzin = 0;
    int benzinKapasite = 0;
    bool isFull = false;
    bool awaked = false;
    std::string fullPath = "Full";
    std::string currentValPath = "Value";
    std::string timerPath;
};

} // namespace Module::UI
