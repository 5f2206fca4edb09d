#include "server/Migrations.h"
#include "server/SqliteDatabase.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace server_tests {

namespace {

using backend::Migrations;
using backend::SqliteDatabase;

const std::filesystem::path Scripts = std::filesystem::path(TRELUNE_SERVER_DIR) / "migrations" / "sqlite";

TEST(MigrationsTest, AnEmptyDatabaseReachesTheNewestVersion) {
    testing_support::TempFolder folder;
    SqliteDatabase db(folder.Path() / "a.db");
    EXPECT_EQ(Migrations::Apply(db, Scripts), 2);
    EXPECT_EQ(Migrations::Apply(db, Scripts), 2) << "a second start changes nothing";
    EXPECT_EQ(db.Query("SELECT COUNT(*) FROM metadata", {}).at(0).at(0), backend::SqlValue{std::int64_t{0}});
}

TEST(MigrationsTest, ADatabaseAtVersionOneKeepsItsData) {
    testing_support::TempFolder folder;
    const auto firstOnly = folder.Path() / "first";
    std::filesystem::create_directories(firstOnly);
    std::filesystem::copy_file(Scripts / "001_accounts.sql", firstOnly / "001_accounts.sql");
    {
        SqliteDatabase db(folder.Path() / "a.db");
        ASSERT_EQ(Migrations::Apply(db, firstOnly), 1);
        db.Execute("INSERT INTO accounts (gs_id, secret_hash, created) VALUES (?, ?, ?)",
                   {std::string("g1"), std::string("h"), std::int64_t{5}});
    }
    SqliteDatabase db(folder.Path() / "a.db");
    EXPECT_EQ(Migrations::Apply(db, Scripts), 2);
    const auto rows = db.Query("SELECT gs_id, created FROM accounts", {});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], backend::SqlValue{std::string("g1")});
    EXPECT_EQ(rows[0][1], backend::SqlValue{std::int64_t{5}});
}

TEST(MigrationsTest, ANewerDatabaseIsRefusedUntouched) {
    testing_support::TempFolder folder;
    SqliteDatabase db(folder.Path() / "a.db");
    Migrations::Apply(db, Scripts);
    db.Execute("INSERT INTO schema_version (version) VALUES (?)", {std::int64_t{9}});
    EXPECT_THROW(Migrations::Apply(db, Scripts), backend::SqlError);
    EXPECT_EQ(Migrations::CurrentVersion(db), 9);
}

TEST(MigrationsTest, AFailingStepIsRolledBack) {
    testing_support::TempFolder folder;
    const auto broken = folder.Path() / "broken";
    std::filesystem::create_directories(broken);
    std::filesystem::copy_file(Scripts / "001_accounts.sql", broken / "001_accounts.sql");
    std::ofstream(broken / "002_broken.sql") << "CREATE TABLE half (a INTEGER); THIS IS NOT SQL;";
    SqliteDatabase db(folder.Path() / "a.db");
    EXPECT_THROW(Migrations::Apply(db, broken), backend::SqlError);
    EXPECT_EQ(Migrations::CurrentVersion(db), 1);
    EXPECT_TRUE(db.Query("SELECT name FROM sqlite_master WHERE name = 'half'", {}).empty());
}

} // namespace

} // namespace server_tests
