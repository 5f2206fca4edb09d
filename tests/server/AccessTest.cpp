/*
 * Sends requests to a running backend and checks which ones it turns away, and with which status.
 * NewPlayer supplies a device with its secrets and a token, Post sends a request as that player,
 * and Client gives a bare connection for requests with wrong or no credentials. The server's clock
 * is the fixture's now, which moves only when a test moves it, so expiry and rate limits do not
 * depend on how fast the test runs.
 */
#include "BackendServerTest.h"

namespace server_tests {

namespace {

// Filler is enough as a save here, since the tests look at the status and not at the content.
const std::string Save(200, 's');

class AccessTest : public BackendServerTest {};

// Each path is tried without a token and with a made-up one. The forms carry a service id, so the
// refusal comes from the token check.
TEST_F(AccessTest, EveryAccountRequestNeedsAValidToken) {
    auto client = Client();
    for (const char* path : {"/Prod/user_sync_v1.42.php", "/Prod/user_download_v1.42.php", "/Prod/messages.php",
                             "/Prod/logs.php", "/dev/scheme_log.php", "/Prod/feedback.php"}) {
        EXPECT_EQ(client->Post(path, httplib::Params{{"sid", "a"}})->status, 401) << path;
        EXPECT_EQ(client->Post(path, {{"Authorization", "Bearer 00"}}, httplib::Params{{"sid", "a"}})->status, 401)
            << path;
    }
    EXPECT_EQ(client->Get("/Prod/meta_data_v10.php")->status, 401);
    const Player player = NewPlayer();
    // A token is already refused 3600 seconds after it was issued, so a client has to fetch a new
    // one within the hour.
    now += 3600;
    EXPECT_EQ(Post(player, "/Prod/messages.php", httplib::Params{{"sid", "a"}})->status, 401) << "expired";
}

// The device and the account are checked separately: the second request has the right device
// secret and still fails on the account secret. An empty secret for a known device counts as a
// wrong one.
TEST_F(AccessTest, CredentialsMustMatch) {
    const Player player = NewPlayer();
    auto client = Client();
    EXPECT_EQ(client->Post("/auth/token", httplib::Params{{"device", player.device}, {"secret", "wrong"}})->status,
              401);
    EXPECT_EQ(client
                  ->Post("/auth/token", httplib::Params{{"device", player.device},
                                                        {"secret", player.secret},
                                                        {"gs_id", player.gsId},
                                                        {"account_secret", "wrong"}})
                  ->status,
              401);
    EXPECT_EQ(client->Post("/auth/account", httplib::Params{{"device", player.device}, {"secret", ""}})->status, 401);
}

// The first request binds the service id to its device. From then on another device gets 403 for
// it on every path tried, even with a valid token of its own.
TEST_F(AccessTest, AServiceIdBelongsToTheDeviceThatUsedItFirst) {
    const Player first = NewPlayer();
    const Player second = NewPlayer();
    EXPECT_EQ(Post(first, "/Prod/messages.php", httplib::Params{{"sid", "mine"}})->status, 200);
    EXPECT_EQ(Post(second, "/Prod/messages.php", httplib::Params{{"sid", "mine"}})->status, 403);
    EXPECT_EQ(Post(second, "/Prod/user_sync_v1.42.php", SaveForm(second, "SYNC", 100, Save, "mine"))->status, 403);
}

// The owner syncs first so that the account exists and has uid 1, the one encrypted below. The
// other player then names it through a different field each time. The blank ID in the second
// request leaves gid as the only thing to judge by.
TEST_F(AccessTest, AnotherAccountsIdsAreRefused) {
    const Player owner = NewPlayer();
    ASSERT_EQ(Post(owner, "/Prod/user_sync_v1.42.php", SaveForm(owner, "SYNC", 100, Save, "sid-o"))->status, 200);
    const Player other = NewPlayer();
    const std::string ownersUid = EncryptedUid(1);
    EXPECT_EQ(Post(other, "/Prod/user_download_v1.42.php",
                   httplib::Params{{"ID", ownersUid}, {"sid", "sid-x"}, {"gid", other.gsId}, {"device", "D"}})
                  ->status,
              403);
    EXPECT_EQ(Post(other, "/Prod/user_download_v1.42.php",
                   httplib::Params{{"ID", " "}, {"sid", "sid-x"}, {"gid", owner.gsId}, {"device", "D"}})
                  ->status,
              403);
    EXPECT_EQ(Post(other, "/Prod/user_block.php", httplib::Params{{"sid", "sid-x"}, {"u", ownersUid}})->status, 403);
    EXPECT_EQ(Post(other, "/Prod/user_delete.php", httplib::Params{{"gs_id", "b3RoZXI="}})->status, 403);
    EXPECT_EQ(Post(other, "/Prod/feedback.php", httplib::Params{{"sid", "sid-x"}, {"uid", ownersUid}})->status, 403);
    // An ID that cannot be decrypted is answered like a foreign one, with 403 and not 400.
    EXPECT_EQ(Post(other, "/Prod/user_download_v1.42.php",
                   httplib::Params{{"ID", "not a cipher"}, {"sid", "sid-x"}, {"gid", other.gsId}, {"device", "D"}})
                  ->status,
              403);
}

// A file of exactly 256 * 1024 = 262144 bytes is accepted and one byte more is refused, so the
// limit is inclusive. For plain fields 65537 bytes is already too much.
TEST_F(AccessTest, OversizedFieldsFilesAndBodiesAre413) {
    const Player player = NewPlayer();
    EXPECT_EQ(Post(player, "/Prod/messages.php", httplib::Params{{"sid", std::string(64 * 1024 + 1, 'x')}})->status,
              413);
    EXPECT_EQ(Post(player, "/dev/scheme_log.php",
                   httplib::MultipartFormDataItems{{"veri", std::string(256 * 1024 + 1, 'x'), "scheme.dat", ""}})
                  ->status,
              413);
    EXPECT_EQ(Post(player, "/dev/scheme_log.php",
                   httplib::MultipartFormDataItems{{"veri", std::string(256 * 1024, 'x'), "scheme.dat", ""}})
                  ->status,
              200);
    const auto huge = Post(player, "/Prod/user_sync_v1.42.php",
                           SaveForm(player, "PUT", 100, std::string(9 * 1024 * 1024, 'x'), "sid-h"));
    // The server may close the connection before a body of 9 MiB is fully sent, and the client
    // then has no answer at all, so that counts as refused too.
    EXPECT_TRUE(!huge || huge->status == 413);
}

TEST_F(AccessTest, MalformedFormsAre400) {
    const Player player = NewPlayer();
    auto form = SaveForm(player, "SYNC", 100, Save, "sid-m");
    // The test relies on the order of SaveForm's parts: the operation word is in form[0] and JSON
    // text in form[1], here cut off in the middle.
    form[1].content = "{\"ozet\": [";
    EXPECT_EQ(Post(player, "/Prod/user_sync_v1.42.php", form)->status, 400);
    form[0].content = "DROP";
    EXPECT_EQ(Post(player, "/Prod/user_sync_v1.42.php", form)->status, 400);
    // The list is valid JSON but holds a bare number, so parsing alone does not make it
    // acceptable.
    EXPECT_EQ(Post(player, "/Prod/bug_report_check.php", httplib::Params{{"sid", "sid-m"}, {"cases", "[1]"}})->status,
              400);
    EXPECT_EQ(Post(player, "/Prod/logs.php", httplib::Params{{"sid", "sid-m"}, {"date", "soon"}})->status, 400);
}

// The clock stands still, so each repeat comes zero seconds after the first. An automatic report
// still passes right after a manual one, and a log passes after both, so one kind does not use up
// another's turn.
TEST_F(AccessTest, ReportsAndLogsAreSpacedPerServiceId) {
    const Player player = NewPlayer();
    const httplib::Params manual{{"sid", "sid-r"}, {"auto", "0"}, {"problem", "stuck"}};
    EXPECT_EQ(Post(player, "/Prod/bug_report.php", manual)->status, 200);
    EXPECT_EQ(Post(player, "/Prod/bug_report.php", manual)->status, 429);
    EXPECT_EQ(Post(player, "/Prod/bug_report.php", httplib::Params{{"sid", "sid-r"}, {"auto", "1"}})->status, 200);
    const httplib::Params log{{"sid", "sid-r"}, {"loc", "here"}, {"problem", "p"}};
    EXPECT_EQ(Post(player, "/Prod/logs.php", log)->status, 200);
    EXPECT_EQ(Post(player, "/Prod/logs.php", log)->status, 429);
}

TEST_F(AccessTest, ADevicesRequestsAreBoundedPerMinute) {
    const Player player = NewPlayer();
    auto client = Client();
    int refused = 0;
    // 121 requests at one moment with one refusal means 120 are let through. At 120 a minute a
    // single second is enough to allow another, so the request after the loop succeeds without
    // waiting out the minute.
    for (int i = 0; i < 121; ++i) {
        const auto result = client->Post("/Prod/messages.php", {{"Authorization", "Bearer " + player.token}},
                                         httplib::Params{{"sid", "sid-b"}});
        refused += result && result->status == 429 ? 1 : 0;
    }
    EXPECT_EQ(refused, 1);
    now += 1;
    EXPECT_EQ(Post(player, "/Prod/messages.php", httplib::Params{{"sid", "sid-b"}})->status, 200) << "refilled";
}

TEST_F(AccessTest, TokensPerAddressAreBounded) {
    const Player player = NewPlayer();
    auto client = Client();
    int refused = 0;
    // NewPlayer has already fetched one token from this address, so these 30 make 31 and the last
    // goes over a limit of 30.
    for (int i = 0; i < 30; ++i) {
        const auto result =
            client->Post("/auth/token", httplib::Params{{"device", player.device}, {"secret", player.secret}});
        refused += result && result->status == 429 ? 1 : 0;
    }
    EXPECT_EQ(refused, 1) << "the player's own first token counted too";
}

TEST_F(AccessTest, PlainHttpIsNotServed) {
    httplib::Client plain("127.0.0.1", port);
    // The port expects a TLS handshake and may leave plain text unanswered, so the short timeout
    // keeps the test from hanging. Either no answer or one other than 200 will do.
    plain.set_read_timeout(2);
    const auto result = plain.Get("/success.html");
    EXPECT_TRUE(!result || result->status != 200);
}

} // namespace

} // namespace server_tests
