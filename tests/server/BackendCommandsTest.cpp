/*
 * Runs the backend's operator commands in process, as if typed on a command line, and checks their
 * exit codes and what they leave on disk. Each test has its own temporary state folder, which Run
 * passes to every command, so commands in one test share settings and database while tests do not
 * affect each other.
 */
#include "server/BackendCommands.h"
#include "server/BackendConfig.h"
#include "server/BackendStore.h"
#include "server/LocalCertificates.h"
#include "server/SqliteDatabase.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace server_tests {

namespace {

using backend::BackendCommands;
using backend::CommandLine;

class BackendCommandsTest : public testing::Test {
protected:
    int Run(std::vector<std::string> words) {
        words.insert(words.end(), {"--state", folder.Path().string(), "--migrations",
                                   std::string(TRELUNE_SERVER_DIR) + "/migrations"});
        return BackendCommands::Run(CommandLine(words));
    }
    // Keeps only the permission bits and drops the file type. If the file is missing, the zeroed
    // status gives 0, which fails the comparison with 0600.
    static unsigned Mode(const std::filesystem::path& file) {
        struct stat status {};
        stat(file.c_str(), &status);
        return status.st_mode & 0777;
    }

    testing_support::TempFolder folder;
};

TEST_F(BackendCommandsTest, PrepareMakesPrivateKeysAndSettingsFromTheGamesPassphrase) {
    const auto game = folder.Path() / "NetSettings.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before prepare reads it.
    std::ofstream(game) << R"({"backendUrl": "https://x", "secret": "shared phrase"})";
    ASSERT_EQ(Run({"prepare", "--game-settings", game.string()}), 0);
    EXPECT_EQ(Mode(folder.Path() / "backend.json"), 0600u);
    EXPECT_EQ(Mode(folder.Path() / "tls" / backend::LocalCertificates::ServerKey), 0600u);
    EXPECT_EQ(Mode(folder.Path() / "tls" / backend::LocalCertificates::CaKey), 0600u);
    EXPECT_EQ(backend::BackendConfig::Load(folder.Path() / "backend.json").passphrase, "shared phrase");

    // 0644 lets group and others read the passphrase. Loading then throws, and prepare reports
    // failure as well.
    chmod((folder.Path() / "backend.json").c_str(), 0644);
    EXPECT_THROW(backend::BackendConfig::Load(folder.Path() / "backend.json"), std::runtime_error);
    EXPECT_NE(Run({"prepare", "--game-settings", game.string()}), 0) << "a settings file others may read";
}

// An unknown command has its own exit code, 2, while the commands refused for their arguments are
// only required not to return 0.
TEST_F(BackendCommandsTest, OperatorCommandsReachTheDatabase) {
    EXPECT_EQ(Run({"post-message", "--sid", "s1", "--type", "3", "--data-id", "4", "--summary", "Hello"}), 0);
    EXPECT_EQ(Run({"set-meta", "--name", "latest_verint", "--value", "1500"}), 0);
    EXPECT_NE(Run({"set-meta", "--name", "no_such_field", "--value", "1"}), 0);
    EXPECT_NE(Run({"block", "--uid", "77"}), 0) << "no such user";
    EXPECT_NE(Run({"queue-op", "--op", "1", "--ver", "1"}), 0) << "for nobody";
    EXPECT_EQ(Run({"no-such-command"}), 2);

    // A store opened afresh on the same file shows that the commands wrote to disk.
    backend::BackendStore store(std::make_unique<backend::SqliteDatabase>(folder.Path() / "backend.db"),
                                std::string(TRELUNE_SERVER_DIR) + "/migrations");
    const auto messages = store.MessagesFor("s1", 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].summary, "Hello");
    EXPECT_EQ(store.Metadata().at("latest_verint"), 1500);
}

} // namespace

} // namespace server_tests
