/*
 * Checks how a data folder turns file names into paths, when it appears on disk, and how its place
 * is chosen from the environment. Two table-driven tests feed name cases and variable cases
 * through one body each, and a third test looks at the disk before and after the first use of a
 * nested folder.
 */
#include "engine/storage/DataFolder.h"

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using engine::DataFolder;

struct NameCase {
    std::string name;
    bool allowed;
};

class FileNameTest : public testing::TestWithParam<NameCase> {};

// The same name goes through both ways of asking, so the error text and PathOf cannot drift apart:
// an allowed name gives an empty error and a path directly inside the folder, a refused one gives
// a text and no path.
TEST_P(FileNameTest, OnlyPlainNamesAreAllowed) {
    const NameCase& c = GetParam();
    std::string error = DataFolder::FileNameError(c.name);
    EXPECT_EQ(error.empty(), c.allowed) << error;
    testing_support::TempFolder temp;
    DataFolder folder(temp.Path());
    std::optional<std::filesystem::path> path = folder.PathOf(c.name);
    EXPECT_EQ(path.has_value(), c.allowed);
    if (path) {
        EXPECT_EQ(*path, temp.Path() / c.name);
    }
}

// The last name is built with its length of 3 because a plain literal would end at the zero byte
// and become "a", which is an allowed name.
INSTANTIATE_TEST_SUITE_P(Names, FileNameTest,
                         testing::Values(NameCase{"data.es3", true}, NameCase{"scrs_12.es3", true},
                                         NameCase{".hidden", true}, NameCase{"", false}, NameCase{".", false},
                                         NameCase{"..", false}, NameCase{"../data.es3", false},
                                         NameCase{"saves/data.es3", false}, NameCase{"/etc/passwd", false},
                                         NameCase{"a\\b", false}, NameCase{"a..b", false},
                                         NameCase{std::string("a\0b", 3), false}));

TEST(DataFolderTest, FolderIsCreatedOnFirstUse) {
    testing_support::TempFolder temp;
    DataFolder folder(temp.Path() / "nested" / "trelune");
    // Constructing the object leaves the disk untouched; the call to Path below creates both
    // missing levels.
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "nested"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path()));
    EXPECT_EQ(folder.PathOf("prefs.json"), temp.Path() / "nested" / "trelune" / "prefs.json");
}

// Sets or clears the variables for the life of the scope and then puts the old values back.
using testing_support::ScopedEnvironment;

struct EnvironmentCase {
    const char* dataDir;
    const char* xdgDataHome;
    const char* home;
    std::string expected;
};

class EnvironmentTest : public testing::TestWithParam<EnvironmentCase> {};

// TRELUNE_DATA_DIR is taken as it stands, while the other two get a subfolder: "/xdg" becomes
// "/xdg/trelune" and "/home/p" becomes "/home/p/.local/share/trelune". An empty TRELUNE_DATA_DIR
// counts as unset, and a relative XDG_DATA_HOME is passed over in favour of HOME.
TEST_P(EnvironmentTest, FolderFollowsTheLookupOrder) {
    const EnvironmentCase& c = GetParam();
    ScopedEnvironment environment;
    environment.Set("TRELUNE_DATA_DIR", c.dataDir);
    environment.Set("XDG_DATA_HOME", c.xdgDataHome);
    environment.Set("HOME", c.home);
    EXPECT_EQ(DataFolder::FromEnvironment(), std::filesystem::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Lookup, EnvironmentTest,
                         testing::Values(EnvironmentCase{"/data/t", "/xdg", "/home/p", "/data/t"},
                                         EnvironmentCase{nullptr, "/xdg", "/home/p", "/xdg/trelune"},
                                         EnvironmentCase{"", "/xdg", "/home/p", "/xdg/trelune"},
                                         EnvironmentCase{nullptr, nullptr, "/home/p", "/home/p/.local/share/trelune"},
                                         EnvironmentCase{nullptr, "relative/xdg", "/home/p",
                                                         "/home/p/.local/share/trelune"}));

} // namespace
