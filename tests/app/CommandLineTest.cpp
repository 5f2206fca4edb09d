/*
 * Starts the built executable as a child process and judges it by its exit code, its two output
 * streams and whether it ran out of time. A test may first seed files in a temporary data folder,
 * then passes its arguments through Run, which points the child at that folder and withholds any
 * display. Child processes share no memory with each other or with the test, so whatever one run
 * leaves for the next travels through the data folder. Several tests rely on that and on the order
 * of their runs.
 */
#include "engine/storage/DataFolderLock.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::ChildResult;
using testing_support::RunChild;

// Far beyond what any of these runs takes; a run that reaches it hangs.
constexpr double Patience = 20.0;
// An error message that quotes a huge argument in full is longer than this.
constexpr std::size_t LongestMessage = 2000;

// The executable as a user starts it, on a data folder of its own and without a display.
class CommandLineTest : public testing::Test {
protected:
    ChildResult Run(const std::vector<std::string>& arguments,
                    std::map<std::string, std::optional<std::string>> environment = {}) const {
        // emplace leaves a key alone that is already there, so a test's own value wins over these
        // defaults: a run given DISPLAY ":9876" keeps it, while WAYLAND_DISPLAY still gets the
        // empty optional. Assigning with [] here would undo such overrides.
        environment.emplace("TRELUNE_DATA_DIR", data.Path().string());
        environment.emplace("DISPLAY", std::nullopt);
        environment.emplace("WAYLAND_DISPLAY", std::nullopt);
        return RunChild(TRELUNE_EXECUTABLE, arguments, environment, Patience);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = files.Path() / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a child can open it. Binary mode keeps the size equal to text.size(),
        // which the size cap case counts on.
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    // googletest builds a new fixture object for each test, so neither folder carries anything
    // from one test to another. Script files live in the second folder, apart from what the game
    // finds in its data folder.
    testing_support::TempFolder data;
    testing_support::TempFolder files;
};

// One refused command line: the name only labels failures, and the message is a fragment that must
// occur somewhere in the error stream, not the whole text.
struct BadLine {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};

TEST_F(CommandLineTest, ABadCommandLineEndsAtOnceWithAClearMessage) {
    // Opening a FIFO for reading normally blocks until a writer opens it, and none does here. A
    // program that opened it before looking at the file type would hang and show up as timed out.
    const std::string fifo = (files.Path() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = Write("huge.txt", std::string(2 * 1024 * 1024, '#'));
    // 100 * 1024 is 102400, the byte count two of the rows expect in the message. It is far above
    // LongestMessage, so quoting it whole fails the test, yet below the 128 KiB that Linux allows
    // for a single argument.
    const std::string longArgument(100 * 1024, 'x');
    for (const BadLine& line : {
             BadLine{"EndlessDevice", {"--drive", "TestRoad", "--script", "/dev/zero"}, "is not a regular file"},
             BadLine{"FifoWithoutWriter", {"--drive", "TestRoad", "--script", fifo}, "is not a regular file"},
             BadLine{"Directory", {"--drive", "TestRoad", "--script", files.Path().string()}, "is not a regular file"},
             BadLine{"TwoMebibyteScript", {"--drive", "TestRoad", "--script", huge}, "is larger than 1 MiB"},
             BadLine{"MissingScript", {"--drive", "TestRoad", "--script", huge + ".gone"}, "could not be read"},
             BadLine{"HugeLevel",
                     {"--drive", "TestRoad", "--car", "30001", "--level", "2147483647"},
                     "beyond the catalogue"},
             BadLine{"LevelPastTheInts", {"--drive", "TestRoad", "--level", "99999999999"}, "--level needs a number"},
             BadLine{"InfiniteSeconds", {"--drive", "TestRoad", "--seconds", "inf"}, "--seconds needs a number from"},
             BadLine{"NaNEvery", {"--drive", "TestRoad", "--every", "nan"}, "--every needs a number from"},
             BadLine{"ZeroEvery", {"--drive", "TestRoad", "--every", "0"}, "--every needs a number from"},
             BadLine{"EventWithoutId", {"--race", "event"}, "--race event needs --event ID"},
             BadLine{
                 "BonusWithoutRace", {"--race", "bonus", "--car", "600001"}, "--race bonus needs --car ID --index R"},
             BadLine{"UnknownSpin", {"--race", "bonus", "--spin", "daily"}, "--spin takes collector, vs or career"},
             BadLine{"SpinOutsideBonus", {"--race", "free", "--spin", "vs"}, "--spin belongs to --race bonus"},
             BadLine{"PathAsScene", {"--drive", "../tracks/TestCircuit"}, "plain name"},
             BadLine{"AbsolutePathAsScene", {"--drive", "/etc/passwd"}, "plain name"},
             BadLine{"HugeUnknownArgument", {longArgument}, "(102400 bytes)"},
             BadLine{"UnknownSandboxEdit", {"--store-sandbox", "steal"}, "needs list, pay, decline, refund or reset"},
             BadLine{"SandboxPayWithoutOrder", {"--store-sandbox", "pay"}, "needs an order id"},
             BadLine{"SandboxPayOfNoOrder", {"--store-sandbox", "pay", "SBX.0404"}, "cannot pay SBX.0404"},
             BadLine{"HugeSpawnName", {"--drive", "TestRoad", "--spawn", longArgument}, "(102400 bytes)"},
             BadLine{"SizeWithoutHeight", {"--window", "--size", "640"}, "--size needs WIDTHxHEIGHT"},
             BadLine{"TinyWindow", {"--window", "--size", "8x8"}, "each 16 to 7680 pixels, got '8x8'"},
             BadLine{"HeadlessSize", {"--headless", "--size", "640x360"}, "--headless has no window for"},
         }) {
        // The rows run one after another on the same data folder, so a row must not depend on that
        // folder being untouched.
        const ChildResult result = Run(line.arguments);

        EXPECT_FALSE(result.timedOut) << line.name;
        // The exit code is tested for presence before it is read, so a run that yields none counts
        // as a failure and not as a refusal.
        EXPECT_TRUE(result.exitCode && *result.exitCode != 0) << line.name;
        EXPECT_NE(result.err.find(line.message), std::string::npos) << line.name << ": " << result.err.substr(0, 500);
        EXPECT_LT(result.err.size(), LongestMessage) << line.name;
    }
}

TEST_F(CommandLineTest, AScriptFileWithinTheCapDrives) {
    // These 8 bytes are the counterpart to the two mebibyte script above: the cap must not turn
    // away an ordinary file.
    const std::string script = Write("script.txt", "0 1 0 0\n");
    const ChildResult result = Run({"--drive", "TestRoad", "--script", script, "--seconds", "1"});
    // An empty optional never equals 0, so this also fails for a run without an exit code.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("speed_kmh"), std::string::npos);
}

TEST_F(CommandLineTest, WithoutADisplayTheGameRunsHeadlessAndAWindowIsRefused) {
    const ChildResult headless = Run({"--frames", "5"});
    EXPECT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_NE(headless.out.find("Ran 5 frames"), std::string::npos) << headless.out;

    // The vector type is spelled out for each element because a nested braced list has no type the
    // loop could deduce.
    for (const std::vector<std::string>& windowed :
         {std::vector<std::string>{"--window", "--frames", "5"}, std::vector<std::string>{"--fullscreen"},
          std::vector<std::string>{"--drive", "TestRoad", "--window", "--frames", "5"}}) {
        const ChildResult refused = Run(windowed);
        // The --fullscreen line sets no frame count, so if a window were opened after all, the
        // time limit is what would end the run.
        EXPECT_FALSE(refused.timedOut) << windowed[0];
        EXPECT_EQ(refused.exitCode, 1) << windowed[0];
        EXPECT_NE(refused.err.find("no display for a window"), std::string::npos) << refused.err;
    }
}

TEST_F(CommandLineTest, ADisplayWithNoServerRunsHeadlessAndSaysSo) {
    // Here a display is named but nothing is expected to answer on it, unlike the test above where
    // the variable has no value. The frames must still run, with the notice on the error stream
    // and the frame count on standard output.
    const ChildResult result = Run({"--frames", "5"}, {{"DISPLAY", ":9876"}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Ran 5 frames"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("running headless"), std::string::npos) << result.err;

    // With the same dead display, asking for a window explicitly turns the fallback into a refusal
    // with exit code 1.
    const ChildResult window = Run({"--window", "--frames", "5"}, {{"DISPLAY", ":9876"}});
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_NE(window.err.find("no display for a window"), std::string::npos) << window.err;
}

TEST_F(CommandLineTest, ANotificationThatFellDueWhileTheGameWasClosedShowsAtTheNextStart) {
    // The adjacent raw strings join into one JSON document, and the temporary stream closes it
    // before the child starts. The single entry has id 1, and nextId stands one above it.
    std::ofstream(data.Path() / "notifications.json")
        << R"({"permission": 2, "nextId": 2, "displayed": [], "launchIntent": "", "scheduled": [{"id": 1,)"
           R"( "channel": "orvanta", "title": "Fuel", "text": "The tank is full", "smallIcon": "", "largeIcon": "",)"
           R"( "fireTime": 1000, "repeatInterval": 0, "intentData": ""}]})";

    const ChildResult result = Run({"--frames", "1"});

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("Notification shown: Fuel | The tank is full"), std::string::npos) << result.err;
}

TEST_F(CommandLineTest, TheStoreSandboxsOrdersAreListedAndPaidBetweenRuns) {
    // An ofstream does not create missing directories, so without this the account file would
    // silently not be written.
    std::filesystem::create_directories(data.Path() / "store-sandbox");
    std::ofstream(data.Path() / "store-sandbox" / "account.json")
        << R"({"nextOrder": 2, "orders": [{"orderId": "SBX.0001", "token": "secret-token", "productId": "cash_10k",)"
           R"( "type": 0, "state": "pending", "confirmed": false, "purchaseTimeMs": 5}]})";

    // The order matters: the first listing must see the order still pending, and the last must see
    // what the payment in between stored. Each is a process of its own, so the change has to reach
    // the disk.
    const ChildResult listed = Run({"--store-sandbox", "list"});
    const ChildResult paid = Run({"--store-sandbox", "pay", "SBX.0001"});
    const ChildResult after = Run({"--store-sandbox", "list"});

    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_NE(listed.out.find("SBX.0001 cash_10k"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("pending"), std::string::npos) << listed.out;
    // This one expects npos: the listing names the order and product but must not print the
    // purchase token.
    EXPECT_EQ(listed.out.find("secret-token"), std::string::npos) << listed.out;
    EXPECT_EQ(paid.exitCode, 0) << paid.err;
    EXPECT_NE(after.out.find("purchased"), std::string::npos) << after.out;
}

TEST_F(CommandLineTest, ASecondGameOnTheDataFolderSaysWhoHoldsItAndLeavesTheSaveAlone) {
    const std::string save = "the first game's save";
    std::ofstream(data.Path() / "data.es3", std::ios::binary) << save;
    std::string error;
    // This test stands for the first game.
    const auto first = engine::DataFolderLock::Take(engine::DataFolder(data.Path()), error);
    ASSERT_NE(first, nullptr) << error;

    const ChildResult second = Run({"--frames", "5"});

    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("is in use by process " + std::to_string(getpid())), std::string::npos) << second.err;
    std::ifstream stored(data.Path() / "data.es3", std::ios::binary);
    // The empty braces make the end-of-stream iterator, so the file is read byte for byte,
    // whitespace included, and any rewrite shows.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), save);

    // The lock is still held here: listing notifications and a test drive must succeed beside a
    // running game, where a normal start is refused.
    const ChildResult listed = Run({"--notifications"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    const ChildResult drive = Run({"--drive", "TestRoad", "--seconds", "1"});
    EXPECT_EQ(drive.exitCode, 0) << drive.err;
}

} // namespace
