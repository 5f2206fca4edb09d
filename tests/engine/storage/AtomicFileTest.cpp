/*
 * Checks that a file write either replaces the old content completely or leaves it alone, and
 * covers the helpers around it for reading, deleting, setting aside and cleaning up. Tests share a
 * temporary folder and a data file, and usually write old content first, then attempt a new write.
 * Scoped faults make a chosen step of the write fail with a chosen error. The last test kills a
 * real writing process instead.
 */
#include "engine/storage/AtomicFile.h"

#include "ScopedWriteFault.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

namespace {

using engine::AtomicFile;
using engine::Bytes;
using engine::WriteStatus;
using engine::WriteStep;

class AtomicFileTest : public testing::Test {
protected:
    std::filesystem::path File() const { return temp.Path() / "data.es3"; }

    void WriteOld() { ASSERT_TRUE(AtomicFile::Write(File(), oldContent).Succeeded()); }

    testing_support::TempFolder temp;
    const Bytes oldContent = engine::ToBytes("old content");
    // The two contents differ in length as well as in bytes, so a partly replaced file matches
    // neither.
    const Bytes newContent = engine::ToBytes("new content, longer than the old one");
};

TEST_F(AtomicFileTest, OnlyTemporariesOfAnEarlierRunInWritesOwnPatternAreRemoved) {
    // An hour back puts a file's time before the start of this run, which is how leftovers are
    // told from writes under way.
    const auto earlier = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    const auto make = [&](const std::string& name, bool old) {
        ASSERT_TRUE(AtomicFile::Write(temp.Path() / name, oldContent).Succeeded());
        if (old) {
            std::filesystem::last_write_time(temp.Path() / name, earlier);
        }
    };
    // A leading dot, the target's name, .tmp- and six characters make up the pattern. This name
    // and the next fit it and are old, so they are the two removed.
    make(".data.es3.tmp-a1B2c3", true);
    make(".prefs.json.tmp-Zz9Yy8", true);
    make(".data.es3.tmp-fresh1", false);  // a write of this run
    make(".data.es3.tmp-toolong1", true); // not a name Write makes
    make("data.es3.tmp-a1B2c3", true);    // not hidden
    make("data.es3", true);
    // The name fits and the time is old, but it is a folder, and folders are left alone.
    std::filesystem::create_directory(temp.Path() / ".dir.tmp-abcdef");
    std::filesystem::last_write_time(temp.Path() / ".dir.tmp-abcdef", earlier);

    EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(temp.Path()), 2);
    EXPECT_EQ(temp.Entries(), (std::vector<std::string>{".data.es3.tmp-fresh1", ".data.es3.tmp-toolong1",
                                                        ".dir.tmp-abcdef", "data.es3", "data.es3.tmp-a1B2c3"}));
}

TEST_F(AtomicFileTest, APipeInTheFilesPlaceIsNotReadAndDoesNotBlock) {
    // Opening a pipe for reading normally waits until a writer appears, so a plain open would hang
    // this test.
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    EXPECT_FALSE(AtomicFile::Read(File()));
}

TEST_F(AtomicFileTest, WriteReplacesTheFileAndLeavesNothingElse) {
    WriteOld();
    ASSERT_TRUE(AtomicFile::Write(File(), newContent).Succeeded());
    EXPECT_EQ(AtomicFile::Read(File()), newContent);
    // No temporary may remain beside the file after a successful write.
    EXPECT_EQ(temp.Entries(), std::vector<std::string>{"data.es3"});
}

TEST_F(AtomicFileTest, EmptyContentIsAFileOfNoBytes) {
    ASSERT_TRUE(AtomicFile::Write(File(), Bytes{}).Succeeded());
    EXPECT_TRUE(AtomicFile::Exists(File()));
    // An empty file reads as zero bytes, which is different from the nullopt that a missing file
    // gives.
    EXPECT_EQ(AtomicFile::Read(File()), Bytes{});
}

// The parameter is the step of the write that is made to fail.
class WriteFaultTest : public AtomicFileTest, public testing::WithParamInterface<WriteStep> {};

TEST_P(WriteFaultTest, FailedStepKeepsTheOldFile) {
    WriteOld();
    {
        // The fault lasts only for this block, so the checks after it work on the file
        // undisturbed.
        storage_test::ScopedWriteFault fault(GetParam(), EIO);
        engine::WriteResult result = AtomicFile::Write(File(), newContent);
        EXPECT_EQ(result.status, WriteStatus::Failed);
        EXPECT_NE(result.message.find(File().string()), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(std::strerror(EIO)), std::string::npos) << result.message;
    }
    EXPECT_EQ(AtomicFile::Read(File()), oldContent);
    // The failed write has to clear away its own temporary as well.
    EXPECT_EQ(temp.Entries(), std::vector<std::string>{"data.es3"});
}

// SyncFolder is not in the list because its failure has a different outcome, tested below.
INSTANTIATE_TEST_SUITE_P(Steps, WriteFaultTest,
                         testing::Values(WriteStep::Open, WriteStep::Write, WriteStep::Sync, WriteStep::Close,
                                         WriteStep::Rename));

TEST_F(AtomicFileTest, FolderSyncFailureIsOnlyAWarning) {
    WriteOld();
    testing_support::LogCapture log;
    storage_test::ScopedWriteFault fault(WriteStep::SyncFolder, EIO);
    // The folder is synced after the rename, when the new content is already in place, so the
    // write still counts as done.
    EXPECT_TRUE(AtomicFile::Write(File(), newContent).Succeeded());
    EXPECT_EQ(AtomicFile::Read(File()), newContent);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

// The parameter is the errno value that the write step reports.
class DiskFullTest : public AtomicFileTest, public testing::WithParamInterface<int> {};

TEST_P(DiskFullTest, FullDiskOrQuotaIsReportedAsDiskFull) {
    WriteOld();
    storage_test::ScopedWriteFault fault(WriteStep::Write, GetParam());
    engine::WriteResult result = AtomicFile::Write(File(), newContent);
    EXPECT_EQ(result.status, WriteStatus::DiskFull);
    // Unlike other failures, this one has a fixed text without path or system message.
    EXPECT_EQ(result.message, "Disk full");
    EXPECT_EQ(AtomicFile::Read(File()), oldContent);
}

INSTANTIATE_TEST_SUITE_P(Errors, DiskFullTest, testing::Values(ENOSPC, EDQUOT));

TEST_F(AtomicFileTest, MissingFolderIsAFailureNotACrash) {
    engine::WriteResult result = AtomicFile::Write(temp.Path() / "missing" / "data.es3", newContent);
    EXPECT_EQ(result.status, WriteStatus::Failed);
    EXPECT_FALSE(result.message.empty());
}

TEST_F(AtomicFileTest, QueriesOfAMissingFile) {
    EXPECT_FALSE(AtomicFile::Exists(File()));
    EXPECT_EQ(AtomicFile::Read(File()), std::nullopt);
    EXPECT_EQ(AtomicFile::LastWriteTime(File()), std::nullopt);
    // The file being gone is the result that was asked for, so deleting a missing one succeeds.
    EXPECT_TRUE(AtomicFile::Delete(File()).Succeeded());
    EXPECT_EQ(AtomicFile::KeepAside(File(), 1000), std::nullopt);
}

TEST_F(AtomicFileTest, DeleteRemovesTheFile) {
    WriteOld();
    EXPECT_TRUE(AtomicFile::Delete(File()).Succeeded());
    EXPECT_FALSE(AtomicFile::Exists(File()));
}

TEST_F(AtomicFileTest, LastWriteTimeIsTheFileTimeInUnixSeconds) {
    WriteOld();
    // The first entry is the access time and the second the modification time. Only the second is
    // reported, with its half second dropped.
    timespec times[2] = {{1700000000, 0}, {1700000123, 500000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, File().c_str(), times, 0), 0);
    EXPECT_EQ(AtomicFile::LastWriteTime(File()), 1700000123);
}

TEST_F(AtomicFileTest, FreeBytesIsKnownForAFolderAndMinusOneOtherwise) {
    EXPECT_GT(AtomicFile::FreeBytes(temp.Path()), 0);
    EXPECT_EQ(AtomicFile::FreeBytes(temp.Path() / "missing"), -1);
}

TEST_F(AtomicFileTest, KeepAsideNeverOverwritesAnEarlierCopy) {
    WriteOld();
    // The number passed in becomes part of the new name. The file is moved, not copied, so the
    // original path is free again.
    EXPECT_EQ(AtomicFile::KeepAside(File(), 1234), temp.Path() / "data.es3.corrupt-1234");
    ASSERT_TRUE(AtomicFile::Write(File(), newContent).Succeeded());
    // The name for 1234 is taken, so -1 is added and the earlier copy survives.
    EXPECT_EQ(AtomicFile::KeepAside(File(), 1234), temp.Path() / "data.es3.corrupt-1234-1");
    EXPECT_FALSE(AtomicFile::Exists(File()));
    EXPECT_EQ(AtomicFile::Read(temp.Path() / "data.es3.corrupt-1234"), oldContent);
    EXPECT_EQ(AtomicFile::Read(temp.Path() / "data.es3.corrupt-1234-1"), newContent);
}

// A child rewrites the file in a loop and is killed while a write is under way: the file must hold one whole
// version, never a mix or a truncated one.
TEST_F(AtomicFileTest, KilledWriterLeavesOneWholeVersion) {
    // 4 MiB makes a write last long enough that the kill is likely to land inside it.
    constexpr std::size_t Size = 4 << 20;
    WriteOld();
    for (int round = 0; round < 3; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child stays in this loop until it is killed. It must not return into the test, and
        // it leaves by _exit on an error so that destructors and the test framework's cleanup run
        // only in the parent.
        if (child == 0) {
            ::close(pipeEnds[0]);
            for (std::uint8_t version = 1;; ++version) {
                // Tells the parent a write is starting, then writes a file filled with the version number.
                if (::write(pipeEnds[1], &version, 1) != 1 ||
                    !AtomicFile::Write(File(), Bytes(Size, version)).Succeeded()) {
                    ::_exit(1);
                }
            }
        }
        ::close(pipeEnds[1]);
        std::uint8_t started = 0;
        // Round 0 reads two bytes, round 1 three and round 2 four. The byte for version 2 is sent
        // only after version 1 was written, so one write has finished by then. The parent has
        // closed its own write end, so a child that exits early ends the read instead of blocking
        // it.
        for (int writes = 0; writes <= round + 1; ++writes) {
            ASSERT_EQ(::read(pipeEnds[0], &started, 1), 1);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeEnds[0]);
        // Shows that the signal ended the child, not an _exit after a failed write.
        ASSERT_TRUE(WIFSIGNALED(status));

        std::optional<Bytes> content = AtomicFile::Read(File());
        // At least one write finished before the kill, so the file holds the last finished or the interrupted one.
        ASSERT_TRUE(content.has_value());
        ASSERT_EQ(content->size(), Size);
        std::uint8_t version = content->front();
        // With started at 2, the file holds 1 if the kill cut version 2 short, or 2 if its rename
        // had already happened.
        EXPECT_TRUE(version == started || version + 1 == started) << int(version) << " " << int(started);
        // A version fills the file with one value, so a single byte differing from the first would
        // reveal a mix.
        EXPECT_EQ(std::count(content->begin(), content->end(), version), static_cast<std::ptrdiff_t>(Size));
    }
}

} // namespace
