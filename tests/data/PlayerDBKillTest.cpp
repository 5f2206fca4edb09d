#include "PlayerDataTest.h"
#include "data/records/PlayerProfileData.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using data_test::PlayerDataTest;
using engine::WriteStep;

struct KillCase {
    const char* name;
    WriteStep step;
    // Whether the new content is in place when the process dies just before this step.
    bool newContent;
};

class KilledSaveTest : public PlayerDataTest, public testing::WithParamInterface<KillCase> {
protected:
    // The threads of this process, as the kernel counts them.
    static int ThreadCount() {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("Threads:", 0) == 0) {
                return std::stoi(line.substr(8));
            }
        }
        return -1;
    }
    // A child forked while another thread allocates or exits may find the allocator locked for good: the finished
    // write's worker thread is waited out first.
    static bool WaitUntilSingleThreaded() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (ThreadCount() != 1) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::yield();
        }
        return true;
    }
};

// A child process saves and is killed just before one step of the write; the file it leaves behind holds the old
// save or the new one, and loads. The temporary file a killed write leaves is removed by the next run.
TEST_P(KilledSaveTest, LeavesTheOldOrTheNewSave) {
    const KillCase& c = GetParam();
    PlayerDB::User().xp = 1;
    ASSERT_EQ(PlayerDB::Save(false, "test@Kill"), PlayerDB::Error::None);
    // The write is done before the fork: the child has no worker thread of its own until it saves.
    ASSERT_EQ(PlayerDB::Flush("test@Kill"), PlayerDB::Error::None);
    At(10);
    PlayerDB::User().xp = 2;

    ASSERT_TRUE(WaitUntilSingleThreaded()) << ThreadCount() << " threads still run";
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        engine::AtomicFile::SetFaultHook([step = c.step](WriteStep s) {
            if (s == step) {
                ::raise(SIGKILL);
            }
            return 0;
        });
        PlayerDB::Save(false, "test@Kill");
        // The write runs on the worker thread; the kill comes from there.
        PlayerDB::Flush("test@Kill");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed mid-save";

    PlayerDB::Load("test@Kill");
    EXPECT_TRUE(PlayerDB::DataLoaded());
    EXPECT_EQ(PlayerDB::User().xp, c.newContent ? 2 : 1);
    EXPECT_TRUE(online.logs.empty());

    // What the killed write left, as seen by a later run.
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        std::filesystem::last_write_time(entry.path(),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    engine::AtomicFile::RemoveStaleTemporaries(Folder());
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{PlayerDB::DATA_FILE});
}

INSTANTIATE_TEST_SUITE_P(
    PlayerDB, KilledSaveTest,
    testing::Values(KillCase{"Open", WriteStep::Open, false}, KillCase{"Write", WriteStep::Write, false},
                    KillCase{"Sync", WriteStep::Sync, false}, KillCase{"Close", WriteStep::Close, false},
                    KillCase{"Rename", WriteStep::Rename, false}, KillCase{"SyncFolder", WriteStep::SyncFolder, true}),
    [](const testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

} // namespace
