#pragma once

#include "data/records/OrderedMap.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>
#include <utility>

// Progress of the first-run tutorial; tutorialProgressCount (3) means it is done.
enum class TutorialProgress : std::int32_t { Cinematic = 0, Rewards = 1, CreateProfile = 2 };

// The rate-us state, server operations already applied, the last working connectivity probe, the one-time tutorial
// flags and progress, and how often each tutorial hint was shown.
class PlayerMiscData {
public:
    static constexpr std::int32_t tutorialProgressCount = 3;
    static constexpr std::int64_t FirstFeedbackDelay = 172800;
    static constexpr std::int64_t LaterFeedbackDelay = 1296000;

    // Races finished in this run outside the tutorial while no rating was given. Not saved.
    static inline std::int16_t rateCounter = 0;

    std::uint8_t feedbackStars = 0;
    std::int64_t askFeedbackTime = 0;
    // Server operation id -> the application version it was applied under.
    OrderedMap<std::int32_t, std::int32_t> modOpVer;
    std::int32_t lastStablePortal = 0;
    bool tutorialGiftBox = false;
    bool tutorialJackpotWonSpins = false;
    bool tutorialRepair = false;
    bool tutorialUpgrade = false;
    bool tutorialLivery = false;
    bool tutorialFirstFreeSpinsRunout = false;
    bool tutorialLuckyTimeCareerGame = false;
    bool tutorialLuckyTimeVSGame = false;
    bool tutorialFistVsRacesUnlock = false;
    bool tutorialPathToGlory = false;
    bool tutorialFirstCarOldPlayer = false;
    bool tutorialHeadStart = false;
    bool tutorialTimeTrialMode = false;
    bool tutorialDriftMode = false;
    bool tutorialChampMode = false;
    bool tutorial_CareerRX1 = false;
    bool tutorial_CareerRX2 = false;
    bool tutorial_CareerRX3 = false;
    bool tutorial_CareerEndurance1 = false;
    bool tutorial_CareerEndurance2 = false;
    bool tutorial_CareerVS = false;
    bool tutorial_autosync = false;
    bool tutorial_vsModeFirstRace = false;
    bool tutorial_EventsRX = false;
    bool tutorial_EventsEndurance = false;
    bool tutorial_EventsVS = false;
    bool tutorialRepairFree = false;
    std::string installer;
    bool luckyTimeSpinAuto = false;
    bool tutorialVsPlay = false;
    bool tutorialNoFirstSpins = false;
    TutorialProgress tutorialProgress = TutorialProgress::Cinematic;
    // Tutorial hint id -> times shown.
    OrderedMap<std::int32_t, std::uint8_t> requiredActions;

    // True when no rating was given, two races were finished in this run and the request is not postponed.
    bool ShouldAskRateUs() const;
    // Postpones the request: 2 days after the first refusal, 15 days after each later one.
    void FeedbackRejected();

    void SetModifiedOperationDone(std::int32_t op, std::int32_t ver);
    // True when the operation was applied under exactly that version.
    bool IsModifiedOperationDone(const std::pair<std::int32_t, std::int32_t>& operation) const;

    bool IsOldPlayer() const { return tutorialVsPlay; }
    bool IsFirstLuckyTimeSpin() const { return !tutorialVsPlay && !tutorialNoFirstSpins; }

    void SetTutorialProgress(TutorialProgress progress) { tutorialProgress = progress; }
    TutorialProgress GetTutorialProgress() const { return tutorialProgress; }
    bool IsTutorialComplete() const { return static_cast<std::int32_t>(tutorialProgress) >= tutorialProgressCount; }
    // One step on, up to done.
    void TutorialProgressComplete();
    void TutorialEnd() { tutorialProgress = static_cast<TutorialProgress>(tutorialProgressCount); }
    void SkipTutorial() { TutorialEnd(); }

    void RequiredActionDone(std::int32_t actionId);
    // True while the hint was shown fewer than `times` times; `shownTimes` is how often it was.
    bool IsRequiredAction(std::int32_t actionId, std::int8_t times, std::int32_t& shownTimes) const;

    // The misc part of a profile reset: the tutorial starts again, with two of its flags cleared.
    void Reset();

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("feedbackStars", self.feedbackStars);
        visit("askFeedbackTime", self.askFeedbackTime);
        visit("modOpVer", self.modOpVer);
        visit("lastStablePortal", self.lastStablePortal);
        visit("tutorialGiftBox", self.tutorialGiftBox);
        visit("tutorialJackpotWonSpins", self.tutorialJackpotWonSpins);
        visit("tutorialRepair", self.tutorialRepair);
        visit("tutorialUpgrade", self.tutorialUpgrade);
        visit("tutorialLivery", self.tutorialLivery);
        visit("tutorialFirstFreeSpinsRunout", self.tutorialFirstFreeSpinsRunout);
        visit("tutorialLuckyTimeCareerGame", self.tutorialLuckyTimeCareerGame);
        visit("tutorialLuckyTimeVSGame", self.tutorialLuckyTimeVSGame);
        visit("tutorialFistVsRacesUnlock", self.tutorialFistVsRacesUnlock);
        visit("tutorialPathToGlory", self.tutorialPathToGlory);
        visit("tutorialFirstCarOldPlayer", self.tutorialFirstCarOldPlayer);
        visit("tutorialHeadStart", self.tutorialHeadStart);
        visit("tutorialTimeTrialMode", self.tutorialTimeTrialMode);
        visit("tutorialDriftMode", self.tutorialDriftMode);
        visit("tutorialChampMode", self.tutorialChampMode);
        visit("tutorial_CareerRX1", self.tutorial_CareerRX1);
        visit("tutorial_CareerRX2", self.tutorial_CareerRX2);
        visit("tutorial_CareerRX3", self.tutorial_CareerRX3);
        visit("tutorial_CareerEndurance1", self.tutorial_CareerEndurance1);
        visit("tutorial_CareerEndurance2", self.tutorial_CareerEndurance2);
        visit("tutorial_CareerVS", self.tutorial_CareerVS);
        visit("tutorial_autosync", self.tutorial_autosync);
        visit("tutorial_vsModeFirstRace", self.tutorial_vsModeFirstRace);
        visit("tutorial_EventsRX", self.tutorial_EventsRX);
        visit("tutorial_EventsEndurance", self.tutorial_EventsEndurance);
        visit("tutorial_EventsVS", self.tutorial_EventsVS);
        visit("tutorialRepairFree", self.tutorialRepairFree);
        visit("installer", self.installer);
        visit("luckyTimeSpinAuto", self.luckyTimeSpinAuto);
        visit("tutorialVsPlay", self.tutorialVsPlay);
        visit("tutorialNoFirstSpins", self.tutorialNoFirstSpins);
        visit("tutorialProgress", self.tutorialProgress);
        visit("requiredActions", self.requiredActions);
    }
    friend void to_json(engine::Json& json, const PlayerMiscData& record);
    friend void from_json(const engine::Json& json, PlayerMiscData& record);
};
