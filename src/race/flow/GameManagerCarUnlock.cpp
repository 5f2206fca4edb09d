/*
 * Presents newly unlocked cars one after another, as a chain of callbacks. For each car the garage
 * is shown, the camera move plays, a notice follows, and then rewards or a garage level-up get
 * their turn before the completion callback starts the next car. UIOstrelButton::Locked is shared
 * by the whole chain: it is raised for each car and released at the end or when the notice fails.
 * The callbacks hold a reference to the manager and do nothing once it is gone.
 */
#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"
#include "engine/core/Log.h"
#include "race/flow/GameManager.h"
#include "race/services/RaceModeServices.h"
#include "race/services/RacePresentationServices.h"
#include "ui/localization/Strings.h"
#include "ui/overlays/Notify.h"
#include "ui/overlays/UITransition.h"
#include "ui/services/GarageServices.h"
#include "ui/widgets/UIOstrelButton.h"

#include <exception>
#include <utility>

namespace Module::Core {

namespace {

constexpr float UnlockClearSeconds = 0.4f;
constexpr float UnlockClearDelay = 0.3f;
constexpr float UnlockNoticeSeconds = 1.7f;

} // namespace

// Calls itself through the completion callback with the next index. With two cars it runs for 0
// and 1; at 2 it releases the buttons and opens the garage at the first car's group. An empty list
// only releases the buttons.
void GameManager::PlayCarsUnlockSequence(std::vector<Cars::Car*> cars, std::size_t index) {
    if (cars.empty()) {
        UI::UIOstrelButton::Locked = false;
        return;
    }
    if (index < cars.size()) {
        UI::UIOstrelButton::Locked = true;
        // Bound before the capture below moves the vector away; the vector holds pointers, so the
        // car itself stays where it is.
        Cars::Car& shown = *cars[index];
        const engine::Ref<GameManager> self = this;
        UnlockCarWithSequence(shown, [self, cars = std::move(cars), index] {
            if (GameManager* manager = self.Get()) {
                manager->PlayCarsUnlockSequence(cars, index + 1);
            }
        });
        return;
    }
    UI::UIOstrelButton::Locked = false;
    UiGarageServices::Current().OpenGarageInBackground(cars.front()->group);
}

void GameManager::UnlockCarWithSequence(Cars::Car& car, std::function<void()> onComplete) {
    // The points go in first, so they are already counted when CheckGarageLevelUp runs at the end
    // of this car's turn.
    car.AddUnlockGaragePts();
    HideBgImmediately();
    UITransition* transition = UITransition::Instance();
    if (transition != nullptr) {
        transition->ShowRaw();
    }
    Set3DCameraRenderingState(true, true);
    RacePresentationServices& presentation = RacePresentationServices::Current();
    presentation.CarUnlockMusic();
    if (ICarPlatform* platform = CarPlatform()) {
        platform->CreateCar(car, ICarPlatform::EnvironmentType::Garage);
    }
    const engine::Ref<GameManager> self = this;
    // The callback keeps the car by reference, so the car must outlive the camera move.
    presentation.PlayMenuCameraCarUnlock([self, &car, onComplete = std::move(onComplete)] {
        if (GameManager* manager = self.Get()) {
            manager->UnlockCarAnimEnd(car, onComplete);
        }
    });
    // Fetched again instead of reusing the earlier pointer, since the overlay may have changed
    // during the steps between.
    if ((transition = UITransition::Instance()) != nullptr) {
        transition->Transition1_0(UnlockClearSeconds, UnlockClearDelay);
    }
}

void GameManager::UnlockCarAnimEnd(const Cars::Car& car, std::function<void()> onComplete) {
    RacePresentationServices::Current().MenuMusic();
    Set3DCameraRenderingState(true, true);
    SetCarPurchasedAsync(car, std::move(onComplete)).Forget();
}

engine::Task<void> GameManager::SetCarPurchasedAsync(const Cars::Car& car, std::function<void()> onComplete) {
    const engine::Ref<GameManager> self = this;
    try {
        co_await UI::Notify::MessageAsync(Strings::LocalizeFormat("Notify.Msg.CarUnlock", car.model),
                                          UnlockNoticeSeconds);
        if (GameManager* manager = self.Get()) {
            manager->CheckGarageLevelUp(std::move(onComplete));
        }
    } catch (const std::exception& error) {
        // The chain stops here; the lock it raised must not outlive it, or every button stays dead.
        UI::UIOstrelButton::Locked = false;
        engine::Log::Error("GameManager: the car-unlock notice failed: {}", error.what());
    }
}

// Rewards take precedence and receive the level-up flag, so a level-up is not shown separately
// beside them. Both screens are handed onComplete, and the next car waits until it is called; with
// nothing to show it runs at once.
void GameManager::CheckGarageLevelUp(std::function<void()> onComplete) {
    const bool garageLevelUp = PlayerDB::Cars().CheckGarageLevelUp();
    RaceProgressionServices& progression = RaceProgressionServices::Current();
    if (RaceModeServices::Current().RewardsExist()) {
        progression.OpenRewardSequence(std::move(onComplete), garageLevelUp);
    } else if (garageLevelUp) {
        progression.ShowGarageLevelUp(std::move(onComplete));
    } else if (onComplete) {
        onComplete();
    }
}

} // namespace Module::Core
