#include "BackendServerTest.h"

#include "engine/core/Json.h"
#include "foundation/crypto/CryptoUtil.h"

namespace server_tests {

namespace {

const std::string Save(200, 's');

engine::Json Json(const httplib::Result& result) {
    return engine::ParseJson(result ? result->body : "").value_or(engine::Json::object());
}

class OperatorDataTest : public BackendServerTest {
protected:
    void SetUp() override {
        BackendServerTest::SetUp();
        alice = NewPlayer();
        bob = NewPlayer();
        ASSERT_EQ(Post(alice, "/Prod/user_sync_v1.42.php", SaveForm(alice, "SYNC", 1, Save, "sid-a"))->body, "MQ==");
        ASSERT_EQ(Post(bob, "/Prod/user_sync_v1.42.php", SaveForm(bob, "SYNC", 1, Save, "sid-b"))->body, "Mg==");
    }

    std::vector<std::string> Summaries(const Player& player, const std::string& sid) {
        std::vector<std::string> summaries;
        const engine::Json answer = Json(Post(player, "/Prod/messages.php", httplib::Params{{"sid", sid}}));
        for (const auto& item : answer["Items"]) {
            summaries.push_back(item.value("summary", ""));
        }
        return summaries;
    }

    engine::Json Metadata(const Player& player, const std::string& verint = "1420") {
        const auto answer = Get(player, "/Prod/meta_data_v10.php?ver=1.42&verint=" + verint + "&cihaz=x");
        const auto text = OstrelLib::Utils::CryptoUtil::DecryptString(
            answer->body, OstrelLib::Utils::CryptoUtil::PassphraseToSHA256(Passphrase), engine::Bytes(16, 0));
        EXPECT_TRUE(text) << answer->body;
        return engine::ParseJson(text.value_or("")).value_or(engine::Json::object());
    }

    Player alice;
    Player bob;
};

TEST_F(OperatorDataTest, MessagesReachOnlyTheirPlayer) {
    store->PostMessage({"sid-a", 0, 3, 7, "For sid a", "", Start, false});
    store->PostMessage({"", 2, 3, 8, "For uid 2", "body", Start, true});
    store->PostMessage({"", 0, 3, 9, "For everyone", "", Start, false});
    EXPECT_EQ(Summaries(alice, "sid-a"), (std::vector<std::string>{"For sid a", "For everyone"}));
    EXPECT_EQ(Summaries(bob, "sid-b"), (std::vector<std::string>{"For uid 2", "For everyone"}));
    const engine::Json answer = Json(Post(bob, "/Prod/messages.php", httplib::Params{{"sid", "sid-b"}}));
    const engine::Json& item = answer["Items"][0];
    EXPECT_EQ(item.value("dataId", 0), 8);
    EXPECT_EQ(item.value("msg", ""), "body");
    EXPECT_TRUE(item.value("ignoreRead", false));
    EXPECT_EQ(item.value("receiveDate", std::int64_t{0}), Start);
}

TEST_F(OperatorDataTest, CaseAnswersReachOnlyTheCasesReporter) {
    const auto reported = Post(alice, "/Prod/bug_report.php",
                               httplib::MultipartFormDataItems{{"veri", Save, "data.dat", "multipart/form-data"},
                                                               {"sid", "sid-a", "", ""},
                                                               {"auto", "0", "", ""},
                                                               {"lang", "EN", "", ""},
                                                               {"problem", "the car floats", "", ""}});
    ASSERT_EQ(reported->body, "1");
    const httplib::Params ask{{"sid", "sid-a"}, {"cases", R"({"Items":[1,99]})"}};
    EXPECT_EQ(Json(Post(alice, "/Prod/bug_report_check.php", ask))["Items"].size(), 0u) << "not answered yet";
    now += 100;
    ASSERT_TRUE(store->AnswerCase(1, "Fixed in the next build", Start + 100));
    const auto items = Json(Post(alice, "/Prod/bug_report_check.php", ask))["Items"];
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].value("case_id", 0), 1);
    EXPECT_EQ(items[0].value("dev_msg", ""), "Fixed in the next build");
    EXPECT_EQ(items[0].value("date", std::int64_t{0}), Start + 100);
    EXPECT_EQ(Json(Post(bob, "/Prod/bug_report_check.php",
                        httplib::Params{{"sid", "sid-b"}, {"cases", ask.begin()->second}}))["Items"]
                  .size(),
              0u);
}

TEST_F(OperatorDataTest, MetadataCarriesTheSettingsAndOnlyThePlayersOwnOperations) {
    const engine::Json plain = Metadata(alice);
    EXPECT_FALSE(plain.value("up", true));
    EXPECT_EQ(plain["d"].value("fuel_min", -1), 0);
    EXPECT_EQ(plain["m"].value("vs_od", -1), 0);
    EXPECT_TRUE(plain["m_us"].empty());

    store->SetMetadata("latest_verint", 1430);
    store->SetMetadata("fuel_min", 12);
    store->SetMetadata("vs_od", 25);
    store->QueueOperation({1, "", "", "a@example.org", 1, 3});
    store->QueueOperation({0, "sid-a", "", "", 2, 1});
    store->QueueOperation({0, "", bob.gsId, "", 2, 4});
    const engine::Json set = Metadata(alice);
    EXPECT_TRUE(set.value("up", false));
    EXPECT_FALSE(Metadata(alice, "1430").value("up", true));
    EXPECT_EQ(set["d"].value("fuel_min", 0), 12);
    EXPECT_EQ(set["m"].value("vs_od", 0), 25);
    ASSERT_EQ(set["m_us"].size(), 2u);
    EXPECT_EQ(set["m_us"][0].value("mail", ""), "a@example.org");
    EXPECT_EQ(set["m_us"][1].value("sid", ""), "sid-a");
    const engine::Json bobs = Metadata(bob);
    ASSERT_EQ(bobs["m_us"].size(), 1u);
    EXPECT_EQ(bobs["m_us"][0].value("ver", 0), 4);
    EXPECT_THROW(store->SetMetadata("name'); DROP TABLE accounts; --", 1), backend::SqlError);
}

TEST_F(OperatorDataTest, LogsAndReportsAgeOutAfterThirtyDays) {
    ASSERT_EQ(Post(alice, "/Prod/bug_report.php", httplib::Params{{"sid", "sid-a"}, {"auto", "1"}})->body, "1");
    store->AnswerCase(1, "old", Start);
    now += backend::BackendStore::KeptReportSeconds + 1;
    Post(alice, "/Prod/bug_report.php", httplib::Params{{"sid", "sid-a"}, {"auto", "1"}});
    const httplib::Params ask{{"sid", "sid-a"}, {"cases", R"({"Items":[1]})"}};
    EXPECT_EQ(Json(Post(alice, "/Prod/bug_report_check.php", ask))["Items"].size(), 0u);
}

} // namespace

} // namespace server_tests
