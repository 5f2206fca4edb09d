#include "BackendServerTest.h"

namespace server_tests {

namespace {

class InfoRoutesTest : public BackendServerTest {};

TEST_F(InfoRoutesTest, ThePagesAndTheClockNeedNoToken) {
    auto client = Client();
    EXPECT_EQ(client->Get("/success.html")->body,
              "<HTML><HEAD><TITLE>Success</TITLE></HEAD><BODY>Success</BODY></HTML>");
    EXPECT_FALSE(client->Get("/connection_check.html")->body.empty());
    EXPECT_NE(client->Get("/changes.txt")->body.find("<version>"), std::string::npos);
    EXPECT_EQ(client->Get("/Prod/get_utc_time.php?ver=1&verint=1000&cihaz=x")->body, std::to_string(Start));
    EXPECT_EQ(client->Get("/../backend.json")->status, 404);
}

TEST_F(InfoRoutesTest, ThePortAnswersOnlyUnderTheTestAuthoritysCertificate) {
    httplib::SSLClient untrusting("127.0.0.1", port);
    untrusting.enable_server_certificate_verification(true);
    untrusting.set_ca_cert_path("/nonexistent");
    EXPECT_FALSE(untrusting.Get("/success.html"));
    httplib::SSLClient byName("localhost", port);
    byName.set_ca_cert_path((state.Path() / "tls" / "ca.pem").c_str());
    byName.enable_server_certificate_verification(true);
    const auto result = byName.Get("/success.html");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
}

} // namespace

} // namespace server_tests
