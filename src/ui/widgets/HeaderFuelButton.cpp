/*
 * Shows the player's fuel in the header and keeps it current. OnCreate finds the child parts and
 * subscribes CheckFuel to fuel changes; CheckFuel redraws the marker, countdown and label from the
 * inventory. The subscription lasts until OnDestroy, so it spans disabled periods too.
 */
#include "ui/widgets/HeaderFuelButton.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "foundation/time/UTCTime.h"
#include "ui/menus/Menu.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UITimerCountDown.h"

namespace Module::UI {

void HeaderFuelButton::Deserialize(const engine::Json& data) {
    UIOstrelButton::Deserialize(data);
    fullPath = engine::JsonValue(data, "full", fullPath);
    currentValPath = engine::JsonValue(data, "currentVal", currentValPath);
    timerPath = engine::JsonValue(data, "timer", timerPath);
    refillMenu.Read(data, "refillMenu");
}

void HeaderFuelButton::FindTimer() {
    if (!timer) {
        timer = FindTemplatePart<UITimerCountDown>(GetSceneObject(), timerPath);
    }
}

void HeaderFuelButton::OnCreate() {
    // OnCreate does its own refresh, so this flag makes the enable that follows it skip a second
    // one. OnDisable clears the flag, and a later enable then refreshes again.
    awaked = true;
    UIOstrelButton::OnCreate();
    if (!full) {
        if (engine::Transform* marker = GetTransform().Find(fullPath)) {
            full = &marker->GetSceneObject();
        }
    }
    if (!currentVal) {
        currentVal = FindTemplatePart<UIOstrelLabel>(GetSceneObject(), currentValPath);
    }
    FindTimer();
    // Runs after the searches above, because CheckFuel passes over a part that is not found yet.
    CheckFuel();
    PlayerDB::OnFuelChanged.Add(this, &HeaderFuelButton::CheckFuel);
}

void HeaderFuelButton::OnEnable() {
    UIOstrelButton::OnEnable();
    if (awaked) {
        return;
    }
    FindTimer();
    CheckFuel();
}

void HeaderFuelButton::OnDisable() {
    // CheckFuel lifts this pause when it next finds the tank not full.
    if (UITimerCountDown* countdown = timer.Get()) {
        countdown->SetPaused(true);
    }
    awaked = false;
}

void HeaderFuelButton::OnDestroy() {
    UIOstrelButton::OnDestroy();
    PlayerDB::OnFuelChanged.Remove(this, &HeaderFuelButton::CheckFuel);
}

void HeaderFuelButton::CheckFuel() {
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    benzin = inventory.Fuel();
    benzinKapasite = inventory.FullFuelCapacity();
    isFull = benzin == benzinKapasite;
    engine::SceneObject* marker = full.Get();
    UITimerCountDown* countdown = timer.Get();
    if (isFull) {
        if (marker) {
            marker->SetActive(true);
        }
        if (countdown) {
            countdown->SetActive(false);
        }
    } else {
        if (marker) {
            marker->SetActive(false);
        }
        if (countdown) {
            countdown->SetPaused(false);
            // With nextFuelTime at 1000 and the clock at 940, the countdown runs towards 1000.
            // Once the clock reaches 1000, or when nextFuelTime is 0, there is nothing to count
            // and it is hidden.
            if (inventory.nextFuelTime > 0 && inventory.nextFuelTime > UTCTime::Time()) {
                countdown->StartCounter(inventory.nextFuelTime, {}, false);
            } else {
                countdown->SetActive(false);
            }
        }
    }
    if (UIOstrelLabel* value = currentVal.Get()) {
        value->SetSlashText(benzin, benzinKapasite);
    }
}

void HeaderFuelButton::ButtonClick() {
    // A click inside the refill menu would open a second one on top of it, so it ends here.
    if (refillMenu.IsClassOf(GetSceneObject().FindInParents<Menu>(true))) {
        return;
    }
    refillMenu.Create(0.0f);
}

} // namespace Module::UI
