/*
 * Buys a product twice through the store and answers the sandbox's sheet with simulated mouse
 * clicks, once to buy and once to cancel. Each purchase opens a sheet, frames run until it exists,
 * and its widgets' positions are turned into window pixels for sampling and clicking. The outcome
 * is read from the listener and from the player's cash. Nothing advances unless frames are run, so
 * every wait is a bounded frame loop.
 */
#include "MenuSceneWindowTest.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "engine/backends/support/PushedInput.h"
#include "engine/backends/support/Rgb.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/DeviceOverlay.h"
#include "engine/device/StoreSandboxSheet.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "garage/services/IPurchaseListener.h"
#include "store/PurchasingManager.h"
#include "support/TempDataFolderEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using backend_test::Rgb;
using backend_test::ToRgb;

// Registered during static initialisation, before any test runs. googletest takes ownership of the
// environment, so nothing here deletes it, and the pointer exists only to give the call a place at
// namespace scope.
[[maybe_unused]] testing::Environment* const dataFolder =
    testing::AddGlobalTestEnvironment(new testing_support::TempDataFolderEnvironment);

// The device's own screens over the game in its window.
class DeviceOverlayWindowTest : public app_testing::MenuSceneWindowTest {
protected:
    // The condition is checked before each frame and once more after the last, so one that already
    // holds costs no frame, and it must be harmless to call repeatedly.
    bool RunFramesUntil(const std::function<bool()>& done, int mostFrames = 600) {
        for (int frame = 0; frame < mostFrames && !done(); ++frame) {
            RunFrames(1);
        }
        return done();
    }
};

class StatusListener : public Module::Store::IPurchaseListener {
public:
    // Keeps every answer in order, so comparing with a one-element vector also catches a purchase
    // reported twice.
    std::vector<Module::Store::PurchaseStatus> heard;
    void OnPurchaseComplete(const std::string&, Module::Store::PurchaseStatus status) override {
        heard.push_back(status);
    }
};

// Where the device overlay shows a widget's centre, in pixels from the window's top left.
engine::Vector2 OnOverlay(const engine::Component& widget, int screenHeight) {
    // Needs a live overlay, since Current() is dereferenced. The camera counts y from the bottom
    // and the window from the top: at height 720, a y of 200 becomes 520.
    const auto* camera = engine::DeviceOverlay::Current()->GetSceneObject().GetComponent<engine::UICamera>();
    const engine::Vector2 fromBottom = camera->WorldToScreen(widget.GetTransform().Position());
    return {fromBottom.x, static_cast<float>(screenHeight) - fromBottom.y};
}

// The store sandbox's purchase sheet over the menus, the game dimmed behind it: a click on Buy grants the pack, and a
// click on Cancel ends the next purchase as the player's cancel.
TEST_F(DeviceOverlayWindowTest, TheStoreSheetIsDrawnOverTheMenusAndItsButtonsAnswerClicks) {
    using Answer = engine::StoreSandbox::SheetAnswer;
    using Module::Store::PurchaseStatus;
    Module::Store::PurchasingManager& store = Module::Store::PurchasingManager::Instance();
    auto started = store.Initialize(true);
    ASSERT_TRUE(RunFramesUntil([&started] { return started.IsCompleted(); }));
    ASSERT_TRUE(Module::Store::PurchasingManager::IsReady());
    // Taken before the purchase starts, as the undimmed reference for the corner pixel.
    const std::unique_ptr<engine::Image> before = Screenshot();
    StatusListener listener;
    const std::int32_t cash = PlayerDB::Inventory().cash;

    store.BuyProduct(*store.GetSku("cash_10k"), "shop_screen", &listener);
    ASSERT_TRUE(RunFramesUntil([] { return engine::StoreSandboxSheet::Current() != nullptr; }));
    RunFrames(2);
    const std::unique_ptr<engine::Image> shown = Screenshot();
    ASSERT_TRUE(before && shown);
    const engine::StoreSandboxSheet& sheet = *engine::StoreSandboxSheet::Current();
    const int height = shown->Height();
    const Rgb cornerBefore = ToRgb(before->PixelAt(4, 4));
    const Rgb corner = ToRgb(shown->PixelAt(4, 4));
    // The channel sum must fall below three quarters of the old one, plus 3: from 300 it must be
    // under 228. The extra 3 lets a corner that was already black pass.
    EXPECT_LT(corner.r + corner.g + corner.b, (cornerBefore.r + cornerBefore.g + cornerBefore.b) * 3 / 4 + 3)
        << "the game dimmed behind the sheet";
    const engine::Vector2 buy = OnOverlay(sheet.Button(Answer::Buy), height);
    // Samples 200 pixels left of the button's centre, so the button must reach at least that far.
    const Rgb buyColour = ToRgb(shown->PixelAt(static_cast<int>(buy.x) - 200, static_cast<int>(buy.y)));
    EXPECT_GT(buyColour.g, buyColour.r + 60) << "the green Buy button";
    const engine::Vector2 price = OnOverlay(sheet.PriceLabel(), height);
    int priceGlyphs = 0;
    for (int x = static_cast<int>(price.x) - 60; x < static_cast<int>(price.x) + 60; ++x) {
        const Rgb pixel = ToRgb(shown->PixelAt(x, static_cast<int>(price.y)));
        // Counts pixels along one row, 60 to either side of the price's centre. A pixel of 40,
        // 200, 120 counts, while white does not, as its green is no higher than its blue.
        priceGlyphs += pixel.g > 150 && pixel.g > pixel.b + 40 ? 1 : 0;
    }
    EXPECT_GT(priceGlyphs, 5) << "the price's green text";

    backend_test::PushMouseClick(static_cast<int>(buy.x), static_cast<int>(buy.y));
    ASSERT_TRUE(RunFramesUntil([&listener] { return !listener.heard.empty(); }));
    EXPECT_EQ(listener.heard, (std::vector<PurchaseStatus>{PurchaseStatus::Verified}));
    EXPECT_EQ(PlayerDB::Inventory().cash, cash + 10000);
    // The overlay must be gone within five frames of the answer, not merely at some later time.
    EXPECT_TRUE(RunFramesUntil([] { return engine::DeviceOverlay::Current() == nullptr; }, 5));

    // Without this the next wait for an answer would end at once on the first purchase's status.
    listener.heard.clear();
    store.BuyProduct(*store.GetSku("cash_10k"), "shop_screen", &listener);
    ASSERT_TRUE(RunFramesUntil([] { return engine::StoreSandboxSheet::Current() != nullptr; }));
    RunFrames(2);
    // The sheet is fetched anew because the earlier reference belongs to the first purchase.
    const engine::Vector2 cancel = OnOverlay(engine::StoreSandboxSheet::Current()->Button(Answer::Cancel), height);
    backend_test::PushMouseClick(static_cast<int>(cancel.x), static_cast<int>(cancel.y));
    ASSERT_TRUE(RunFramesUntil([&listener] { return !listener.heard.empty(); }));
    EXPECT_EQ(listener.heard, (std::vector<PurchaseStatus>{PurchaseStatus::UserCanceled}));
    // Still only the first purchase's 10000 on top of the starting cash: cancelling grants nothing
    // and takes nothing back.
    EXPECT_EQ(PlayerDB::Inventory().cash, cash + 10000);
}

} // namespace
