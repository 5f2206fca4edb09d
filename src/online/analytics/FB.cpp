/*
 * Keeps one process-wide record of the last presented offer, watch-ad offer and race, which the
 * static Log methods fill and clear. The first FB component created becomes the facade instance,
 * outlives scene loads and listens for the application's quit; its destruction clears the whole
 * record. The Log methods work on the shared state directly, so they need no instance.
 */
#include "online/analytics/FB.h"

#include "data/records/Sku.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/device/Application.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuSystem.h"

namespace Module::Online {

namespace {

struct Shared {
    FB* instance = nullptr;
    bool initRequired = true;
    FB::Remembered remembered;
};

Shared& Facade() {
    static Shared shared;
    return shared;
}

// A static state reset puts everything back to its initial value, including the instance pointer.
[[maybe_unused]] const bool resetRegistered = engine::StaticState::AddReset([] { Facade() = Shared{}; });

FB::Remembered& Remember() {
    return Facade().remembered;
}

void ForgetRace(FB::Remembered& state) {
    state.lastPlayedMode.reset();
    state.lastPlayedLevel.reset();
    state.lastPlayedCar.reset();
    state.lastPlayedSource.reset();
    // A forgotten race leaves -1 in both numbers, while a fresh state holds 0, so the two can be
    // told apart.
    state.lastPlayedTotalNum = -1;
    state.lastPlayedRaceInd = -1;
}

} // namespace

const FB::Remembered& FB::State() {
    return Remember();
}

FB* FB::Instance() {
    return Facade().instance;
}

bool FB::InitRequired() {
    return Facade().initRequired;
}

void FB::OnCreate() {
    if (Facade().instance != nullptr) {
        // A later load of the boot scene: the facade kept from the first one goes on.
        engine::Destroy(&GetSceneObject());
        return;
    }
    Facade().instance = this;
    Facade().initRequired = false;
    engine::KeepAcrossSceneLoads(&GetSceneObject());
    // The handler captures this, so OnDestroy has to remove it before the component is gone.
    quitHandler = engine::Application::AddQuitHandler([this] { OnQuit(); });
}

void FB::OnDestroy() {
    // A duplicate destroyed by OnCreate ends up here too. It registered no quit handler and must
    // not wipe the state of the instance that stays.
    if (Facade().instance != this) {
        return;
    }
    engine::Application::RemoveQuitHandler(quitHandler);
    Facade() = Shared{};
}

void FB::OnQuit() {
    // The flag is set before the report, so a repeated quit call returns here.
    if (quiting) {
        return;
    }
    quiting = true;
    LogExitGame(ExitScreen());
}

std::string FB::ExitScreen() {
    UI::MenuSystem* system = UI::MenuSystem::Instance();
    UI::Menu* top = system ? system->GetTopMenu() : nullptr;
    if (!top) {
        return NOT_SET;
    }
    const std::string& title = top->AnalyticsTitle();
    return title.empty() ? top->GetSceneObject().Name() : title;
}

void FB::LogPresentOffer(const Sku& sku, const std::string& location) {
    Remember().lastOfferSku = sku.id;
    Remember().lastOfferLocation = location;
}

void FB::LogAcceptOffer() {
    Remember().lastOfferSku.reset();
    Remember().lastOfferLocation.reset();
}

void FB::LogRejectOffer() {
    // Accepting and rejecting have the same effect on the record: the offer is forgotten.
    LogAcceptOffer();
}

void FB::LogWatchAdOfferPresent(const std::string& promoId, const std::string& location) {
    Remember().lastWatchAdOfferId = promoId;
    Remember().lastWatchAdOfferLocation = location;
}

void FB::LogWatchAdOfferAccept() {
    Remember().lastWatchAdOfferId.reset();
    Remember().lastWatchAdOfferLocation.reset();
}

void FB::LogWatchAdOfferReject() {
    LogWatchAdOfferAccept();
}

void FB::LogRaceStart(const std::string& mode, const std::string& levelName, const std::string& car,
                      std::int32_t raceIndex, std::int32_t totalPlayed, const std::string& playSource) {
    Remembered& state = Remember();
    state.lastPlayedMode = mode;
    state.lastPlayedLevel = levelName;
    state.lastPlayedCar = car;
    state.lastPlayedSource = playSource;
    state.lastPlayedRaceInd = raceIndex;
    state.lastPlayedTotalNum = totalPlayed;
}

void FB::LogRaceEnd(bool success, std::int32_t score, std::int32_t extraScore) {
    (void)success, (void)score, (void)extraScore;
    Remembered& state = Remember();
    // The race is forgotten only when all four texts are present, so a race end without a recorded
    // start, or a second end for the same race, changes nothing.
    if (state.lastPlayedMode && state.lastPlayedCar && state.lastPlayedLevel && state.lastPlayedSource) {
        ForgetRace(state);
    }
}

} // namespace Module::Online
