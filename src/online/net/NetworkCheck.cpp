/*
 * Answers whether the game is online, using the static flag `isChecking` to let callers that
 * arrive during a probe wait for it. Both entry points try the cached answer first and otherwise
 * go to NetChecker. The silent form returns just the result, while the dialog form also locks the
 * buttons during the probe and tells the player about a lost connection. Waiters watch the flag,
 * so it has to come down after errors as well.
 */
#include "online/net/NetworkCheck.h"

#include "engine/core/StaticState.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/CancellationToken.h"
#include "online/net/NetChecker.h"
#include "ui/menus/MenuSystem.h"
#include "ui/overlays/InternetLostDialog.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/overlays/Notify.h"
#include "ui/widgets/UIOstrelButton.h"

#include <exception>

namespace Module::Online {

namespace {

using Module::UI::InternetLostDialog;
using Module::UI::LoadingCover;
using Module::UI::Notify;

[[maybe_unused]] const bool resetRegistered = engine::StaticState::AddReset([] { NetworkCheck::ResetShared(); });

} // namespace

engine::Task<bool> NetworkCheck::CheckStatusSilent(bool useManualPortal) {
    if (NetChecker::IsOnline()) {
        isChecking = false;
        co_return true;
    }
    if (isChecking) {
        co_await WaitForRunningCheck();
        // Takes over the result of the run it waited for, without probing again, so an offline
        // verdict is shared too.
        co_return NetChecker::IsOnline();
    }
    isChecking = true;
    NetworkCheck check;
    bool online = false;
    try {
        online = co_await check.GetStatusSilent(useManualPortal);
    } catch (...) {
        check.Dispose();
        throw;
    }
    // The flag stays up for another second, so a silent caller arriving offline in that time waits
    // and shares this result instead of probing again.
    check.Dispose();
    co_return online;
}

engine::Task<bool> NetworkCheck::GetStatusWithDialog(bool required, bool showLoadingUI, bool useManualPortal) {
    if (NetChecker::IsOnline()) {
        isChecking = false;
        co_return true;
    }
    if (showLoadingUI) {
        co_await LoadingCover::ShowAsync(ConnectingKey, 0);
    }
    NetworkCheck check;
    bool online = false;
    try {
        online = co_await check.GetStatusWithDialog2(required, useManualPortal);
    } catch (...) {
        check.Dispose();
        // The exception skips the normal path below, so the cover has to come down here or it
        // would stay on screen.
        if (showLoadingUI) {
            LoadingCover::Hide();
        }
        throw;
    }
    isChecking = false;
    if (showLoadingUI) {
        LoadingCover::Hide();
    }
    check.Dispose();
    co_return online;
}

engine::Task<bool> NetworkCheck::GetStatusSilent(bool manualUrl) {
    co_return co_await NetChecker::Instance().TestPortal(manualUrl);
}

engine::Task<bool> NetworkCheck::GetStatusWithDialog2(bool required, bool useManualPortal) {
    // Asked again because showing the cover was awaited, and another run may have passed in the
    // meantime.
    if (NetChecker::IsOnline()) {
        isChecking = false;
        co_return true;
    }
    if (isChecking) {
        co_await WaitForRunningCheck();
        // Unlike the silent form, an offline result after the wait is not taken over: this caller
        // goes on to a probe of its own.
        if (NetChecker::IsOnline()) {
            isChecking = false;
            co_return true;
        }
    }
    isChecking = true;
    // The lock is shared by all buttons, so both the error path and the normal path release it,
    // before any notice or dialog appears.
    Module::UI::UIOstrelButton::Locked = true;
    bool online = false;
    try {
        online = co_await NetChecker::Instance().TestPortal(useManualPortal);
    } catch (...) {
        Module::UI::UIOstrelButton::Locked = false;
        isChecking = false;
        throw;
    }
    Module::UI::UIOstrelButton::Locked = false;
    isChecking = false;
    if (online) {
        co_return true;
    }
    if (!required) {
        ConnectionLostNotify();
        co_return false;
    }
    co_await ConnectionRequiredDialog();
    // Stays false even if the connection came back while the dialog was open; the caller has to
    // ask again to find out.
    co_return false;
}

// Waits, once a frame, for the run in progress; fails with the cancellation error when it outlasts the wait.
engine::Task<void> NetworkCheck::WaitForRunningCheck() {
    engine::CancellationTokenSource gameTime;
    gameTime.CancelAfter(SharedWaitSeconds);
    engine::CancellationTokenSource realTime;
    realTime.CancelAfter(SharedWaitRealSeconds, engine::DelayType::Unscaled);
    auto limit = engine::CancellationTokenSource::CreateLinked({gameTime.Token(), realTime.Token()});
    co_await engine::WaitUntil([] { return !isChecking; }, limit.Token());
}

engine::Task<void> NetworkCheck::ConnectionRequiredDialog() {
    // With a dialog already showing, this caller returns at once and does not wait for it to
    // close.
    if (InternetLostDialog::current() != nullptr) {
        co_return;
    }
    try {
        co_await engine::WaitUntil([] { return Module::UI::MenuSystem::Instance() != nullptr; });
        if (Notify::current() != nullptr) {
            Notify::Close(true);
        }
        // GetStatusWithDialog hides its cover only after this task returns, so a cover may still
        // be up and is removed before the dialog is shown.
        if (LoadingCover::current() != nullptr) {
            LoadingCover::Hide();
        }
        engine::CancellationTokenSource cts;
        InternetLostDialog::Show(cts);
        // Without a dialog on screen (no root to hold it) nothing would ever cancel the source.
        if (InternetLostDialog::current() != nullptr) {
            co_await engine::WaitUntilCanceled(cts.Token());
        }
    } catch (const std::exception&) {
        // The dialog never fails its caller: a caller that cannot be shown the dialog simply goes on.
    }
}

void NetworkCheck::ConnectionLostNotify() {
    // A dialog or notice already on screen is enough, so repeated offline results do not replace
    // it.
    if (InternetLostDialog::current() != nullptr || Notify::current() != nullptr) {
        return;
    }
    if (LoadingCover::current() != nullptr) {
        LoadingCover::Hide();
    }
    Notify::Error(OfflineKey, 0);
}

void NetworkCheck::Dispose() {
    // DestroyAsync is static and touches only the shared flag, so it can finish after this object,
    // a local of the calling coroutine, is gone.
    DestroyAsync().Forget();
}

engine::Task<void> NetworkCheck::DestroyAsync() {
    co_await engine::Delay(DisposeDelaySeconds);
    isChecking = false;
}

} // namespace Module::Online
