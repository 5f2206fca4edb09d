/*
 * Checks what a UIPriceTag shows for prices in game currencies, for store prices given as text and
 * for purchasable items. The fixture builds a tag whose content holds a label and three currency
 * icons, wires them up by hand and resets the tag. The tests then set prices, often two in a row,
 * because the icon of the earlier price must be hidden or kept depending on the later one.
 */
#include "ui/widgets/UIPriceTag.h"

#include "data/records/IPurchasable.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "ui/localization/LocalizationTest.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <gtest/gtest.h>

namespace {

using Module::UI::UIPriceTag;

class UIPriceTagTest : public testing_support::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        engine::SceneObject& object = engine::SceneObject::Create("Price");
        engine::SceneObject& container = Child(object, "Content");
        label = &Child(container, "Label").AddComponent<UIOstrelLabel>();
        cash = &Child(container, "Cash").AddComponent<UIOstrelSprite>();
        gold = &Child(container, "Gold").AddComponent<UIOstrelSprite>();
        fuel = &Child(container, "Fuel").AddComponent<UIOstrelSprite>();
        tag = &object.AddComponent<UIPriceTag>();
        tag->priceTagContainer = &container.GetTransform();
        tag->priceLabel = label;
        tag->cashIcon = cash;
        tag->goldIcon = gold;
        tag->fuelIcon = fuel;
        // Reset comes last, once the container, label and icons are assigned, so that it can act
        // on all of them.
        tag->Reset();
    }
    engine::SceneObject& Child(engine::SceneObject& parent, const char* name) {
        engine::SceneObject& child = engine::SceneObject::Create(name);
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }
    // ActiveSelf reads the icon object's own switch, so the answer does not depend on whether its
    // parents are active.
    static bool Shown(const UIOstrelSprite* icon) { return icon->GetSceneObject().ActiveSelf(); }
    float ContentX() const { return tag->priceTagContainer->LocalPosition().x; }

    // These only point at components that live on the scene objects; the fixture does not own or
    // delete them.
    UIPriceTag* tag = nullptr;
    UIOstrelLabel* label = nullptr;
    UIOstrelSprite* cash = nullptr;
    UIOstrelSprite* gold = nullptr;
    UIOstrelSprite* fuel = nullptr;
};

TEST_F(UIPriceTagTest, AnInGamePriceShowsItsAmountAndOnlyItsOwnIcon) {
    // Fuel is shown first so that the cash price has an icon to hide; otherwise the check that
    // fuel is hidden would prove little.
    tag->SetIngamePrice(FundType::Fuel, 3);
    EXPECT_TRUE(Shown(fuel));
    tag->SetIngamePrice(FundType::Cash, 1234);
    EXPECT_EQ(label->Text(), "1,234");
    EXPECT_TRUE(Shown(cash));
    EXPECT_FALSE(Shown(fuel));
    EXPECT_FALSE(Shown(gold));
    // An in-game price moves the content 22 units to the right, while a store price, which has no
    // icon, puts it back at 0.
    EXPECT_EQ(ContentX(), 22.0f);
    EXPECT_EQ(label->GetOverflow(), engine::UILabel::Overflow::ResizeFreely);
}

TEST_F(UIPriceTagTest, AStorePriceHasNoIconAndSitsAtTheCentre) {
    tag->SetIngamePrice(FundType::Gold, 50);
    tag->SetRealPrice("$4.99");
    EXPECT_EQ(label->Text(), "$4.99");
    EXPECT_FALSE(Shown(gold));
    EXPECT_EQ(ContentX(), 0.0f);
    EXPECT_EQ(label->GetOverflow(), engine::UILabel::Overflow::ResizeFreely) << "the label keeps resizing freely";
}

// A bundle has no icon of its own and does not touch the current one. On a fresh tag no icon
// shows; after a gold price the gold icon stays, although the amount changes to 100.
TEST_F(UIPriceTagTest, ABundlePriceKeepsTheIconShownLast) {
    tag->SetIngamePrice(FundType::Bundle, 100);
    EXPECT_EQ(label->Text(), "100");
    EXPECT_EQ(tag->CurrentCurrencyIcon(), nullptr);
    EXPECT_FALSE(Shown(cash) || Shown(gold) || Shown(fuel));
    tag->SetIngamePrice(FundType::Gold, 10);
    tag->SetIngamePrice(FundType::Bundle, 100);
    EXPECT_TRUE(Shown(gold));
    EXPECT_EQ(tag->CurrentCurrencyIcon(), gold);
}

TEST_F(UIPriceTagTest, APriceGivenAsTextCountsOnlyWhenItIsAPlainInteger) {
    // The cash price of 7 is the mark to watch: a rejected text must leave both amount and icon
    // alone, so neither "7" nor the cash icon may change.
    tag->SetIngamePrice(FundType::Cash, 7);
    for (const char* text : {"12a", "", "1,200", "1.5", "abc"}) {
        tag->SetIngamePrice(FundType::Gold, std::string(text));
        EXPECT_EQ(label->Text(), "7") << text;
        EXPECT_TRUE(Shown(cash)) << text;
    }
    // The accepted text is parsed and formatted again, so "1200" shows as "1,200", a form that is
    // itself refused as input.
    tag->SetIngamePrice(FundType::Gold, std::string("1200"));
    EXPECT_EQ(label->Text(), "1,200");
    EXPECT_TRUE(Shown(gold));
}

TEST_F(UIPriceTagTest, APurchasableGivesItsCurrencyAndPrice) {
    struct Livery : IPurchasable {
        std::int32_t ID() const override { return 4; }
        FundType Currency() const override { return FundType::Gold; }
        std::int32_t Price() const override { return 250; }
    } livery;
    tag->SetIngamePrice(livery);
    EXPECT_EQ(label->Text(), "250");
    EXPECT_TRUE(Shown(gold));
}

TEST_F(UIPriceTagTest, ATagWithoutContentOrIconsStillShowsItsPrice) {
    engine::SceneObject& object = engine::SceneObject::Create("Bare");
    auto& bareLabel = object.AddComponent<UIOstrelLabel>();
    auto& bare = object.AddComponent<UIPriceTag>();
    // Only the label is assigned, so the tag has to set its text without a container to move or an
    // icon to switch.
    bare.priceLabel = &bareLabel;
    bare.SetIngamePrice(FundType::Credits, 5);
    EXPECT_EQ(bareLabel.Text(), "5");
}

} // namespace
