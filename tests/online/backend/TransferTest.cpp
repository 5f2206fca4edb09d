/*
 * Checks the transfer of whole saves through Download, FirstDownload and Upload, again with canned
 * answers and Settle. A download body may be a save, a ban or a deletion notice, and only a save
 * that loads may replace the local one. Uploads go to the same path as syncs and are told apart by
 * the op field, PUT instead of SYNC. The tests then compare the stored save, the bookkeeping times
 * in PlayerDB::User and the requests sent.
 */
#include "CloudTest.h"

#include "data/records/PlayerMessages.h"
#include "foundation/crypto/CryptoUtil.h"

#include <cerrno>

namespace online_tests {

namespace {

using CloudResponse = OstrelCloud::CloudResponse;

// Copies by iterator range, so zero bytes inside a binary save do not cut the body short.
BackendAnswer Bytes(const engine::Bytes& bytes) {
    return BackendAnswer{200, std::string(bytes.begin(), bytes.end()), "application/octet-stream"};
}

struct DownloadRow {
    const char* name;
    std::string body;
    CloudResponse result;
};

TEST_F(CloudTest, DownloadAnswersThatAreNoSaveChangeNothing) {
    // Taken once before the loop, so damage done by one row cannot become the baseline of the
    // next.
    const engine::Json before = StoredSave();
    // A deletion notice counts only with both a nonzero id and a nonzero del_time; with either at
    // 0 it is an ordinary failed download.
    const DownloadRow rows[] = {
        {"49 bytes", std::string(49, 'x'), CloudResponse::DownloadError},
        {"a body that does not load", std::string(400, 'x'), CloudResponse::DownloadError},
        {"a text naming the root that does not load", "  PlayerDataContainer  ", CloudResponse::DownloadError},
        {"deletion without a time", R"({"id":5,"del_time":0})", CloudResponse::DownloadError},
        {"deletion without an id", R"({"id":0,"del_time":7})", CloudResponse::DownloadError},
    };
    for (const DownloadRow& row : rows) {
        Answer(OstrelCloud::DownloadPath, 200, row.body);
        EXPECT_EQ(Settle(OstrelCloud::Download(0, "", false, "test")), row.result) << row.name;
        EXPECT_EQ(StoredSave(), before) << row.name << ": the local save is unchanged";
    }
}

// The notice also links the profile to the deleted account's id. An id together with a
// dataDeletedTime is the state in which CanSyncProfiles refuses.
TEST_F(CloudTest, ADeletionAnswerMarksTheProfile) {
    Answer(OstrelCloud::DownloadPath, 200, R"({"id":5,"del_time":1700000000})");
    EXPECT_EQ(Settle(OstrelCloud::Download(0, "", false, "test")), CloudResponse::DeletedProfile);
    EXPECT_EQ(PlayerDB::User().dataDeletedTime, 1'700'000'000);
    EXPECT_EQ(PlayerDB::User().ID, OstrelCloud::EncryptedId(5));
}

TEST_F(CloudTest, ABanAnswerStampsTheBanCheck) {
    // The suspension starts 100 seconds ahead. The download is refused at once, while CheckBan
    // still says no until that time comes.
    Answer(OstrelCloud::DownloadPath, 200, "YALLA_" + std::to_string(Start + 100));
    EXPECT_EQ(Settle(OstrelCloud::Download(0, "", false, "test")), CloudResponse::UserBlocked);
    // This stamp is what keeps the CheckBan call below from asking the backend.
    EXPECT_EQ(OstrelCloud::lastCheckBan, Start);
    EXPECT_FALSE(Settle(OstrelCloud::CheckBan())) << "not suspended before its time, and not asked again";
    EXPECT_EQ(RequestsTo(OstrelCloud::BanPath), 0);
}

TEST_F(CloudTest, ADownloadReplacesTheSaveAndKeepsTheBookkeeping) {
    PlayerDB::User().SetUsername("cloud player");
    Settle(PlayerDB::FlushAsync(false, "test"));
    // Read after the first flush has ended and before the rename, so the served save and the local
    // one differ in the username.
    const engine::Bytes cloud = SaveBytes();
    PlayerDB::User().SetUsername("local player");
    Settle(PlayerDB::FlushAsync(false, "test"));
    backend.On("POST", OstrelCloud::DownloadPath, [cloud](const auto&) { return Bytes(cloud); });
    PlayerDB::Messages().messages.push_back({1, -1, "a", "", 0, 0, false, false});
    UTCTime::SetTime(Start + 20);

    EXPECT_EQ(Settle(OstrelCloud::Download(0, "", false, "test")), CloudResponse::Success);

    EXPECT_EQ(PlayerDB::User().Username(), "cloud player");
    // Both times must be set after the cloud save is loaded, or the values inside that save would
    // replace them.
    EXPECT_EQ(PlayerDB::User().lastDownload, Start + 20);
    EXPECT_EQ(PlayerDB::User().lastSync, Start + 20);
    EXPECT_TRUE(PlayerDB::Messages().messages.empty()) << "the first sync reminder is gone";
    const auto request = backend.LastRequest(OstrelCloud::DownloadPath);
    ASSERT_TRUE(request);
    // The parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(FieldNames(*request), (std::vector<std::string>{"ID", "sid", "gid", "device", "cihaz", "ver", "verint"}));
    EXPECT_EQ(request->Field("ID"), " ") << "no known user id";
}

TEST_F(CloudTest, ASaveSentAsTextIsTakenWhenItNamesTheRoot) {
    // The stored form of a plain (unencrypted) save is its JSON text, which names the root record.
    const std::string text = "PlayerDataContainer";
    Answer(OstrelCloud::DownloadPath, 200, text);
    EXPECT_EQ(Settle(OstrelCloud::Download(0, "", false, "test")), CloudResponse::DownloadError)
        << "the text is tried as the save and refused since it does not load";
}

// Without a game-services id, Download reports DownloadError, while FirstDownload and Upload
// report GMSSignInError. Counts cannot be negative, so a sum of 0 means neither path was asked.
TEST_F(CloudTest, SignedOutOrSuspendedPlayersDownloadNothing) {
    PlayerDB::User().SetGmsId("");
    EXPECT_EQ(Settle(OstrelCloud::Download(0, "", false, "test")), CloudResponse::DownloadError);
    EXPECT_EQ(Settle(OstrelCloud::FirstDownload("FirstDownload@Intro")), CloudResponse::GMSSignInError);
    EXPECT_EQ(Settle(OstrelCloud::Upload("x", true)), CloudResponse::GMSSignInError);
    EXPECT_EQ(RequestsTo(OstrelCloud::DownloadPath) + RequestsTo(OstrelCloud::SyncPath), 0);
}

TEST_F(CloudTest, UploadAnswers) {
    // The success row must stay last, since the checks after the loop read the state and request
    // it leaves. An empty body or an encoded 0 is a ServerError here, although a sync answers None
    // to both.
    const std::pair<std::string, CloudResponse> rows[] = {
        {"", CloudResponse::ServerError},
        {OstrelLib::Utils::CryptoUtil::ToBase64("0").value(), CloudResponse::ServerError},
        {"not a number", CloudResponse::ServerError},
        {"YALLA_5", CloudResponse::UserBlocked},
        {OstrelLib::Utils::CryptoUtil::ToBase64("77").value(), CloudResponse::Success},
    };
    for (const auto& [body, result] : rows) {
        Answer(OstrelCloud::SyncPath, 200, body);
        EXPECT_EQ(Settle(OstrelCloud::Upload("UploadAsync@ProfileMenu", true)), result) << body;
    }
    EXPECT_EQ(PlayerDB::User().ID, OstrelCloud::EncryptedId(77));
    // The client's clock is used here, because the short answer carries only the uid and no upload
    // date.
    EXPECT_EQ(PlayerDB::User().lastUpload, Start);
    const auto request = backend.LastRequest(OstrelCloud::SyncPath);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Field("op"), "PUT");
    EXPECT_EQ(FieldNames(*request), (std::vector<std::string>{"op", "local", "gid", "cihaz", "ver", "verint"}));
}

TEST_F(CloudTest, AnUploadWithoutASaveFileSendsNothing) {
    // A write still in the queue could otherwise bring the file back after it is removed.
    engine::WriteQueue::Shared().WaitIdle();
    std::filesystem::remove(engine::DataFolder::Shared().Path() / PlayerDB::DATA_FILE);
    // Makes file writes fail with a permission error, so the save cannot be written anew during
    // the upload. The hook is global, so the previous one is put back as soon as the call ends.
    const auto previous = engine::AtomicFile::SetFaultHook([](engine::WriteStep) { return EACCES; });
    EXPECT_EQ(Settle(OstrelCloud::Upload("UploadAsync@ProfileMenu", true)), CloudResponse::Unknown);
    engine::AtomicFile::SetFaultHook(previous);
    EXPECT_EQ(RequestsTo(OstrelCloud::SyncPath), 0);
}

} // namespace

} // namespace online_tests
