#include "OwnBackend.h"
#include "ProbeTest.h"

#include "engine/resources/Resources.h"
#include "online/OnlineServices.h"
#include "online/net/NetworkCheck.h"
#include "race/services/RaceOnlineServices.h"
#include "ui/menus/MenuAssets.h"
#include "ui/overlays/InternetLostDialog.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/overlays/OverlayFixture.h"
#include "ui/services/OnlineServices.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <memory>

namespace online_tests {

namespace {

using Module::Online::NetworkCheck;
using Module::UI::InternetLostDialog;
using Module::UI::LoadingCover;
using Module::UI::UIOstrelButton;

// The dialog form over the game's own overlay templates, in a menu scene with the online services installed.
class NetworkDialogTest : public overlay_testing::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        engine::Time::SetTimeScale(1.0f);
        auto assets = std::make_unique<Module::UI::MenuAssets>();
        assets->Deserialize(
            {{"InternetLostDialogPrefab", "ui_InternetLostDialog"}, {"LoadingCoverPrefab", "ui_LoadingCover"}});
        // The menu assets are registered under the name they are looked up by, so that the dialog
        // and the cover find their templates. This has to happen before the first check.
        engine::Resources::Adopt<Module::UI::MenuAssets>(Module::UI::MenuAssets::assetName, std::move(assets));
        Module::Online::InstallOnlineServices();
    }
    void TearDown() override {
        // A test that failed halfway can leave its dialog open. It goes first, while the services
        // and the backend it may still use are there.
        if (InternetLostDialog* dialog = InternetLostDialog::current()) {
            engine::DestroyNow(&dialog->GetSceneObject());
        }
        UiOnlineServices::Install(nullptr);
        Module::Core::RaceOnlineServices::Install(nullptr);
        pages.reset();
        own.reset();
        OverlayTest::TearDown();
        // Comes last, so that nothing torn down above can leave a new answer or flag behind it.
        ProbePages::ForgetShared();
    }

    bool RunUntil(const std::function<bool()>& done) { return RunUntilDone(done); }
    // For a probe that must pass: no game time runs while it is in flight, so its game-time limit cannot cut it
    // short on a loaded machine.
    bool RunUntilProbesAnswer(const std::function<bool()>& done) { return RunWithWorkersSettled(done); }
    // Valid only while a dialog is open, since current() is null otherwise.
    static UIOstrelButton& Retry() { return *InternetLostDialog::current()->retryButton; }
    static std::string RetryText() { return Retry().label->Text(); }

    // Presses retry and follows its countdown to the check.
    void RetryAndCountDown() {
        Retry().OnClickListener.Invoke();
        std::vector<std::string> shown;
        for (int second = 0; second < 3; ++second) {
            // Half a second first, then whole seconds: the label is read at 0.5, 1.5 and 2.5 s, in
            // the middle of each number, so a frame of rounding cannot change what is seen. The
            // step after the loop reaches 3.5 s, when the countdown is over.
            StepSeconds(second == 0 ? 0.5f : 1.0f);
            shown.push_back(RetryText());
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
        StepSeconds(1.0f);
        EXPECT_EQ(RetryText(), "CHECKING...");
    }
    // Waits for a failed retry to offer itself again.
    void RetryFails() {
        RetryAndCountDown();
        ASSERT_TRUE(RunUntil([&] { return Retry().IsInteractable(); })) << "offline still: retry again";
        EXPECT_EQ(RetryText(), "RETRY");
        StepSeconds(1.5f); // past the run's flag
    }

    // A test fills one of these two; resetting the empty one in TearDown does nothing.
    std::unique_ptr<ProbePages> pages;
    std::unique_ptr<OwnBackend> own;
};

TEST_F(NetworkDialogTest, ARequiredCheckHoldsItsCallerUntilTheRetryFindsTheNetwork) {
    pages = std::make_unique<ProbePages>();
    ProbePages::Use(2);
    pages->Failing(0);
    bool coverDuringProbe = false;
    bool lockedDuringProbe = false;
    auto check = NetworkCheck::GetStatusWithDialog(true, true);
    ASSERT_TRUE(RunUntil([&] {
        // The cover and the button lock exist only while the probe runs, so they are noted each
        // time the condition is polled; after the wait both are gone.
        coverDuringProbe |= LoadingCover::current() != nullptr && InternetLostDialog::current() == nullptr;
        lockedDuringProbe |= UIOstrelButton::Locked;
        return InternetLostDialog::current() != nullptr;
    }));
    EXPECT_TRUE(coverDuringProbe);
    EXPECT_TRUE(lockedDuringProbe);
    EXPECT_EQ(LoadingCover::current(), nullptr) << "the cover goes before the dialog";
    EXPECT_FALSE(UIOstrelButton::Locked) << "buttons lock only during the probe";

    // The dialog is still open here, so this caller gets a plain false instead of waiting for the
    // retry.
    auto second = NetworkCheck::GetStatusWithDialog(true);
    ASSERT_TRUE(RunUntil([&] { return second.IsCompleted(); }));
    EXPECT_FALSE(second.Result()) << "no second dialog";

    RetryFails();
    EXPECT_FALSE(check.IsCompleted());

    // From now on the same page passes, so the next retry succeeds.
    pages->Passing(0);
    Retry().OnClickListener.Invoke();
    ASSERT_TRUE(RunUntilProbesAnswer([&] { return check.IsCompleted(); }));
    EXPECT_EQ(InternetLostDialog::current(), nullptr);
    // The caller learns only that its own probe failed, even though the network is back. Code that
    // needs the new state has to ask again.
    EXPECT_FALSE(check.Result()) << "the probe's own result; no second probe follows the dialog";
}

TEST_F(NetworkDialogTest, TheBackendStoppedAndStartedAgain) {
    own = std::make_unique<OwnBackend>();
    own->UseFromGame();
    // Stopped after the settings took its address, so the game keeps asking a port where nobody
    // listens.
    own->Stop();
    auto check = NetworkCheck::GetStatusWithDialog(true);
    ASSERT_TRUE(RunUntil([&] { return InternetLostDialog::current() != nullptr; }));
    RetryFails();
    EXPECT_FALSE(check.IsCompleted());

    // It binds the same port again, so the address in the settings still holds.
    own->Start();
    RetryAndCountDown();
    ASSERT_TRUE(RunUntilProbesAnswer([&] { return check.IsCompleted(); }));
    EXPECT_EQ(InternetLostDialog::current(), nullptr);
    auto after = NetworkCheck::CheckStatusSilent();
    // Complete without a frame having run, so the answer came from the cache.
    ASSERT_TRUE(after.IsCompleted()) << "the retry's answer is fresh";
    EXPECT_TRUE(after.Result());
}

} // namespace

} // namespace online_tests
