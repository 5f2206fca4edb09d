#pragma once

#include "engine/tasks/Task.h"

#include <string>

namespace Module::Store {

// What the player sees of the store's start-up and of a purchase: the loading cover, toasts, dialogs and the global
// button lock. The default shows them through the UI; tests install a recording one.
class PurchaseFeedback {
public:
    virtual ~PurchaseFeedback() = default;

    static PurchaseFeedback& Current();
    // Installs a feedback the caller keeps alive (null restores the UI's); returns the previous.
    static PurchaseFeedback* Install(PurchaseFeedback* feedback);

    // The cover with a message key; hides itself after `autoHide` seconds when above 0. Resumes once it is up.
    virtual engine::Task<void> ShowCover(const std::string& messageKey, float autoHide);
    virtual void HideCover();
    // A message toast, awaited until it is gone.
    virtual engine::Task<void> Toast(const std::string& message, float seconds);
    virtual void LockButtons(bool locked);
    // The unexpected-error dialog whose report carries `report`.
    virtual void ShowErrorDialog(const std::string& report);
    // The store-unavailable dialog with a message key.
    virtual void ShowStoreUnavailable(const std::string& messageKey);
    virtual void ShowConnectionLost();
    virtual engine::Task<void> ShowConnectionLostAsync();
};

} // namespace Module::Store
