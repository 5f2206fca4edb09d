/*
 * Builds the purchase sheet as a layer of the device overlay and keeps one shared reference to the
 * sheet that is up. Show takes down the previous sheet, adds a layer and has Build fill it from
 * the store's open purchase. A button press only runs the caller's function with that button's
 * answer; taking the sheet down is left to Hide.
 */
#include "engine/device/StoreSandboxSheet.h"

#include "engine/core/SceneObject.h"
#include "engine/device/DeviceOverlay.h"
#include "engine/device/DeviceTexts.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"

namespace engine {

namespace {

constexpr Color Sheet{0.12f, 0.13f, 0.16f, 1.0f};
constexpr Color Hint{0.7f, 0.72f, 0.76f, 1.0f};
constexpr Color PriceColour{0.55f, 0.9f, 0.6f, 1.0f};
constexpr Color BuyColour{0.13f, 0.59f, 0.33f, 1.0f};
constexpr Color OtherColour{0.3f, 0.32f, 0.36f, 1.0f};

struct ButtonPlace {
    StoreSandbox::SheetAnswer answer;
    const char* key;
    Vector2 at;
    Vector2 size;
    Color colour;
};

// The three lower buttons stand 205 apart and are 190 wide, which leaves gaps of 15 and makes the
// row 600 wide (2 * 205 + 190), the same as Buy.
constexpr ButtonPlace Buttons[] = {
    {StoreSandbox::SheetAnswer::Buy, "StoreSheet.Buy", {0.0f, -50.0f}, {600.0f, 72.0f}, BuyColour},
    {StoreSandbox::SheetAnswer::PayLater, "StoreSheet.PayLater", {-205.0f, -140.0f}, {190.0f, 64.0f}, OtherColour},
    {StoreSandbox::SheetAnswer::DeclineCard, "StoreSheet.DeclineCard", {0.0f, -140.0f}, {190.0f, 64.0f}, OtherColour},
    {StoreSandbox::SheetAnswer::Cancel, "StoreSheet.Cancel", {205.0f, -140.0f}, {190.0f, 64.0f}, OtherColour},
};

Ref<StoreSandboxSheet>& Shown() {
    static Ref<StoreSandboxSheet> shown;
    return shown;
}

} // namespace

void StoreSandboxSheet::Show(const StoreSandbox& store, Answering answer) {
    // Without this an older layer would stay up with no reference left to remove it by.
    Hide();
    SceneObject& layer = DeviceOverlay::AddLayer("Store Sheet");
    StoreSandboxSheet& sheet = layer.AddComponent<StoreSandboxSheet>();
    sheet.Build(store, answer);
    Shown() = &sheet;
}

void StoreSandboxSheet::Hide() {
    if (StoreSandboxSheet* sheet = Current()) {
        // Cleared first, so Current already gives null while the layer is being removed.
        Shown() = nullptr;
        DeviceOverlay::RemoveLayer(sheet->GetSceneObject());
    }
}

StoreSandboxSheet* StoreSandboxSheet::Current() {
    return Shown().Get();
}

// The answer's numeric value is the index, so the answers must stay within 0 to 3 to fit the
// array.
const UITexture& StoreSandboxSheet::Button(StoreSandbox::SheetAnswer answer) const {
    return *buttons[static_cast<std::size_t>(answer)];
}

void StoreSandboxSheet::Build(const StoreSandbox& store, const Answering& answer) {
    SceneObject& layer = GetSceneObject();
    DeviceOverlay::AddQuad(layer, "Sheet", Sheet, {0.0f, 20.0f}, {680.0f, 420.0f}, 1);
    UILabel& title =
        DeviceOverlay::AddLabel(layer, "Title", store.StoreName() + " \u2014 " + DeviceTexts::Get("StoreSheet.Title"),
                                TitleFontSize, {0.0f, 190.0f}, 2);
    title.SetColor(Hint);
    // The product is used without a null check, so a purchase must be open when the sheet is
    // built.
    product = &DeviceOverlay::AddLabel(layer, "Product", store.SheetProduct()->id, ProductFontSize, {0.0f, 120.0f}, 2);
    price = &DeviceOverlay::AddLabel(layer, "Price", store.SheetPriceText(), ProductFontSize, {0.0f, 60.0f}, 2);
    price->SetColor(PriceColour);
    for (const ButtonPlace& place : Buttons) {
        // The function and the answer are captured by copy, as the button outlives both Show's
        // parameter and this loop.
        buttons[static_cast<std::size_t>(place.answer)] =
            &DeviceOverlay::AddButton(layer, place.key, DeviceTexts::Get(place.key), place.colour, place.at, place.size,
                                      2, [answer, given = place.answer] { answer(given); });
    }
}

} // namespace engine
