/*
 * Drives the running game with pushed mouse clicks and judges it from outside, by pixel colours in
 * screenshots and by the sound it wrote to a file. The fixture turns to the wave output before the
 * base class opens the window, then offers frame stepping tied to the wall clock, so a moment
 * noted during a test is also a position in the recording. The tests that listen close the window
 * before they read that recording. They cover a dialog's button, a text entry's caret and a
 * network check held up by a dialog.
 */
#include "MenuSceneWindowTest.h"

#include "engine/backends/support/PushedInput.h"
#include "engine/backends/support/Rgb.h"
#include "engine/backends/support/WaveOutput.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/TextEntry.h"
#include "engine/time/GameFrame.h"
#include "engine/ui/UICamera.h"
#include "online/net/NetChecker.h"
#include "online/net/NetworkCheck.h"
#include "support/TempDataFolderEnvironment.h"
#include "ui/overlays/InternetLostDialog.h"
#include "ui/overlays/NoActonDialog.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

using backend_test::Rgb;
using backend_test::ToRgb;

// The initializer runs before main, which registers the environment in time for the test run.
// GoogleTest owns the object from then on, so the pointer is kept just to have something to
// initialize and must not be deleted.
[[maybe_unused]] testing::Environment* const dataFolder =
    testing::AddGlobalTestEnvironment(new testing_support::TempDataFolderEnvironment);

using Module::UI::InternetLostDialog;
using Module::UI::PopupMenu;

// The game in its window, heard through OpenAL Soft's file output.
class GameWindowTest : public app_testing::MenuSceneWindowTest {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which opens the window and with it the sound output.
        backend_test::WaveOutput::Folder();
        MenuSceneWindowTest::SetUp();
    }

    // The sound output keeps the wall clock, as the window's own loop does: a game frame per frame length of real
    // time, or a short sound ends in game time before the output has played it.
    void RunFramesInRealTime(double seconds, const std::function<void()>& eachFrame = {}) {
        const double frame = engine::GameFrame::Seconds();
        const double end = SecondsSinceOpen() + seconds;
        // The schedule advances by whole frame lengths and not from the time a frame ended, so
        // delays don't add up. With a frame of 0.02 s, 0.6 s gives about 30 frames.
        for (double next = SecondsSinceOpen(); next < end; next += frame) {
            RunFrames(1);
            if (eachFrame) {
                eachFrame();
            }
            // Negative when the frame overran its slot; the next one then starts at once and
            // catches up. With 0.02 s frames, one due at 1.00 that takes 0.026 s gives -0.006, and
            // if the next takes 0.010 s it waits the 0.004 s left until 1.04.
            const double wait = next + frame - SecondsSinceOpen();
            if (wait > 0.0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            }
        }
    }
    double SecondsSinceOpen() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
    }
};

TEST_F(GameWindowTest, ADialogIsDrawnOverTheMenuSceneAndItsButtonClicksWithASound) {
    Module::UI::NoActonDialog::Display("Dialog.Title.Info", "Dialog.Msg.OpenUrl");
    RunFrames(30);
    PopupMenu* dialog = PopupMenu::Instance();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->buttonPositive->GetSceneObject().ActiveInHierarchy());

    const std::unique_ptr<engine::Image> frame = Screenshot();
    ASSERT_NE(frame, nullptr);
    const int width = frame->Width();
    const int height = frame->Height();
    const Rgb corner = ToRgb(frame->PixelAt(2, 2));
    EXPECT_LT(corner.r + corner.g + corner.b, 90) << "the menu scene's dark background";
    // A little below the middle: in a frame 720 high this is row 396, not 360.
    const Rgb centre = ToRgb(frame->PixelAt(width / 2, height / 2 + height / 20));
    EXPECT_GT(centre.b, corner.b + 15) << "the dialog's frame over the background";
    const engine::Vector2 button = OnScreen(*dialog->buttonPositive, height);
    // The button's point serves as a pixel position here and as the click position below, so
    // screenshot and mouse must share one coordinate system.
    const Rgb buttonColour = ToRgb(frame->PixelAt(static_cast<int>(button.x) - 60, static_cast<int>(button.y)));
    EXPECT_GT(buttonColour.r, 150) << "the button's orange frame";

    // Noted before the click is pushed, so the click's sound cannot start earlier than this time.
    const double clickedAt = SecondsSinceOpen();
    backend_test::PushMouseClick(static_cast<int>(button.x), static_cast<int>(button.y));
    RunFramesInRealTime(0.6);
    EXPECT_EQ(PopupMenu::Instance(), nullptr) << "the button closed the dialog";
    EXPECT_FALSE(PopupMenu::Displaying());

    window.reset(); // the sound output finishes its file
    std::string error;
    const backend_test::Recording heard = backend_test::WaveOutput::Read(error);
    ASSERT_TRUE(error.empty()) << error;
    // The quiet stretch ends 0.05 s early, so a small offset between the test's clock and the
    // recording doesn't pull the click into it.
    EXPECT_LT(heard.Rms(0.0, clickedAt - 0.05), 0.002f) << "nothing plays before the click";
    const double onset = heard.Onset(0.02f, clickedAt);
    EXPECT_GE(onset, clickedAt);
    EXPECT_GT(heard.Rms(onset, onset + 0.05), 0.02f) << "the click is heard";
}

// The text entry's overlay is drawn over the menus and a dialog: between a frame with the caret shown and one with it
// blinked off, the only change along the bar's line is the caret's thin bright column.
TEST_F(GameWindowTest, AnOpenTextEntryIsDrawnOverTheDialogWithItsCaretBlinking) {
    Module::UI::NoActonDialog::Display("Dialog.Title.Info", "Dialog.Msg.OpenUrl");
    RunFrames(60);
    engine::TextEntry::Open("Mira", {});
    RunFrames(2);
    const std::unique_ptr<engine::Image> shown = Screenshot();
    // The two shots must fall in opposite halves of the blink, so this frame count depends on the
    // caret's period. The 60 frames before the entry opened let the dialog come to rest, as any
    // other movement on these rows would count as a change.
    RunFrames(36);
    const std::unique_ptr<engine::Image> hidden = Screenshot();
    // Closed before the assertion, which would leave the test early with the entry still open.
    engine::TextEntry::Close();
    ASSERT_TRUE(shown && hidden);
    int changed = 0;
    // Both bounds start outside the picture, so the first changed pixel sets them. With no change
    // in a picture 1280 wide, right - left is -1281 and passes the width check; the pixel count
    // and the brightness are what fail then.
    int left = shown->Width();
    int right = -1;
    int brightest = 0;
    for (int y = 16; y < 48; ++y) {
        for (int x = 0; x < shown->Width(); ++x) {
            const Rgb on = ToRgb(shown->PixelAt(x, y));
            const Rgb off = ToRgb(hidden->PixelAt(x, y));
            // The channel differences are summed, up to 765. A shift of 50 in all three makes 150
            // and still doesn't count, while white over black makes the full 765.
            if (std::abs(on.r - off.r) + std::abs(on.g - off.g) + std::abs(on.b - off.b) > 150) {
                ++changed;
                left = std::min(left, x);
                right = std::max(right, x);
                brightest = std::max(brightest, on.r + on.g + on.b);
            }
        }
    }
    EXPECT_GT(changed, 10) << "the caret blinked on the bar";
    EXPECT_LE(right - left, 4) << "nothing else changed on the bar's line";
    EXPECT_GT(left, 16) << "after the text's margin";
    EXPECT_GT(brightest, 600) << "a white caret";
}

// The network goes while the game asks for it: the no-connection dialog holds the caller, its retry counts down,
// checks and fails with the error sound; with the network back, the retry closes it and the caller goes on.
TEST_F(GameWindowTest, TheNoConnectionDialogHoldsARequiredCheckUntilTheNetworkIsBack) {
    const auto answer = [this](const std::string& body) {
        // The body is captured by value because the handler outlives this call. The test relies on
        // a later registration for the same path taking over from the one made in SetUp.
        backendStandIn.On("GET", "/connection_check.html", [body](const auto&) {
            return testing_support::BackendAnswer{200, body};
        });
    };
    answer(""); // an empty check page is no answer
    Module::Online::NetChecker::SetOnline(false);
    // The result is polled, not waited for: this thread also runs the frames that the dialog and
    // the check need to get on.
    auto check = Module::Online::NetworkCheck::GetStatusWithDialog(true);
    RunFramesInRealTime(1.0);
    InternetLostDialog* dialog = InternetLostDialog::current();
    ASSERT_NE(dialog, nullptr);
    Module::UI::UIOstrelButton& retry = *dialog->retryButton;
    const std::unique_ptr<engine::Image> frame = Screenshot();
    ASSERT_NE(frame, nullptr);
    const engine::Vector2 button = OnScreen(retry, frame->Height());
    const Rgb panel = ToRgb(frame->PixelAt(frame->Width() / 2, frame->Height() / 2));
    EXPECT_LT(panel.r, 120) << "the dialog's dark frame, so its white texts show";
    EXPECT_GT(panel.b, panel.r) << "the dialog's dark frame, so its white texts show";
    const Rgb buttonColour = ToRgb(frame->PixelAt(static_cast<int>(button.x) - 60, static_cast<int>(button.y)));
    EXPECT_GT(buttonColour.r, 150) << "the retry button's orange frame";
    EXPECT_LT(buttonColour.b, 100) << "the retry button's orange frame";

    backend_test::PushMouseClick(static_cast<int>(button.x), static_cast<int>(button.y));
    std::vector<std::string> shown{retry.label->Text()};
    double checkedAt = 0;
    // The label is looked at after each frame and stored when it differs from the last text, so a
    // repeated text adds nothing and one that lasts less than a frame would be missed. Five
    // seconds must cover the countdown and the failed check.
    RunFramesInRealTime(5.0, [&] {
        if (retry.label->Text() != shown.back()) {
            shown.push_back(retry.label->Text());
            checkedAt = shown.back() == "CHECKING..." ? SecondsSinceOpen() : checkedAt;
        }
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"RETRY", "3", "2", "1", "CHECKING...", "RETRY"}));
    EXPECT_TRUE(retry.IsInteractable()) << "offline still: retry again";
    EXPECT_FALSE(check.IsCompleted());

    answer("ok");
    backend_test::PushMouseClick(static_cast<int>(button.x), static_cast<int>(button.y));
    // This wait has to span a whole new countdown and the check after it. The dialog is expected
    // to be gone at the end, so retry must not be used from here on.
    RunFramesInRealTime(4.5);
    EXPECT_EQ(InternetLostDialog::current(), nullptr);
    ASSERT_TRUE(check.IsCompleted()) << "the caller goes on";

    window.reset(); // the sound output finishes its file
    std::string error;
    const backend_test::Recording heard = backend_test::WaveOutput::Read(error);
    ASSERT_TRUE(error.empty()) << error;
    // The search starts at the check, which keeps the sound of the earlier click on retry out of
    // it.
    const double onset = heard.Onset(0.02f, checkedAt);
    EXPECT_LT(onset, checkedAt + 1.5) << "the error sound after the failed check";
}

} // namespace
