/*
 * Checks what the overlay shows for an open TextEntry. The tests change the static entry, run a
 * frame so that the overlay takes the change in, and then read its label, caret and underline. The
 * overlay appears in the frame after Open and goes away once the entry has ended, so a reference
 * to it holds only in between.
 */
#include "engine/device/TextEntryOverlay.h"
#include "engine/core/SceneObject.h"
#include "engine/device/TextEntry.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::TextEntry;
using engine::TextEntryOverlay;

// The overlay on a 1280 x 720 screen; frames at time scale 0, so the blink is seen to count real time.
class TextEntryOverlayTest : public testing_support::EngineTest {
protected:
    // The drawable size is set before the platform becomes the back end, so the first size the
    // engine can read from it is already 1280 x 720.
    void SetUp() override {
        EngineTest::SetUp();
        platform = std::make_shared<engine::NullPlatform>();
        platform->SetDrawableSize(1280, 720);
        engine::Platform::SetBackend(platform);
        engine::Time::SetTimeScale(0.0f);
    }
    // The entry is static and would outlast a test that leaves it open, so it is closed here while
    // the engine is still up.
    void TearDown() override {
        TextEntry::Close();
        EngineTest::TearDown();
    }
    // Call this only with an entry open and a frame run since, because the pointer is dereferenced
    // even when the check fails. ASSERT_NE cannot stand here: it returns without a value, which a
    // function returning a reference does not allow.
    static TextEntryOverlay& Overlay() {
        TextEntryOverlay* overlay = TextEntryOverlay::Current();
        EXPECT_NE(overlay, nullptr);
        return *overlay;
    }

    std::shared_ptr<engine::NullPlatform> platform;
};

TEST_F(TextEntryOverlayTest, AnOpenEntryIsDrawnAboveEveryCameraWithoutTakingTouchesUntilItEnds) {
    EXPECT_EQ(TextEntryOverlay::Current(), nullptr);
    TextEntry::Open("Mira", {});
    RunFrames(1);
    TextEntryOverlay& overlay = Overlay();
    EXPECT_EQ(overlay.Label().Text(), "Mira");
    const engine::SceneObject& object = overlay.GetSceneObject();
    ASSERT_NE(object.GetComponent<engine::Camera>(), nullptr);
    EXPECT_EQ(object.GetComponent<engine::Camera>()->Depth(), TextEntryOverlay::CameraDepth);
    EXPECT_EQ(object.GetComponent<engine::Camera>()->CullingMask(), 0) << "the UI only, no world";
    EXPECT_FALSE(object.GetComponent<engine::UICamera>()->useMouse);
    EXPECT_FALSE(object.GetComponent<engine::UICamera>()->useTouch);
    std::vector<engine::UiBatch> batches;
    object.GetComponent<engine::UIRoot>()->CollectUiBatches(*object.GetComponent<engine::Camera>(), batches);
    EXPECT_FALSE(batches.empty()) << "its own camera draws the bar, text and caret";

    TextEntry::Open("Other", {});
    RunFrames(1);
    // Comparing addresses shows that reopening keeps the same object instead of building a second
    // one.
    EXPECT_EQ(TextEntryOverlay::Current(), &overlay) << "one overlay for a reopened entry";
    TextEntry::End(true);
    // Close is not called, so the end of the entry must be enough to remove the overlay.
    RunFrames(2);
    EXPECT_EQ(TextEntryOverlay::Current(), nullptr) << "gone once the entry is done";
}

TEST_F(TextEntryOverlayTest, TheCaretBlinksOnRealTimeAndAnEditShowsItAtOnceFurtherOn) {
    TextEntry::Open("Mira", {});
    RunFrames(1);
    TextEntryOverlay& overlay = Overlay();
    EXPECT_TRUE(overlay.CaretShown());
    const float before = overlay.CaretPosition().x;
    // The extra 0.05 s keeps the checks clear of the moment the caret switches. The later waits
    // are whole periods and keep that margin: with half a second each, the checks fall near 0.55,
    // 1.05 and 1.55 s and find it off, on and off.
    RunSeconds(TextEntryOverlay::BlinkSeconds + 0.05f);
    EXPECT_FALSE(overlay.CaretShown()) << "off after half a second of real time, the game's time stopped";
    RunSeconds(TextEntryOverlay::BlinkSeconds);
    EXPECT_TRUE(overlay.CaretShown());
    RunSeconds(TextEntryOverlay::BlinkSeconds);
    EXPECT_FALSE(overlay.CaretShown());
    // The caret is hidden at this point, so showing it one frame later can only come from the
    // edit. The longer text also carries the caret further right.
    TextEntry::SetText("Mira Lo");
    RunFrames(1);
    EXPECT_TRUE(overlay.CaretShown()) << "an edit shows the caret";
    EXPECT_GT(overlay.CaretPosition().x, before);
    TextEntry::SetEditing(0, "");
    RunFrames(1);
    EXPECT_LT(overlay.CaretPosition().x, before) << "at the start";
}

TEST_F(TextEntryOverlayTest, TheCompositionShowsAtTheCaretUnderlined) {
    TextEntry::Open("ab", {});
    RunFrames(1);
    TextEntryOverlay& overlay = Overlay();
    EXPECT_EQ(overlay.UnderlineWidth(), 0);
    TextEntry::SetEditing(0, "");
    RunFrames(1);
    const float start = overlay.CaretPosition().x;
    // The composition goes in after the first byte, so the label reads "a" + "ka" + "b" while the
    // entry's own text stays "ab".
    TextEntry::SetEditing(1, "ka");
    RunFrames(1);
    EXPECT_EQ(overlay.Label().Text(), "akab");
    EXPECT_EQ(TextEntry::Text(), "ab") << "composed text is not text yet";
    EXPECT_GT(overlay.UnderlineWidth(), 0);
    EXPECT_GT(overlay.UnderlinePosition().x, start) << "after the first letter";
    // The caret belongs at the right end of the underline; the tolerance of 1 leaves room for
    // rounding.
    EXPECT_NEAR(overlay.CaretPosition().x, overlay.UnderlinePosition().x + overlay.UnderlineWidth(), 1.0f)
        << "the caret after the composition";
    // An empty composition withdraws the pending letters without committing them, and the
    // underline goes back to zero width.
    TextEntry::SetEditing(1, "");
    RunFrames(1);
    EXPECT_EQ(overlay.Label().Text(), "ab");
    EXPECT_EQ(overlay.UnderlineWidth(), 0);
}

} // namespace
