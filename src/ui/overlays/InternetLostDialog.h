#pragma once

#include "engine/core/Object.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "ui/overlays/PopupBase.h"

#include <optional>
#include <string>

class UIOstrelLabel;

namespace Module::UI {

class UIOstrelButton;

// The blocking dialog shown while the game needs the network and the device is offline: a title and one retry
// button, no way out but a successful retry. Retry counts 3-2-1 on the button, then checks the connection quietly;
// online, the dialog closes, else the button offers retry again. Whoever showed it learns of the close through the
// cancellation source bound to it, which the dialog cancels when it goes.
//
// Template data: {"type": "InternetLostDialog", "title", "retryButton" (child paths)}.
class InternetLostDialog : public PopupBase {
public:
    static constexpr const char* TypeName = "InternetLostDialog";
    // The id of the template's animation, replayed after a failed retry.
    static constexpr const char* netTweenId = "net";
    static constexpr int CountdownFrom = 3;

    // The one dialog, or null.
    static InternetLostDialog* current();
    // A dialog is up and its source has not been cancelled.
    static bool IsActive();
    // Shows the dialog bound to the caller's source; nothing when one is up (that source is then never bound).
    static void Show(std::optional<engine::CancellationTokenSource> cts = std::nullopt);
    // Shows the dialog with a source of its own and completes once it has closed; at once when one is up already
    // or there is nothing to show it under.
    static engine::Task<void> ShowAsync();

    engine::Ref<UIOstrelLabel> title;
    engine::Ref<UIOstrelButton> retryButton;

    // Destroys this dialog when it is the current one.
    void Close();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The dialog under the menu system's UI root, or null when there is none to hold it.
    static InternetLostDialog* Create(std::optional<engine::CancellationTokenSource> cts);
    void Ready();
    void OnRetry();
    engine::Task<void> RetryAsync();
    void BuildNetAnimation();

    std::optional<engine::CancellationTokenSource> cts;
    bool pointerState = false;
    std::string titlePath = "Title";
    std::string retryPath = "Retry";
};

} // namespace Module::UI
