/*
 * Drives the dialog shown when the connection is lost through its retry cycle: a press starts a
 * countdown from 3, then a connection check runs, and the answer either brings the button back or
 * closes the dialog and cancels the source given to Show. A scripted service stands in for the
 * real check, so a test decides when the answer arrives and what it is. There is one current
 * dialog at a time, reached through a static accessor, so teardown removes whatever a test left
 * open.
 */
#include "ui/overlays/InternetLostDialog.h"

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "ui/overlays/OverlayFixture.h"
#include "ui/overlays/PopupBase.h"
#include "ui/services/OnlineServices.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Module::UI::InternetLostDialog;

// The connection check answers what the test says, once the test lets it.
class ScriptedOnlineServices : public UiOnlineServices {
public:
    bool online = false;
    // While false, the check stays pending, which keeps the "CHECKING..." text up. It stays true
    // once set, so later checks need no further release.
    bool answer = false;
    int checks = 0;
    // The count goes up before the wait, so a started check is visible while it is pending. The
    // result is read after the wait, so online may still be changed until then.
    engine::Task<bool> CheckStatusSilent(bool useManualPortal) override {
        (void)useManualPortal;
        ++checks;
        co_await engine::WaitUntil([this] { return answer; });
        co_return online;
    }
};

class InternetLostDialogTest : public overlay_testing::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        auto assets = std::make_unique<Module::UI::MenuAssets>();
        assets->Deserialize({{"InternetLostDialogPrefab", "ui_InternetLostDialog"}});
        engine::Resources::Adopt<Module::UI::MenuAssets>(Module::UI::MenuAssets::assetName, std::move(assets));
        // The service is a member of the fixture handed over by address, so TearDown has to
        // uninstall it before the fixture is gone.
        UiOnlineServices::Install(&online);
    }
    void TearDown() override {
        if (InternetLostDialog* dialog = InternetLostDialog::current()) {
            engine::DestroyNow(&dialog->GetSceneObject());
        }
        UiOnlineServices::Install(nullptr);
        OverlayTest::TearDown();
    }
    // Needs an open dialog, since current() is dereferenced unchecked.
    static Module::UI::UIOstrelButton& Retry() { return *InternetLostDialog::current()->retryButton; }
    static std::string RetryText() { return Retry().label->Text(); }
    static void PressRetry() { Retry().OnClickListener.Invoke(); }

    ScriptedOnlineServices online;
};

TEST_F(InternetLostDialogTest, RetryCountsDownOnRealTimeThenChecks) {
    engine::CancellationTokenSource source;
    InternetLostDialog::Show(source);
    ASSERT_NE(InternetLostDialog::current(), nullptr);
    EXPECT_EQ(InternetLostDialog::current()->title->Text(), "NO CONNECTION");
    EXPECT_EQ(RetryText(), "RETRY");
    EXPECT_TRUE(InternetLostDialog::IsActive());
    EXPECT_TRUE(Module::UI::PopupBase::Active());

    // The game is paused (time scale 0): the countdown still runs.
    PressRetry();
    std::vector<std::string> shown;
    for (int second = 0; second < 3; ++second) {
        // The first wait is half a second, so the readings fall at 0.5, 1.5 and 2.5 s, in the
        // middle of each number and away from the changes.
        StepSeconds(second == 0 ? 0.5f : 1.0f);
        shown.push_back(RetryText());
        EXPECT_FALSE(Retry().IsInteractable());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    StepSeconds(1.0f);
    EXPECT_EQ(RetryText(), "CHECKING...");
    EXPECT_EQ(online.checks, 1);
    // The check now answers offline: the dialog stays, and its button can be pressed again.
    online.answer = true;
    Step(2);
    EXPECT_EQ(RetryText(), "RETRY");
    EXPECT_TRUE(Retry().IsInteractable());
    EXPECT_TRUE(InternetLostDialog::IsActive());

    // This time the check finds a connection. The extra frames after the 3 s countdown let it
    // answer and the dialog close.
    online.online = true;
    PressRetry();
    StepSeconds(3.0f);
    Step(3);
    EXPECT_EQ(InternetLostDialog::current(), nullptr);
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_FALSE(InternetLostDialog::IsActive());
    EXPECT_FALSE(Module::UI::PopupBase::Active());
}

TEST_F(InternetLostDialogTest, ASecondShowBindsNothing) {
    bool released = false;
    // The lambda needs a name because a coroutine reads its captures from the closure object,
    // which must outlive the suspended task.
    auto wait = [&released]() -> engine::Task<void> {
        co_await InternetLostDialog::ShowAsync();
        released = true;
    };
    wait().Forget();
    EXPECT_FALSE(released);
    engine::CancellationTokenSource second;
    InternetLostDialog::Show(second);
    bool secondAsync = false;
    auto again = [&secondAsync]() -> engine::Task<void> {
        co_await InternetLostDialog::ShowAsync();
        secondAsync = true;
    };
    again().Forget();
    EXPECT_TRUE(secondAsync) << "completes at once while a dialog is up";

    InternetLostDialog::current()->Close();
    Step(2);
    EXPECT_TRUE(released);
    // The dialog was opened without this source, and the later Show did not attach it, so closing
    // leaves it alone.
    EXPECT_FALSE(second.IsCancellationRequested());
}

TEST_F(InternetLostDialogTest, NothingIsShownWithoutAMenuSystem) {
    // After this the fixture's system pointer must not be used in the test.
    engine::DestroyNow(&system->GetSceneObject());
    engine::CancellationTokenSource source;
    InternetLostDialog::Show(source);
    EXPECT_EQ(InternetLostDialog::current(), nullptr);
    EXPECT_FALSE(source.IsCancellationRequested());
}

TEST_F(InternetLostDialogTest, TheBackKeyDoesNothingWhileItIsUp) {
    InternetLostDialog::Show();
    EXPECT_FALSE(system->BackButtonActive());
    // IsActive depends on a bound source, not on the dialog being visible.
    EXPECT_FALSE(InternetLostDialog::IsActive()) << "no source is bound";
}

} // namespace
