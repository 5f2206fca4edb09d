/*
 * Checks how the backend keeps one cloud save per account while several devices sync it. The
 * helpers send the three main requests: Sync asks the server to decide, Put overwrites, and
 * Download fetches the copy, which also counts as the device having seen it. Tests set the
 * operator's side directly through store and move the server's clock with now. The first account
 * made in a test gets uid 1, so the tests name that number outright.
 */
#include "BackendServerTest.h"

#include "engine/core/Json.h"
#include "foundation/crypto/CryptoUtil.h"

#include <thread>

namespace server_tests {

namespace {

// The two saves differ in letter and length, so a downloaded body shows which one is stored.
const std::string Save(200, 's');
const std::string Newer(220, 'n');

// Text that is not JSON, such as DOWNLOAD or an empty body, becomes an empty object, so lookups
// give their default. The tests mostly choose a default that fails the check, for example true
// where conflict must be false.
engine::Json Json(const std::string& text) {
    return engine::ParseJson(text).value_or(engine::Json::object());
}
// A request without any answer is read as empty text and so ends as an empty object too.
engine::Json Json(const httplib::Result& result) {
    return Json(result ? result->body : std::string());
}

// The answer to a stored upload is the uid in decimal digits as base64, so uid 1 gives MQ==.
std::string ShortForm(std::int64_t uid) {
    return *OstrelLib::Utils::CryptoUtil::ToBase64(std::to_string(uid));
}

// Derives each service id from the device name, because the server ties a service id to the first
// device that uses it. Two devices sharing one would get 403 instead of a sync answer.
class AccountSyncTest : public BackendServerTest {
protected:
    // The uid is sent blank, so the account is found by the player's own sign-in. With create at 0
    // the server may not make a missing account.
    httplib::Result Sync(const Player& player, std::int64_t fileDate, const std::string& save = Save,
                         const std::string& create = "1") {
        return Post(player, "/Prod/user_sync_v1.42.php",
                    SaveForm(player, "SYNC", fileDate, save, "sid-" + player.device, " ", create));
    }
    httplib::Result Put(const Player& player, std::int64_t fileDate, const std::string& save = Save) {
        return Post(player, "/Prod/user_sync_v1.42.php",
                    SaveForm(player, "PUT", fileDate, save, "sid-" + player.device));
    }
    httplib::Result Download(const Player& player) {
        return Post(
            player, "/Prod/user_download_v1.42.php",
            httplib::Params{{"ID", " "}, {"sid", "sid-" + player.device}, {"gid", player.gsId}, {"device", "Desk"}});
    }
};

// The refusal is a 200 with an empty body, not an error status. It also uses up no uid, since the
// account made afterwards still gets 1.
TEST_F(AccountSyncTest, ANewAccountIsMadeOnlyWhenAskedAndAnsweredInTheShortForm) {
    const Player player = NewPlayer();
    const auto refused = Sync(player, 100, Save, "0");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 200);
    EXPECT_EQ(refused->body, "");

    const auto created = Sync(player, 100);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->body, ShortForm(1));
    const auto downloaded = Download(player);
    EXPECT_EQ(downloaded->body, Save);
}

// From one device: an equal date answers the copy, a newer one becomes the next revision.
TEST_F(AccountSyncTest, ADeviceThatSawTheCopyStoresANewerOne) {
    const Player player = NewPlayer();
    Sync(player, 100);
    const engine::Json same = Json(Sync(player, 100));
    EXPECT_EQ(same.value("uid", 0), 1);
    EXPECT_FALSE(same.value("conflict", true));
    EXPECT_EQ(same.value("gs_id", ""), player.gsId);
    EXPECT_EQ(same["summary"].value("username", ""), "Racer");

    // Moving the clock shows that upload_date is the server's time, Start + 50, and not the file
    // date of 200 sent by the device.
    now += 50;
    const engine::Json stored = Json(Sync(player, 200, Newer));
    EXPECT_FALSE(stored.value("conflict", true));
    EXPECT_EQ(stored.value("upload_date", std::int64_t{0}), Start + 50);
    EXPECT_EQ(Download(player)->body, Newer);
}

// One row of the conflict table. The answer field holds either the word DOWNLOAD or the expected
// profile number as text, where 1 stands for a newer cloud copy, 2 for a newer device save and 3
// for an operator's request.
struct OtherDeviceCase {
    const char* name;
    std::int64_t secondSeenDate; // the date the second device last synced, 0 never
    std::int64_t secondDate;
    bool operatorSync;
    const char* answer; // "DOWNLOAD", or the conflict's "profile"
};

class OtherDeviceTest : public AccountSyncTest, public testing::WithParamInterface<OtherDeviceCase> {};

// The copy was stored by the first device at 300 after the second last saw it.
TEST_P(OtherDeviceTest, ADeviceThatDidNotSeeTheCopyDownloadsOrConflicts) {
    const OtherDeviceCase& row = GetParam();
    const Player first = NewPlayer();
    const Player second = SecondDevice(first);
    Sync(first, 100);
    // This has to happen while the cloud still holds the copy of 100, because downloading after
    // the next sync would mark the copy of 300 as seen and there would be no conflict.
    if (row.secondSeenDate > 0) {
        Download(second);
    }
    Sync(first, 300, Newer);
    if (row.operatorSync) {
        ASSERT_TRUE(store->SetForceSync(1, true));
    }
    const auto answer = Sync(second, row.secondDate);
    ASSERT_TRUE(answer);
    if (std::string(row.answer) == "DOWNLOAD") {
        EXPECT_EQ(answer->body, "DOWNLOAD");
        return;
    }
    const engine::Json data = Json(answer);
    EXPECT_TRUE(data.value("conflict", false)) << answer->body;
    // A missing profile turns into 0, which no row expects, so it fails here.
    EXPECT_EQ(std::to_string(data.value("profile", 0)), row.answer);
    EXPECT_EQ(Download(first)->body, Newer) << "a conflict stores nothing";
}

// The cloud copy is dated 300 in every row. A second device still at 100, the date it saw, has
// nothing of its own to lose and downloads. At 200 it has changes older than the cloud, at 400
// newer ones. A device that never synced conflicts even at 50, and the operator's flag turns a 2
// into a 3.
INSTANTIATE_TEST_SUITE_P(Rows, OtherDeviceTest,
                         testing::Values(OtherDeviceCase{"unchangedSinceItsSync", 100, 100, false, "DOWNLOAD"},
                                         OtherDeviceCase{"olderThanCloud", 100, 200, false, "1"},
                                         OtherDeviceCase{"newerThanCloud", 100, 400, false, "2"},
                                         OtherDeviceCase{"neverSynced", 0, 50, false, "1"},
                                         OtherDeviceCase{"operatorSync", 100, 400, true, "3"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both devices saw the copy of 100, so whichever request is served first is stored and the other
// meets a copy it has not seen. The order is open, so the test asks for exactly one conflict and
// then for the save of the device that had none. Each thread writes its own string, read only
// after the joins.
TEST_F(AccountSyncTest, TwoDevicesSyncingAtOnceNeverOverwriteEachOtherUnseen) {
    const Player first = NewPlayer();
    const Player second = SecondDevice(first);
    Sync(first, 100);
    Download(second);
    std::string firstAnswer;
    std::string secondAnswer;
    std::thread a([&] { firstAnswer = Sync(first, 200, std::string(210, 'a'))->body; });
    std::thread b([&] { secondAnswer = Sync(second, 250, std::string(210, 'b'))->body; });
    a.join();
    b.join();
    const bool firstConflicts = Json(firstAnswer).value("conflict", false);
    const bool secondConflicts = Json(secondAnswer).value("conflict", false);
    EXPECT_NE(firstConflicts, secondConflicts) << firstAnswer << " / " << secondAnswer;
    EXPECT_EQ(Download(first)->body, std::string(210, firstConflicts ? 'b' : 'a'));
}

// A newer date alone does not allow an overwrite: the upload of 400 gets 409 against the copy of
// 300. After a sync has answered with the conflict, the same device may replace that copy, since
// its player has been shown the choice.
TEST_F(AccountSyncTest, AnUploadOverwritesOnlyACopyTheDeviceSawOrWasOffered) {
    const Player first = NewPlayer();
    const Player second = SecondDevice(first);
    Sync(first, 100);
    Download(second);
    Sync(first, 300, Newer);
    EXPECT_EQ(Put(second, 400)->status, 409) << "the copy of 300 was never shown to it";
    Sync(second, 400); // the conflict offers the copy of 300
    const auto put = Put(second, 400, std::string(230, 'p'));
    EXPECT_EQ(put->body, ShortForm(1));
    EXPECT_EQ(Download(first)->body, std::string(230, 'p'));
}

// A sync after the deletion only reports its time, Start + 10, even though it asks for an account
// to be made. Only the upload starts again, under uid 2, so the deleted uid is not reused.
TEST_F(AccountSyncTest, DeletionIsAnsweredAndAnUploadAfterItMakesANewUid) {
    const Player player = NewPlayer();
    Sync(player, 100);
    now += 10;
    const auto gsId64 = *OstrelLib::Utils::CryptoUtil::ToBase64(player.gsId);
    ASSERT_EQ(Post(player, "/Prod/user_delete.php",
                   httplib::Params{{"gs_id", gsId64}, {"id", EncryptedUid(1)}, {"del_device", "Desk"}})
                  ->status,
              200);
    EXPECT_EQ(Json(Sync(player, 200)).value("delete_date", std::int64_t{0}), Start + 10);
    const engine::Json deleted = Json(Download(player));
    EXPECT_EQ(deleted.value("id", 0), 1);
    EXPECT_EQ(deleted.value("del_time", std::int64_t{0}), Start + 10);

    EXPECT_EQ(Put(player, 300)->body, ShortForm(2));
    EXPECT_EQ(Download(player)->body, Save);
}

// The answer carries the time given to SetBlocked, and it takes the place of the normal body for
// sync, upload and download alike. Setting the time to 0 lifts the block.
TEST_F(AccountSyncTest, ABlockedAccountGetsTheBanAnswerEverywhere) {
    const Player player = NewPlayer();
    Sync(player, 100);
    ASSERT_TRUE(store->SetBlocked(1, Start + 5));
    const std::string ban = "YALLA_" + std::to_string(Start + 5);
    EXPECT_EQ(Sync(player, 200)->body, ban);
    EXPECT_EQ(Put(player, 200)->body, ban);
    EXPECT_EQ(Download(player)->body, ban);
    EXPECT_EQ(
        Post(player, "/Prod/user_block.php", httplib::Params{{"sid", "sid-" + player.device}, {"gid", player.gsId}})
            ->body,
        ban);
    ASSERT_TRUE(store->SetBlocked(1, 0));
    EXPECT_EQ(Post(player, "/Prod/user_block.php", httplib::Params{{"sid", "sid-" + player.device}})->body, "");
}

// A uid of 0 marks the wrong user answer. A device that never held the account learns neither its
// id nor its holder's name, which is why the whole body is searched for the name.
TEST_F(AccountSyncTest, ASyncNamingAnotherAccountGetsTheWrongUserAnswer) {
    const Player owner = NewPlayer();
    Sync(owner, 100);
    const Player stranger = NewPlayer();
    const auto answer =
        Post(stranger, "/Prod/user_sync_v1.42.php", SaveForm(stranger, "SYNC", 100, Save, "sid-x", EncryptedUid(1)));
    const engine::Json data = Json(answer);
    EXPECT_EQ(data.value("uid", -1), 0);
    EXPECT_EQ(data.value("gs_id", "?"), "");
    EXPECT_EQ(answer->body.find("Holder"), std::string::npos);

    // On a device that once held the account, its id and holder name show which account to sign in to.
    Player ownersDeviceOtherAccount = owner;
    // The copy keeps the owner's device and device secret and takes the stranger's account. The
    // token is fetched after the swap so that it stands for this new pair.
    ownersDeviceOtherAccount.gsId = stranger.gsId;
    ownersDeviceOtherAccount.accountSecret = stranger.accountSecret;
    ownersDeviceOtherAccount.token = NewToken(ownersDeviceOtherAccount);
    const engine::Json known =
        Json(Post(ownersDeviceOtherAccount, "/Prod/user_sync_v1.42.php",
                  SaveForm(ownersDeviceOtherAccount, "SYNC", 100, Save, "sid-" + owner.device, EncryptedUid(1))));
    EXPECT_EQ(known.value("uid", -1), 0);
    EXPECT_EQ(known.value("gs_id", ""), owner.gsId);
    EXPECT_EQ(known["summary"].value("gs_name", ""), "Holder");
}

// The flag lasts until the next upload: it is asked for before it is set, while it is set and
// after a Put has cleared it.
TEST_F(AccountSyncTest, ForceSyncAnswersTheOperatorsSetting) {
    const Player player = NewPlayer();
    Sync(player, 100);
    const auto ask = [&] {
        return Post(player, "/Prod/check_force_sync.php", httplib::Params{{"gs_id", player.gsId}});
    };
    EXPECT_EQ(ask()->body, "0");
    store->SetForceSync(1, true);
    EXPECT_EQ(ask()->body, "1");
    Put(player, 200);
    EXPECT_EQ(ask()->body, "0") << "an upload settles it";
}

} // namespace

} // namespace server_tests
