#include "server/Migrations.h"
#include "TestDatabase.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace server_tests {

namespace {

using backend::Migrations;

class MigrationsTest : public testing::Test {
protected:
    void SetUp() override {
        if (const auto why = TestDatabase::Unavailable()) {
            GTEST_SKIP() << *why;
        }
        db = TestDatabase::Open(folder.Path());
        scripts = TestDatabase::Migrations(db->Dialect());
    }
    // A folder with the first `count` migrations, and optionally a script of its own after them.
    std::filesystem::path FirstScripts(int count, const std::string& extra = "") {
        const auto first = folder.Path() / "first";
        std::filesystem::create_directories(first);
        for (const char* name : {"001_accounts.sql", "002_reports.sql"}) {
            if (count-- > 0) {
                std::filesystem::copy_file(scripts / name, first / name);
            }
        }
        if (!extra.empty()) {
            std::ofstream(first / "009_extra.sql") << extra;
        }
        return first;
    }

    testing_support::TempFolder folder;
    std::unique_ptr<backend::SqlDatabase> db;
    std::filesystem::path scripts;
};

TEST_F(MigrationsTest, AnEmptyDatabaseReachesTheNewestVersion) {
    EXPECT_EQ(Migrations::Apply(*db, scripts), 2);
    EXPECT_EQ(Migrations::Apply(*db, scripts), 2) << "a second start changes nothing";
    EXPECT_EQ(db->Query("SELECT COUNT(*) FROM metadata", {}).at(0).at(0), backend::SqlValue{std::int64_t{0}});
}

TEST_F(MigrationsTest, ADatabaseAtVersionOneKeepsItsData) {
    ASSERT_EQ(Migrations::Apply(*db, FirstScripts(1)), 1);
    db->Execute("INSERT INTO accounts (gs_id, secret_hash, created) VALUES (?, ?, ?)",
                {std::string("g1"), std::string("h"), std::int64_t{5}});
    db = TestDatabase::Open(folder.Path(), true);
    EXPECT_EQ(Migrations::Apply(*db, scripts), 2);
    const auto rows = db->Query("SELECT gs_id, created FROM accounts", {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], backend::SqlValue{std::string("g1")});
    EXPECT_EQ(rows[0][1], backend::SqlValue{std::int64_t{5}});
}

TEST_F(MigrationsTest, ANewerDatabaseIsRefusedUntouched) {
    Migrations::Apply(*db, scripts);
    db->Execute("INSERT INTO schema_version (version) VALUES (?)", {std::int64_t{9}});
    EXPECT_THROW(Migrations::Apply(*db, scripts), backend::SqlError);
    EXPECT_EQ(Migrations::CurrentVersion(*db), 9);
}

TEST_F(MigrationsTest, AFailingStepIsRolledBack) {
    const auto broken = FirstScripts(1, "CREATE TABLE half (a INTEGER); THIS IS NOT SQL;");
    EXPECT_THROW(Migrations::Apply(*db, broken), backend::SqlError);
    EXPECT_EQ(Migrations::CurrentVersion(*db), 1);
    EXPECT_THROW(db->Query("SELECT COUNT(*) FROM half", {}), backend::SqlError) << "the half step left nothing";
}

} // namespace

} // namespace server_tests
