/*
 * Exercises key and value preferences kept in prefs.json inside a temporary folder. Most checks
 * write through one instance and read through a new one, which shows what reached the file rather
 * than what is held in memory. The remaining cases damage the file beforehand or make its writing
 * fail, and look at what survives in memory and on disk.
 */
#include "engine/storage/Preferences.h"

#include "ScopedWriteFault.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using engine::Preferences;

class PreferencesTest : public testing::Test {
protected:
    std::filesystem::path File() const { return temp.Path() / "prefs.json"; }

    // Declared before the folder because members are initialised in this order and the folder is
    // built from this path.
    testing_support::TempFolder temp;
    engine::DataFolder folder{temp.Path()};
};

TEST_F(PreferencesTest, ValuesPersistAcrossInstances) {
    {
        Preferences prefs(folder);
        prefs.SetInt("notGlobal", 1);
        prefs.SetFloat("volume", 0.35f);
        prefs.SetString("last_check_", "Grüße ✓");
    }
    Preferences reread(folder);
    EXPECT_EQ(reread.GetInt("notGlobal"), 1);
    EXPECT_EQ(reread.GetFloat("volume"), 0.35f);
    EXPECT_EQ(reread.GetString("last_check_"), "Grüße ✓");
}

TEST_F(PreferencesTest, MissingKeyOrOtherTypeGivesTheFallback) {
    Preferences prefs(folder);
    prefs.SetInt("count", 3);
    prefs.SetString("name", "x");
    EXPECT_FALSE(prefs.HasKey("missing"));
    EXPECT_EQ(prefs.GetInt("missing", 7), 7);
    // A stored integer is not converted for a float read: "count" holds 3, yet the fallback 1.5
    // comes back.
    EXPECT_EQ(prefs.GetFloat("count", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetInt("name", -1), -1);
    EXPECT_EQ(prefs.GetString("count", "none"), "none");
}

TEST_F(PreferencesTest, DeletionsPersist) {
    {
        Preferences prefs(folder);
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.DeleteKey("a");
    }
    {
        Preferences prefs(folder);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_TRUE(prefs.HasKey("b"));
        prefs.DeleteAll();
    }
    EXPECT_FALSE(Preferences(folder).HasKey("b"));
}

TEST_F(PreferencesTest, UnreadableFileIsKeptAsideNotOverwritten) {
    ASSERT_TRUE(engine::AtomicFile::Write(File(), engine::ToBytes("{not json")).Succeeded());
    testing_support::LogCapture log;
    Preferences prefs(folder);
    EXPECT_FALSE(prefs.HasKey("a"));
    // No Save follows, yet the checks below find the new file while this instance is still alive,
    // so the setter itself writes. The unreadable bytes must have been moved to another name by
    // then, or this write would replace them.
    prefs.SetInt("a", 1);

    std::vector<std::string> entries = temp.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "prefs.json");
    // rfind with position 0 tests for a prefix; the rest of the name is left open.
    EXPECT_EQ(entries[1].rfind("prefs.json.corrupt-", 0), 0u) << entries[1];
    EXPECT_EQ(engine::AtomicFile::Read(temp.Path() / entries[1]), engine::ToBytes("{not json"));
    EXPECT_EQ(Preferences(folder).GetInt("a"), 1);
    EXPECT_TRUE(log.Contains("could not be read"));
}

TEST_F(PreferencesTest, FailedWriteKeepsTheValueAndSaveRetries) {
    Preferences prefs(folder);
    {
        testing_support::LogCapture log;
        storage_test::ScopedWriteFault fault(engine::WriteStep::Write, ENOSPC);
        prefs.SetInt("notFuel", 1);
        // The failed write does not undo the change in memory, which is what lets a later Save try
        // again without the value being set once more.
        EXPECT_EQ(prefs.GetInt("notFuel"), 1);
        EXPECT_EQ(prefs.Save().message, "Disk full");
        EXPECT_TRUE(log.Contains("Disk full"));
    }
    // The fault has ended with its scope, but a new instance still finds nothing on disk until
    // Save is called on the one that holds the value.
    EXPECT_FALSE(Preferences(folder).HasKey("notFuel"));
    EXPECT_TRUE(prefs.Save().Succeeded());
    EXPECT_EQ(Preferences(folder).GetInt("notFuel"), 1);
}

} // namespace
