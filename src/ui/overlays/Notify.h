#pragma once

#include "data/records/Currency.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenRef.h"
#include "ui/overlays/PopupBase.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {
class SceneObject;
class UIRect;
} // namespace engine

class UIOstrelLabel;
class UIOstrelSprite;

namespace Module::UI {

// The three text forms of the notice.
enum class NotType : std::uint8_t { Message = 0, Error = 1, Long = 2 };

// A short notice over the current screen: it comes in with its show animation, stays a few seconds and goes by
// itself, taking no input. One notice serves every request; a new request replaces its content and restarts its
// timer. Every text is a localization key.
//
// Template data: {"type": "Notify", "showDuration", and the child path of each part: "icons", "positiveMsg",
// "negativeMsg", "needFundsMsg", "earnFundsMsg", "longMsg", "needFundMsgBg", "positiveContainer",
// "negativeContainer", "insufficientFunds", "positiveFunds", "coinsIcon", "gemsIcon", "creditsIcon", "fuelIcon",
// "insufficientFunds2", "longMsgContainer"}.
class Notify : public PopupBase {
public:
    static constexpr const char* TypeName = "Notify";
    // The id of the show animation: played forwards it brings the notice in, backwards it takes it away.
    static constexpr const char* tweenId = "Not";
    static constexpr float HideDelay = 3.0f;
    static constexpr int HideDelayMs = static_cast<int>(HideDelay * 1000.0f);
    // How long the hide waits for the backwards animation before the notice goes.
    static constexpr float HideAnimSeconds = 0.31f;

    // The one notice, or null.
    static Notify* current();

    static void Message(const std::string& message, float hideAfter = 0.0f);
    // Never fails: without a place to show it, nothing is shown.
    static void Error(const std::string& message, float hideAfter = 0.0f);
    static void LongMessage(const std::string& message, float hideAfter = 0.0f);
    static void InsufficientFunds(FundType fundType, int insufficientAmount, float hideDelay = -1.0f);
    static void EarnFunds(FundType fundType, int amount, float hideDelay, bool refund = false);
    // Immediate: the notice goes at once; otherwise it plays its animation back first.
    static void Close(bool immediate = true);

    // The same, completing on the first frame on which no notice exists.
    static engine::Task<void> MessageAsync(const std::string& message, float hideAfter = 0.0f);
    static engine::Task<void> ErrorAsync(const std::string& message, float hideAfter = 0.0f);
    static engine::Task<void> LongMessageAsync(const std::string& message, float hideAfter = 0.0f);
    static engine::Task<void> EarnFundsAsync(FundType fundType, int amount, float hideDelay, bool refund = false);

    engine::Ref<engine::UIRect> icons;
    engine::Ref<UIOstrelLabel> positiveMsg;
    engine::Ref<UIOstrelLabel> negativeMsg;
    engine::Ref<UIOstrelLabel> needFundsMsg;
    engine::Ref<UIOstrelLabel> earnFundsMsg;
    engine::Ref<UIOstrelLabel> longMsg;
    engine::Ref<UIOstrelSprite> needFundMsgBg;
    engine::Ref<engine::SceneObject> positiveContainer;
    engine::Ref<engine::SceneObject> negativeContainer;
    engine::Ref<engine::SceneObject> insufficientFunds;
    engine::Ref<engine::SceneObject> positiveFunds;
    engine::Ref<engine::SceneObject> coinsIcon;
    engine::Ref<engine::SceneObject> gemsIcon;
    engine::Ref<engine::SceneObject> creditsIcon;
    engine::Ref<engine::SceneObject> fuelIcon;
    engine::Ref<engine::SceneObject> insufficientFunds2;
    engine::Ref<engine::SceneObject> longMsgContainer;

    // The hide has begun.
    bool IsDestroying() const { return destroying; }

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The notice, created under the menu system's UI root from the current context's template when absent.
    static Notify& Instance();
    static engine::Task<void> WhileShown();

    void ShowText(NotType type, const std::string& message, float hideAfter);
    void ShowInsufficientFunds(FundType fundType, int amount, float hideDelay);
    void ShowEarnFunds(FundType fundType, int amount, float hideDelay, bool refund);
    // A new request cancels the pending hide and a hide under way, so its content stays its full time.
    void KillPendingHide();
    void HideAll();
    void AnchorIconsTo(UIOstrelLabel& label);
    void PlayShowAnimation();
    // A delayed call on real time bound to the notice. Killed from outside before it is due (a level load kills
    // every tween), it removes the notice at once: a notice left up would keep the overlay flag that stops the back
    // key and the tutorial pointer for good.
    engine::Tween& Timer(float seconds, void (Notify::*whenDue)());
    void ScheduleHide(float seconds);
    void StartHide();
    void RemoveNow();
    void PlaySound(bool error);
    void BuildShowAnimation();
    void FindParts();

    engine::TweenRef delayedTween;
    engine::TweenRef destroyCall;
    bool destroying = false;
    // The notice is replacing or ending its own timers, so their kills are no reason to go.
    bool killingOwnTimers = false;
    float showDuration = 0.25f;
    // Child paths of the parts the template renames.
    std::map<std::string, std::string> partPaths;
};

} // namespace Module::UI
