#include "BackendServerTest.h"

#include "engine/core/Json.h"
#include "foundation/crypto/CryptoUtil.h"

namespace server_tests {

namespace {

std::string ServerFolder() {
    return TRELUNE_SERVER_DIR;
}

engine::Json JsonOf(const httplib::Result& result) {
    EXPECT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
    return engine::ParseJson(result->body).value_or(engine::Json::object());
}

} // namespace

void BackendServerTest::StartServer() {
    if (!backend::LocalCertificates::Exist(state.Path() / "tls")) {
        backend::LocalCertificates::Create(state.Path() / "tls");
    }
    backend::BackendConfig config;
    config.passphrase = Passphrase;
    store = std::make_unique<backend::BackendStore>(TestDatabase::Open(state.Path()), ServerFolder() + "/migrations");
    service = std::make_unique<backend::BackendService>(*store, config, [this] { return now.load(); });
    server = std::make_unique<backend::BackendServer>(*service, state.Path() / "tls", ServerFolder() + "/content");
    server->AddAllRoutes();
    port = server->Bind("127.0.0.1", 0);
    serving = server->RunInThread();
}

void BackendServerTest::StopServer() {
    if (server) {
        server->Stop();
    }
    if (serving.joinable()) {
        serving.join();
    }
    server.reset();
    service.reset();
    store.reset();
}

std::unique_ptr<httplib::SSLClient> BackendServerTest::Client() const {
    auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
    client->set_ca_cert_path((state.Path() / "tls" / backend::LocalCertificates::CaCertificate).c_str());
    client->enable_server_certificate_verification(true);
    client->set_connection_timeout(5);
    client->set_read_timeout(10);
    return client;
}

Player BackendServerTest::NewPlayer(bool withAccount) {
    auto client = Client();
    const engine::Json device = JsonOf(client->Post("/auth/device", "", "application/x-www-form-urlencoded"));
    Player player;
    player.device = device.value("device", "");
    player.secret = device.value("secret", "");
    if (withAccount) {
        const engine::Json account = JsonOf(
            client->Post("/auth/account", httplib::Params{{"device", player.device}, {"secret", player.secret}}));
        player.gsId = account.value("gs_id", "");
        player.accountSecret = account.value("secret", "");
    }
    player.token = NewToken(player);
    return player;
}

Player BackendServerTest::SecondDevice(const Player& first) {
    Player second = NewPlayer(false);
    second.gsId = first.gsId;
    second.accountSecret = first.accountSecret;
    second.token = NewToken(second);
    return second;
}

std::string BackendServerTest::NewToken(const Player& player) {
    httplib::Params form{{"device", player.device}, {"secret", player.secret}};
    if (!player.gsId.empty()) {
        form.emplace("gs_id", player.gsId);
        form.emplace("account_secret", player.accountSecret);
    }
    return JsonOf(Client()->Post("/auth/token", form)).value("token", "");
}

httplib::Result BackendServerTest::Post(const Player& player, const std::string& path,
                                        const httplib::MultipartFormDataItems& form) {
    return Client()->Post(path.c_str(), {{"Authorization", "Bearer " + player.token}}, form);
}

httplib::Result BackendServerTest::Post(const Player& player, const std::string& path, const httplib::Params& form) {
    return Client()->Post(path.c_str(), {{"Authorization", "Bearer " + player.token}}, form);
}

httplib::Result BackendServerTest::Get(const Player& player, const std::string& path) {
    return Client()->Get(path.c_str(), {{"Authorization", "Bearer " + player.token}});
}

httplib::MultipartFormDataItems BackendServerTest::SaveForm(const Player& player, const std::string& op,
                                                            std::int64_t fileDate, const std::string& save,
                                                            const std::string& sid, const std::string& id,
                                                            const std::string& create) const {
    const engine::Json local = {{"ozet", {{"gs_name", "Holder"}, {"service_id", sid}, {"username", "Racer"}}},
                                {"file_date", fileDate}};
    httplib::MultipartFormDataItems form = {
        {"op", op, "", ""}, {"local", local.dump(), "", ""}, {"gid", player.gsId, "", ""}};
    if (op == "SYNC") {
        form.push_back({"sid", sid, "", ""});
        form.push_back({"ID", id, "", ""});
        form.push_back({"create", create, "", ""});
    }
    form.push_back({"veri", save, "data.dat", "multipart/form-data"});
    return form;
}

std::string BackendServerTest::EncryptedUid(std::int64_t uid) const {
    return OstrelLib::Utils::CryptoUtil::EncryptString(
               std::to_string(uid), OstrelLib::Utils::CryptoUtil::PassphraseToSHA256(Passphrase), engine::Bytes(16, 0))
        .value_or("");
}

} // namespace server_tests
