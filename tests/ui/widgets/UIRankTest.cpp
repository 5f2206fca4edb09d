/*
 * Checks how a UIRank badge turns a rank number, a named sprite or the player's own rank into a
 * picture and a number. The fixture builds a parent with a sprite child and a label child and adds
 * the UIRank last. A rank outside the table hides the badge by scaling it to zero, so the tests
 * watch the scale as well as the sprite name and text.
 */
#include "ui/widgets/UIRank.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <gtest/gtest.h>

namespace {

using Module::UI::UIRank;

class UIRankTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& badge = engine::SceneObject::Create("Rank");
        auto& picture = engine::SceneObject::Create("Badge");
        picture.GetTransform().SetParent(&badge.GetTransform(), false);
        sprite = &picture.AddComponent<UIOstrelSprite>();
        auto& number = engine::SceneObject::Create("No");
        number.GetTransform().SetParent(&badge.GetTransform(), false);
        label = &number.AddComponent<UIOstrelLabel>();
        // The badge is given no references, so it has to find the sprite and label among its
        // children, which must therefore exist by now.
        rank = &badge.AddComponent<UIRank>();
    }
    engine::Vector3 Scale() const { return rank->GetTransform().LocalScale(); }

    UIOstrelSprite* sprite = nullptr;
    UIOstrelLabel* label = nullptr;
    UIRank* rank = nullptr;
};

TEST_F(UIRankTest, AKnownRankShowsItsBadgeAndNumberAndAnUnknownOneHidesTheBadge) {
    rank->Show(7); // the first step of the second rank of the content's table
    EXPECT_EQ(sprite->SpriteName(), "sprite_Rank_Amateur_01");
    EXPECT_EQ(label->Text(), "7");
    EXPECT_EQ(Scale(), engine::Vector3::One());

    rank->Show(0);
    EXPECT_EQ(Scale(), engine::Vector3::Zero());
    EXPECT_EQ(sprite->SpriteName(), "sprite_Rank_Amateur_01") << "picture and number are left as they were";
    // The object stays active while hidden; only its scale is zero, and the next valid rank brings
    // it back.
    EXPECT_TRUE(rank->GetSceneObject().ActiveSelf());

    rank->Show(2);
    EXPECT_EQ(Scale(), engine::Vector3::One()) << "a known rank shows the badge again";
    EXPECT_EQ(sprite->SpriteName(), "sprite_Rank_Rookie_02");
}

TEST_F(UIRankTest, ANamedBadgeShowsAfterAHiddenOneAndThePlayersRankIsTheDefault) {
    // Starting from a hidden badge shows that the overload with a sprite name also restores the
    // scale. It takes its picture from the caller, so 17 is only the number shown.
    rank->Show(100000);
    EXPECT_EQ(Scale(), engine::Vector3::Zero());
    rank->Show("sprite_Rank_Pro_03", 17);
    EXPECT_EQ(Scale(), engine::Vector3::One());
    EXPECT_EQ(sprite->SpriteName(), "sprite_Rank_Pro_03");
    EXPECT_EQ(label->Text(), "17");

    // Show() without arguments reads the rank from the current user's profile at the time of the
    // call.
    PlayerDB::User().rank = 3;
    rank->Show();
    EXPECT_EQ(label->Text(), "3");
    EXPECT_EQ(sprite->SpriteName(), "sprite_Rank_Rookie_03");
}

} // namespace
