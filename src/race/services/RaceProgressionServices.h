#pragma once

#include "data/services/ServiceSlot.h"
#include "engine/tasks/CancellationToken.h"

#include <functional>

namespace Module::Core {

// Told when a reward sequence opened with it ends.
class IRewardSequenceListener {
public:
    virtual ~IRewardSequenceListener() = default;
    virtual void OnRewardSequenceFinish() = 0;
};

// What the race core asks of the progression menus. They install their implementation; without one the menus are
// not there: nothing opens, a menu asked to cancel a source when it is done cancels it at once, and a callback
// waiting for a menu is called at once.
class RaceProgressionServices : public ServiceSlot<RaceProgressionServices> {
public:
    virtual ~RaceProgressionServices() = default;

    virtual void ShowVSMenu() {}
    virtual void ShowEventsMenu() {}

    // PopupSequenceMenu.Open(listener, showLevelUp, showRankUp): the queued rewards, then the listener is told.
    virtual void OpenRewardSequence(IRewardSequenceListener& listener, bool showLevelUp, bool showRankUp) {
        (void)showLevelUp;
        (void)showRankUp;
        listener.OnRewardSequenceFinish();
    }
    // PopupSequenceMenu.Open(onComplete, garageLevelUp).
    virtual void OpenRewardSequence(std::function<void()> onComplete, bool garageLevelUp) {
        (void)garageLevelUp;
        if (onComplete) {
            onComplete();
        }
    }
    // PopupSequenceMenu.GarageLevelUp: the garage level-up screen, then onComplete.
    virtual void ShowGarageLevelUp(std::function<void()> onComplete) {
        if (onComplete) {
            onComplete();
        }
    }
    // PopupSequenceMenu.OpenAsync: cancels the source when the sequence ends.
    virtual void OpenRewardSequenceAsync(engine::CancellationTokenSource& done, bool garageLevelUp) {
        (void)garageLevelUp;
        done.Cancel();
    }
    // DailyRewardsMenu.OpenAsync: the calendar in auto-close mode; cancels the source when it is done.
    virtual void OpenDailyRewardsAsync(engine::CancellationTokenSource& done) { done.Cancel(); }

    // The reward sequence (PopupSequenceMenu) is open.
    virtual bool RewardSequenceOpen() { return false; }
    // The lucky-time menu's slot machine is spinning (LuckyTimeMenu.machineRunning).
    virtual bool BonusSpinRunning() { return false; }
    // The bonus-game loading menu or the versus match search is open.
    virtual bool BonusGameLoadingOpen() { return false; }
    virtual bool VSMatchSearchOpen() { return false; }

    // The versus match screen (VSMatchMenu): shown with no delay; its search info hidden; the rival revealed, after
    // which the screen starts the level load.
    virtual void ShowVSMatchMenu() {}
    virtual void VSMatchHideInfo() {}
    virtual void VSMatchShowRival() {}
};

} // namespace Module::Core
