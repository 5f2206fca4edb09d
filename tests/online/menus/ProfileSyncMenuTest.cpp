/*
 * Shows the menu that lets a player choose between the copy of the game on the device and the one
 * in the cloud, and checks its texts, badges and outcome. The cloud's side is written into the
 * static OstrelCloud::RemoteUser before opening, and the device's side comes from PlayerDB. The
 * menu reports the choice by setting a state on the opener it was displayed for, and the tests
 * read it there. An open menu must be closed and given time to go before the next one is shown.
 */
#include "online/menus/ProfileSyncMenu.h"
#include "../OnlineMenuTest.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "data/settings/DefaultSettings.h"
#include "online/backend/OstrelCloud.h"
#include "online/menus/IProfile.h"
#include "ui/localization/Strings.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIRank.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Module::Online::IProfile;
using Module::Online::OstrelCloud;
using Module::Online::ProfileResponse;
using Module::Online::ProfileSyncMenu;

// Keeps the outcome in a public field, so a test can read what the menu wrote and also preset an
// outcome itself.
class Opener : public IProfile {
public:
    ProfileResponse State() const override { return state; }
    void SetState(ProfileResponse value) override { state = value; }
    ProfileResponse state = ProfileResponse::Pending;
};

// The conflict menu built from its content template over a sync answer of the test's own.
class ProfileSyncMenuTest : public online_tests::OnlineMenuTest {
protected:
    ProfileSyncMenuTest() : OnlineMenuTest("menu_ProfileSyncMenu") {}

    void SetUp() override {
        OnlineMenuTest::SetUp();
        // This record is static, so it is emptied first to drop what an earlier test put in; the
        // values below then describe a cloud copy for which both rank badges show.
        OstrelCloud::RemoteUser = {};
        OstrelCloud::RemoteUser.summary.verint = 1240;
        OstrelCloud::RemoteUser.summary.rank = 3;
        OstrelCloud::RemoteUser.summary.device = "Desk 7";
    }

    ProfileSyncMenu* Open() {
        // The menu holds on to this pointer, so the opener is a member of the fixture and not a
        // local that would end with the call.
        ProfileSyncMenu::Display(&opener);
        StepSeconds(1.0f);
        return ProfileSyncMenu::Instance();
    }
    // A badge that is not set counts as hidden.
    static bool Shown(const engine::Component* part) { return part && part->GetSceneObject().ActiveSelf(); }

    Opener opener;
};

TEST_F(ProfileSyncMenuTest, TheExplanationFollowsTheSyncAnswerFirstMatchFirst) {
    const std::pair<std::uint8_t, const char*> rows[] = {
        {3, "Profile.DevSync"}, {1, "Profile.LocalProfileOld"}, {2, "Profile.RemoteProfileOld"}, {0, "Profile.Review"}};
    for (const auto& [profile, key] : rows) {
        OstrelCloud::RemoteUser.profile = profile;
        ProfileSyncMenu* menu = Open();
        ASSERT_NE(menu, nullptr);
        // The cast makes the failure message print a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(menu->info->Text(), Strings::Localize(key)) << static_cast<int>(profile);
        // Without closing and letting the frames run, the next round would look at the menu that
        // is still open, with the old texts.
        ProfileSyncMenu::Close(false);
        StepSeconds(1.0f);
    }
}

TEST_F(ProfileSyncMenuTest, TheRankBadgesFollowTheCloudCopysVersionAndRank) {
    struct Row {
        std::int32_t verint;
        std::int32_t rank;
        bool deviceRank;
        bool cloudRank;
    };
    // Each row moves one value away from the middle one. Version 1239 instead of 1240 hides the
    // device's badge, and rank 0 instead of 3 hides the cloud's.
    const Row rows[] = {{1239, 3, false, true}, {1240, 3, true, true}, {1240, 0, true, false}};
    for (const Row& row : rows) {
        OstrelCloud::RemoteUser.summary.verint = row.verint;
        OstrelCloud::RemoteUser.summary.rank = row.rank;
        ProfileSyncMenu* menu = Open();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Shown(menu->local_rank.Get()), row.deviceRank) << row.verint << " " << row.rank;
        EXPECT_EQ(Shown(menu->rank.Get()), row.cloudRank) << row.verint << " " << row.rank;
        ProfileSyncMenu::Close(false);
        StepSeconds(1.0f);
    }
}

TEST_F(ProfileSyncMenuTest, BothCopiesAreShownTheCloudsTextsLiterally) {
    // Written like markup on purpose: the name comes from outside, so it must appear with its
    // brackets and not be turned into bold type.
    OstrelCloud::RemoteUser.summary.username = "[b]Mira[/b]";
    OstrelCloud::RemoteUser.summary.device = "";
    OstrelCloud::RemoteUser.summary.progress = 0;
    OstrelCloud::RemoteUser.summary.xp = 0;
    PlayerDB::Games().completedSeasons = 0;
    ProfileSyncMenu* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->username->Text(), "[b]Mira[/b]");
    EXPECT_FALSE(menu->username->SupportEncoding());
    EXPECT_EQ(menu->device->Text(), "UnknownDevice");
    // Both sides hold 0 but are numbered differently: the cloud's progress is printed as it is,
    // while the device's completed seasons get one added to name the season being played.
    EXPECT_EQ(menu->pathToGlory->Text(), Strings::LocalizeFormat("Format.Season", 0)) << "the cloud's own progress";
    EXPECT_EQ(menu->local_pathToGlory->Text(), Strings::LocalizeFormat("Format.Season", 1)) << "season 1 at 0";
    EXPECT_EQ(menu->level->Text(), std::to_string(DefaultSettings::CalculateLevel(0)));
}

TEST_F(ProfileSyncMenuTest, BackCancelsOnlyWhileTheChoiceIsPending) {
    ASSERT_NE(Open(), nullptr);
    ProfileSyncMenu::Instance()->OnBackPressed();
    StepSeconds(1.0f);
    EXPECT_EQ(opener.state, ProfileResponse::Cancel);
    EXPECT_EQ(ProfileSyncMenu::Instance(), nullptr);

    // The same opener still carries Cancel from the first half, and Back acts only on a pending
    // choice, so it has to be reset.
    opener.state = ProfileResponse::Pending;
    ASSERT_NE(Open(), nullptr);
    // The outcome is written while the menu is still open, which is the moment when Back could
    // replace it with Cancel.
    opener.state = ProfileResponse::Upload;
    ProfileSyncMenu::Instance()->OnBackPressed();
    EXPECT_EQ(opener.state, ProfileResponse::Upload) << "a written outcome stays";
}

TEST_F(ProfileSyncMenuTest, AnOpenMenuKeepsItsFirstOpener) {
    ASSERT_NE(Open(), nullptr);
    // A local that ends with the test; the menu must go on reporting to the first opener and
    // ignore this one.
    Opener second;
    ProfileSyncMenu::Display(&second);
    StepSeconds(0.5f);
    EXPECT_EQ(ProfileSyncMenu::Instance()->listener, &opener);
}

TEST_F(ProfileSyncMenuTest, WithoutAnOpenerTheMenuClosesItself) {
    // Show skips the step that hands over an opener, so the menu has nobody to report to.
    ProfileSyncMenu::Show();
    // Still open after 0.2 s and gone after 1.2 s: the menu appears first and then closes by
    // itself, not within the call to Show.
    StepSeconds(0.2f);
    ASSERT_NE(ProfileSyncMenu::Instance(), nullptr);
    StepSeconds(1.0f);
    EXPECT_EQ(ProfileSyncMenu::Instance(), nullptr);
}

} // namespace
