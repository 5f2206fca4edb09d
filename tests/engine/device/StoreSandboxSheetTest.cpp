/*
 * Drives the store sandbox through its purchase sheet, as a player would with touches, and checks
 * the translated texts that device screens use. The fixture sets up a sandbox selling one product
 * and a game button beside it. A purchase opens the sheet in the device overlay, a tap on one of
 * its buttons answers it, and the result reaches the recording listener. The text tests need
 * neither sandbox nor screen.
 */
#include "engine/device/StoreSandboxSheet.h"
#include "engine/core/Json.h"
#include "engine/device/Culture.h"
#include "engine/device/DeviceOverlay.h"
#include "engine/device/DeviceTexts.h"
#include "engine/device/RecordingStoreListener.h"
#include "engine/render/Camera.h"
#include "engine/resources/Content.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScreenFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using engine::DeviceOverlay;
using engine::StoreSandboxSheet;
using Answer = engine::StoreSandbox::SheetAnswer;

// The number beside a product is its place in the price list of the currency, so "cash_small" with
// 0 costs the first USD price, "0.99".
const engine::Json Catalogue = {
    {"decimals", 2},
    {"pricePoints", {{"USD", {"0.99"}}}},
    {"products", {{"cash_small", 0}}},
};

// The sandbox selling one pack beside a game screen with a button in its corner, on a scripted touch screen.
class StoreSandboxSheetTest : public UIScreenFixture {
protected:
    void SetUp() override {
        // The base class comes first, because the panel used below belongs to it.
        UIScreenFixture::SetUp();
        const std::string key =
            engine::Content::ReadText(engine::Content::Root() / engine::StoreSandbox::KeyFile).value_or("");
        sandbox = std::make_unique<engine::StoreSandbox>(folder.Path() / "account.json", key, Catalogue, "USD");
        sandbox->Initialize({{"cash_small", engine::StoreProductType::Consumable}}, listener);
        engine::UITexture& gameButton = AddButton(panel->GetSceneObject(), "Game Button", GameCorner, 120, 120);
        engine::UIEventListener::Get(gameButton.GetSceneObject()).onClick = [this](engine::SceneObject&) {
            ++gameClicks;
        };
        // Gives Initialize the frames it needs to answer before a test starts a purchase.
        RunFrames(2);
    }
    void TearDown() override {
        // The sandbox has to go before the base class takes down the scene in which its sheet is
        // shown.
        sandbox.reset();
        UIScreenFixture::TearDown();
    }

    // The sheet must be open, since Current() is used unchecked. The button's local position
    // serves as the touch point, in the coordinates that also place the game button. The frames
    // afterwards let the answer reach the listener and the sheet close.
    void TapButton(Answer answer) {
        const engine::Vector3 at = StoreSandboxSheet::Current()->Button(answer).GetTransform().LocalPosition();
        Tap({at.x, at.y});
        RunFrames(2);
    }

    static constexpr engine::Vector2 GameCorner{-560.0f, 280.0f};
    testing_support::TempFolder folder;
    device_test::RecordingListener listener;
    std::unique_ptr<engine::StoreSandbox> sandbox;
    int gameClicks = 0;
};

TEST_F(StoreSandboxSheetTest, TheSheetShowsThePurchaseAboveEverythingAndTakesEveryTouchUntilAnswered) {
    sandbox->InitiatePurchase("cash_small");
    RunFrames(1);
    StoreSandboxSheet* sheet = StoreSandboxSheet::Current();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->ProductLabel().Text(), "cash_small");
    EXPECT_EQ(sheet->PriceLabel().Text(), "0.99 USD");
    DeviceOverlay* overlay = DeviceOverlay::Current();
    ASSERT_NE(overlay, nullptr);
    EXPECT_GT(overlay->GetSceneObject().GetComponent<engine::Camera>()->Depth(),
              camera->GetSceneObject().GetComponent<engine::Camera>()->Depth())
        << "drawn after the game's UI";

    // This touch lands exactly on the game button, so only the sheet can keep the click from it.
    Tap(GameCorner);
    RunFrames(2);
    EXPECT_EQ(gameClicks, 0) << "the backdrop takes the touch";
    EXPECT_TRUE(sandbox->SheetOpen());

    TapButton(Answer::Cancel);
    EXPECT_EQ(listener.events.back(), "failed cash_small 4 described");
    EXPECT_FALSE(sandbox->SheetOpen());
    EXPECT_EQ(StoreSandboxSheet::Current(), nullptr);
    EXPECT_EQ(DeviceOverlay::Current(), nullptr) << "the overlay goes with its last layer";
    // No frames are run after this tap, so Tap alone delivers a click. The count of 0 above was
    // therefore not just a click still on its way.
    Tap(GameCorner);
    EXPECT_EQ(gameClicks, 1) << "the game hears touches again";
}

TEST_F(StoreSandboxSheetTest, EachButtonGivesItsAnswer) {
    for (const device_test::SheetOutcome& row : device_test::SheetOutcomes()) {
        // Without a reset the order left unpaid by PayLater would make the next purchase of the
        // same product fail.
        sandbox->Account().Reset();
        sandbox->InitiatePurchase("cash_small");
        RunFrames(1);
        ASSERT_NE(StoreSandboxSheet::Current(), nullptr);
        TapButton(row.answer);
        EXPECT_EQ(listener.events.back(), row.event);
        EXPECT_EQ(StoreSandboxSheet::Current(), nullptr);
    }
}

TEST(DeviceTextsTest, TheDevicesLanguageWithEnglishForWhatItLacks) {
    struct Case {
        const char* locale;
        const char* key;
        std::string text;
    };
    // A language without a table falls back to English, and a key found nowhere comes back as its
    // own text. Both "_" and "-" separate language and region.
    const Case cases[] = {
        {"de_DE.UTF-8", "StoreSheet.Buy", "Kaufen"},      {"tr-TR", "StoreSheet.Cancel", "İptal"},
        {"pt_BR", "StoreSheet.PayLater", "Pagar depois"}, {"xx_YY", "StoreSheet.Buy", "Buy"},
        {"C", "StoreSheet.DeclineCard", "Decline card"},  {"fr_FR", "No.Such.Key", "No.Such.Key"},
    };
    for (const Case& row : cases) {
        engine::Culture::SetCurrent(row.locale);
        EXPECT_EQ(engine::DeviceTexts::Get(row.key), row.text) << row.locale;
    }
    // The culture is shared by the whole process, so the forced one is dropped for later tests.
    engine::Culture::SetCurrent(std::nullopt);
}

TEST(DeviceTextsTest, EveryLanguageHasEveryEnglishKey) {
    const engine::Json tables =
        engine::ParseJson(
            engine::Content::ReadText(engine::Content::Root() / engine::DeviceTexts::ContentFile).value_or(""))
            .value_or(engine::Json());
    ASSERT_TRUE(tables.is_object());
    // "en" stands first, so its table is known to exist before the inner loop reads it. The check
    // goes one way: a key that English lacks is not reported.
    for (const char* language : {"en", "de", "es", "fr", "id", "it", "pt", "tr"}) {
        ASSERT_TRUE(tables.contains(language)) << language;
        for (const auto& [key, text] : tables["en"].items()) {
            EXPECT_TRUE(tables[language].contains(key)) << language << " lacks " << key;
        }
    }
}

} // namespace
