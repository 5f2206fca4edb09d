/*
 * Writes a good save, replaces it with a damaged one and loads it, once with a backup and once
 * without. SavedDocument() returns the save as JSON, each entry of damageCases spoils it in its
 * own way, and the parameterised fixture puts the result where the save was. With a backup the
 * load succeeds and the damaged file is set aside; without one the load fails and the file stays
 * untouched. A last test shows the opposite case: missing, null or unknown fields are no damage.
 */
#include "PlayerDataTest.h"

#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/VehicleData.h"
#include "engine/storage/SaveFileCipher.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <limits>

// Damaged saves of every kind the loader must catch: each is a load failure, answered by the backup when there is
// one (the damaged file kept aside), with one report, and never written over.
namespace {

using data_test::PlayerDataTest;
using engine::Bytes;
using engine::Json;

// The container as the game writes it, as JSON text of the whole file.
Json SavedDocument(std::int64_t xp) {
    PlayerDB::User().xp = xp;
    // Two devices and two cars, so that the damage cases have a second element to spoil behind a
    // good first one.
    PlayerDB::User().devices = {"device-a", "device-b"};
    PlayerDB::Cars().cars[30001] = VehicleData(30001, 1);
    PlayerDB::Cars().cars[30002] = VehicleData(30002, 1);
    EXPECT_EQ(PlayerDB::Save(false, "test"), PlayerDB::Error::None);
    // The file is read back just below, so the write has to be finished first.
    EXPECT_EQ(PlayerDB::Flush("test"), PlayerDB::Error::None);
    return Json{
        {PlayerDB::DATA_KEY, engine::SaveFileStore(PlayerDB::SETTINGS()).Load(PlayerDB::DATA_KEY).value.value()}};
}

// The file an encrypting writer makes of this text.
Bytes Encrypted(const std::string& text) {
    // A new salt is drawn on each call, so encrypting the same text twice gives different bytes.
    return engine::SaveFileCipher::Encrypt(engine::ToBytes(text), PlayerDB::SETTINGS().password,
                                           engine::SaveFileCipher::NewSalt())
        .value();
}

Bytes EncryptedDocument(const Json& document) {
    return Encrypted(document.dump());
}

// Nested(2) is "[[]]": balanced brackets, so depth is the only thing wrong with it.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct DamageCase {
    const char* name;
    // Puts the damaged save in place of `saved`, the file as written.
    std::function<void(const std::filesystem::path& file, Json saved)> damage;
};

void WriteFile(const std::filesystem::path& file, const Bytes& bytes) {
    ASSERT_TRUE(engine::AtomicFile::Write(file, bytes).Succeeded());
}

const DamageCase damageCases[] = {
    {"WrongTypeInAScalar",
     [](const auto& file, Json saved) {
         saved["data"]["Inventory"]["cash"] = "98000";
         WriteFile(file, EncryptedDocument(saved));
     }},
    {"WrongTypeInAMapKey",
     [](const auto& file, Json saved) {
         // The car map is stored as a list of key and value pairs, so [1][0] is the key of the
         // second car. A lenient parse would stop at the letter and accept 30002.
         saved["data"]["Cars"]["cars"][1][0] = "30002a";
         WriteFile(file, EncryptedDocument(saved));
     }},
    {"WrongTypeInAListElement",
     [](const auto& file, Json saved) {
         saved["data"]["Profile"]["devices"][1] = 7;
         WriteFile(file, EncryptedDocument(saved));
     }},
    {"RecordStoredAsAString",
     [](const auto& file, Json saved) {
         saved["data"]["Metric"] = "reset";
         WriteFile(file, EncryptedDocument(saved));
     }},
    {"IntegerOutOfItsFieldsRange",
     [](const auto& file, Json saved) {
         saved["data"]["Inventory"]["fuelCapacity"] = 300;
         WriteFile(file, EncryptedDocument(saved));
     }},
    {"UnsignedMaximumInASignedField",
     [](const auto& file, Json saved) {
         // Cast to a signed 64-bit integer this would turn into -1, so the reader has to compare
         // before converting.
         saved["data"]["Inventory"]["cash"] = std::numeric_limits<std::uint64_t>::max();
         WriteFile(file, EncryptedDocument(saved));
     }},
    {"FloatInAnIntegerField",
     [](const auto& file, Json saved) {
         // Plain truncation would quietly give 98000.
         saved["data"]["Inventory"]["cash"] = 98000.5;
         WriteFile(file, EncryptedDocument(saved));
     }},
    {"LiteralBeyond64Bits",
     [](const auto& file, Json saved) {
         // The number wanted is 2^65, which no integer in a Json value can hold. A marker value is
         // dumped first and its digits are then swapped in the text; the search relies on dump()
         // writing no spaces.
         saved["data"]["Inventory"]["cash"] = 1234567;
         std::string text = saved.dump();
         const std::string stored = "\"cash\":1234567";
         text.replace(text.find(stored), stored.size(), "\"cash\":36893488147419103232");
         WriteFile(file, Encrypted(text));
     }},
    {"NestingPastTheBound",
     [](const auto& file, Json saved) {
         std::string text = saved.dump();
         // Position 1 is just after the opening brace, so the junk becomes the first member and
         // the text stays well formed.
         text.insert(1, "\"junk\":" + Nested(60000) + ",");
         WriteFile(file, Encrypted(text));
     }},
    {"MissingRootAfterDecryption",
     [](const auto& file, Json saved) {
         // The file still decrypts and parses; only the key that the loader looks for is gone.
         saved["dcta"] = std::move(saved["data"]);
         saved.erase("data");
         WriteFile(file, EncryptedDocument(saved));
     }},
    {"FlippedIvBit",
     [](const auto& file, Json saved) {
         Bytes bytes = EncryptedDocument(saved);
         // Flips one bit of byte 24 after encryption, so the JSON was good and the fault is in the
         // file's bytes.
         bytes[5 + 16 + 3] ^= 0x04;
         WriteFile(file, bytes);
     }},
    {"ADirectory", [](const auto& file, Json) { ASSERT_TRUE(std::filesystem::create_directory(file)); }},
    {"ANamedPipe", [](const auto& file, Json) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
};

class DamagedSaveTest : public PlayerDataTest, public testing::WithParamInterface<DamageCase> {
protected:
    // The save with its backup, then the damage in place of the save.
    void DamageTheSave(bool withBackup) {
        // The document is flushed before it returns, so the backup below copies a good save with
        // 11 xp.
        const Json saved = SavedDocument(11);
        if (withBackup) {
            PlayerDB::Backup();
        }
        // The directory and pipe cases create something at this path, which fails if the save is
        // still there.
        std::filesystem::remove(SaveFile());
        GetParam().damage(SaveFile(), saved);
    }
    static std::vector<std::string> KeptAside() {
        std::vector<std::string> aside;
        for (const std::string& name : FolderEntries()) {
            if (name.starts_with(std::string(PlayerDB::DATA_FILE) + ".corrupt-")) {
                aside.push_back(name);
            }
        }
        return aside;
    }
};

TEST_P(DamagedSaveTest, FailsToLoadAndTheBackupTakesItsPlace) {
    DamageTheSave(true);
    // Asks for the type without opening the path. Type and bytes are noted before the load,
    // because the load moves the damaged file away.
    const auto kind = std::filesystem::symlink_status(SaveFile()).type();
    const Bytes damaged = engine::AtomicFile::Read(SaveFile()).value_or(Bytes{});

    PlayerDB::Load("test@Damage");

    EXPECT_TRUE(PlayerDB::DataLoaded());
    EXPECT_EQ(PlayerDB::User().xp, 11);
    EXPECT_EQ(PlayerDB::Cars().cars.size(), 2u);
    ASSERT_EQ(online.logs.size(), 1u);
    EXPECT_EQ(online.logs[0].first, "test@Damage");
    const std::vector<std::string> aside = KeptAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(std::filesystem::symlink_status(Folder() / aside[0]).type(), kind);
    // Only a regular file has bytes to compare; for a directory or a pipe, the type checked above
    // has to do.
    if (kind == std::filesystem::file_type::regular) {
        EXPECT_EQ(engine::AtomicFile::Read(Folder() / aside[0]), damaged);
    }
    // The save is the backup's again, and loads in the next run.
    EXPECT_EQ(PlayerDB::Flush("test@Damage"), PlayerDB::Error::None);
    // Starting again proves that the values come from the restored file and not from memory.
    RestartEngine();
    EXPECT_TRUE(PlayerDB::DataLoaded());
    EXPECT_EQ(PlayerDB::User().xp, 11);
}

TEST_P(DamagedSaveTest, WithoutABackupFailsToLoadAndIsNeverWrittenOver) {
    DamageTheSave(false);
    const auto kind = std::filesystem::symlink_status(SaveFile()).type();
    const Bytes damaged = engine::AtomicFile::Read(SaveFile()).value_or(Bytes{});

    PlayerDB::Load("test@Damage");

    EXPECT_FALSE(PlayerDB::DataLoaded());
    EXPECT_EQ(online.logs.size(), 1u);
    At(5);
    // Nothing was loaded, so the save is refused. The flush that follows has no write to wait for
    // and reports no error.
    EXPECT_EQ(PlayerDB::Save(true, "test@Damage"), PlayerDB::Error::Unknown);
    EXPECT_EQ(PlayerDB::Flush("test@Damage"), PlayerDB::Error::None);
    EXPECT_EQ(std::filesystem::symlink_status(SaveFile()).type(), kind);
    EXPECT_EQ(engine::AtomicFile::Read(SaveFile()).value_or(Bytes{}), damaged);
    // The refused save adds no second report.
    EXPECT_EQ(online.logs.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(PlayerDB, DamagedSaveTest, testing::ValuesIn(damageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerDataTest, AFieldThatAnOlderFileLacksKeepsItsDefault) {
    Json saved = SavedDocument(11);
    // Four kinds of harmless difference: a field left out, a field set to null, a field the reader
    // doesn't know and a whole record left out.
    saved["data"]["Inventory"].erase("cash");
    saved["data"]["Profile"]["devices"] = nullptr;
    saved["data"]["Profile"]["aFieldOfALaterVersion"] = "skipped";
    saved["data"].erase("Metric");
    ASSERT_TRUE(engine::AtomicFile::Write(SaveFile(), EncryptedDocument(saved)).Succeeded());

    PlayerDB::Load("test@Older");

    EXPECT_TRUE(PlayerDB::DataLoaded());
    EXPECT_EQ(PlayerDB::User().xp, 11);
    // Compared with newly built records, so the test holds when a default changes.
    EXPECT_EQ(PlayerDB::Inventory().cash, PlayerInventoryData().cash);
    EXPECT_EQ(PlayerDB::User().devices, PlayerProfileData().devices);
    EXPECT_TRUE(online.logs.empty());
}

} // namespace
