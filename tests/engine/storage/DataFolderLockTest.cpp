/*
 * Takes locks on temporary data folders and checks when a second one is granted. Take returns a
 * lock object, or null with the reason in the error string, and destroying the object frees the
 * folder again. The cases cover two holders of one folder, two separate folders, and a folder
 * whose lock file cannot be opened.
 */
#include "engine/storage/DataFolderLock.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using engine::DataFolder;
using engine::DataFolderLock;

TEST(DataFolderLockTest, ASecondHolderIsRefusedWithTheFirstsProcessUntilTheFirstLetsGo) {
    testing_support::TempFolder folder;
    const DataFolder data(folder.Path());
    std::string error;
    std::unique_ptr<DataFolderLock> first = DataFolderLock::Take(data, error);
    ASSERT_NE(first, nullptr) << error;

    EXPECT_EQ(DataFolderLock::Take(data, error), nullptr);
    // Both attempts come from this test process, so the refusal names its own process number: the
    // lock keeps out a second holder even within one process.
    EXPECT_NE(error.find("is in use by process " + std::to_string(getpid())), std::string::npos) << error;
    EXPECT_NE(error.find(folder.Path().string()), std::string::npos) << error;

    // Destroying the holder lets the folder go. The error still holds the refusal's text, so it is
    // cleared before the next attempt.
    first.reset();
    error.clear();
    EXPECT_NE(DataFolderLock::Take(data, error), nullptr) << error;
}

TEST(DataFolderLockTest, AnotherFolderHasItsOwnLock) {
    testing_support::TempFolder one;
    testing_support::TempFolder two;
    std::string error;
    const auto first = DataFolderLock::Take(DataFolder(one.Path()), error);
    const auto second = DataFolderLock::Take(DataFolder(two.Path()), error);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr) << error;
}

TEST(DataFolderLockTest, AFolderThatCannotHoldTheLockFileStillPlays) {
    testing_support::TempFolder folder;
    // A folder of that name cannot be opened as the lock file, as a read-only folder's file cannot be created.
    std::filesystem::create_directory(folder.Path() / DataFolderLock::FileName);
    std::string error;
    EXPECT_NE(DataFolderLock::Take(DataFolder(folder.Path()), error), nullptr);
    EXPECT_TRUE(error.empty()) << error;
}

} // namespace
