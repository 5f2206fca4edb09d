/*
 * Drives a store that keeps keyed JSON values in one file, plain or encrypted, through real files
 * in a temporary folder. Saving a key merges it into the document already stored, so a file that
 * cannot be read refuses changes instead of being replaced; raw writes, deletion, keeping aside
 * and restoring a backup are the ways past that. Many cases save through one store and read
 * through a newly built one, or compare the raw bytes before and after a refused operation. Others
 * inject write faults, damage the bytes, or queue background saves and wait for them.
 */
#include "engine/storage/SaveFileStore.h"
#include "engine/core/Json.h"

#include "ScopedWriteFault.h"
#include "engine/crypto/Aes256Cbc.h"
#include "engine/crypto/Pbkdf2Sha256.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveFileCipher.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <limits>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using engine::Bytes;
using engine::Json;
using engine::SaveFileSettings;
using engine::SaveFileStatus;
using engine::SaveFileStore;

constexpr const char* Password = "correct horse battery staple";

// Gives each test its own folder and builds stores over the one file data.es3 in it. Stores made
// by separate calls share nothing here but the folder and settings, so a value saved by one and
// loaded by the next has to pass through the file.
class SaveFileStoreTest : public testing::Test {
protected:
    SaveFileStore Store(bool encrypt, const std::string& password = Password) const {
        return SaveFileStore(folder, SaveFileSettings{"data.es3", encrypt, password});
    }
    // A read without a result becomes empty bytes, so a missing file and an empty one look alike
    // to callers of this helper.
    Bytes Raw() const { return engine::AtomicFile::Read(temp.Path() / "data.es3").value_or(Bytes{}); }

    // Must stay ahead of the folder, whose initialiser uses this path.
    testing_support::TempFolder temp;
    engine::DataFolder folder{temp.Path()};
};

struct ValueCase {
    const char* name;
    Json value;
};

// GoogleTest finds this by argument lookup and prints the JSON text for a failing case instead of
// the bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.value.dump();
}

// GoogleTest needs distinct test names of letters, digits and underscores. The prefix separates
// the two runs of one value, as in Encrypted_Int and Plain_Int.
std::string CaseName(const testing::TestParamInfo<std::tuple<bool, ValueCase>>& info) {
    return std::string(std::get<0>(info.param) ? "Encrypted_" : "Plain_") + std::get<1>(info.param).name;
}

class RoundTripTest : public SaveFileStoreTest, public testing::WithParamInterface<std::tuple<bool, ValueCase>> {};

TEST_P(RoundTripTest, ValueReadsBackUnchanged) {
    const auto& [encrypt, c] = GetParam();
    ASSERT_TRUE(Store(encrypt).Save("data", c.value).Succeeded());
    engine::SaveFileValue<Json> loaded = Store(encrypt).Load("data");
    ASSERT_TRUE(loaded.Succeeded()) << loaded.message;
    EXPECT_EQ(*loaded.value, c.value);
    // Comparing the text as well catches a change of number type: as Json values 1 and 1.0 are
    // equal, but they are written differently.
    EXPECT_EQ(loaded.value->dump(), c.value.dump());
}

// Combine runs the 17 values once plain and once encrypted, 34 tests in total. The integer limits
// include the largest unsigned 64-bit value, which does not fit a signed one and would be spoiled
// by a detour through double.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundTripTest,
    testing::Combine(
        testing::Bool(),
        testing::Values(ValueCase{"Int", 42}, ValueCase{"NegativeInt", -7}, ValueCase{"Float", 0.1f},
                        ValueCase{"Double", 1e-300}, ValueCase{"String", "hello"}, ValueCase{"EmptyString", ""},
                        ValueCase{"Unicode", "Grüße, 東京, 🏁, \"quoted\"\n\ttab"}, ValueCase{"True", true},
                        ValueCase{"False", false}, ValueCase{"Null", nullptr},
                        ValueCase{"Int64Max", std::numeric_limits<std::int64_t>::max()},
                        ValueCase{"Int64Min", std::numeric_limits<std::int64_t>::min()},
                        ValueCase{"UInt64Max", std::numeric_limits<std::uint64_t>::max()},
                        ValueCase{"Array", Json::array({1, 2.5, "three", false, nullptr})},
                        ValueCase{"EmptyArray", Json::array()}, ValueCase{"EmptyObject", Json::object()},
                        ValueCase{"Nested", Json{{"Profile", {{"avatars", {1, 4, 9}}, {"lastModified", 1700000000123}}},
                                                 {"Cars", {{"12", {{"upgrades", {{"engine", 3}}}}}}}}})),
    CaseName);

TEST_F(SaveFileStoreTest, KeysAreKeptSideBySide) {
    SaveFileStore store = Store(true);
    EXPECT_EQ(store.KeyExists("a").value, false);
    ASSERT_TRUE(store.Save("a", 1).Succeeded());
    ASSERT_TRUE(store.Save("b", "two").Succeeded());
    // Saving under an existing key replaces its value and must leave "b" as it was.
    ASSERT_TRUE(store.Save("a", 3).Succeeded());
    EXPECT_EQ(store.Load<int>("a").value, 3);
    EXPECT_EQ(store.Load<std::string>("b").value, "two");
    ASSERT_TRUE(store.DeleteKey("a").Succeeded());
    // Deleting a key that is not there counts as success, so callers need not ask first.
    ASSERT_TRUE(store.DeleteKey("never there").Succeeded());
    EXPECT_EQ(store.KeyExists("a").value, false);
    EXPECT_EQ(store.KeyExists("b").value, true);
    EXPECT_EQ(store.Load("a").status, SaveFileStatus::NotFound);
}

TEST_F(SaveFileStoreTest, InvalidUtf8IsReplacedRatherThanThrown) {
    SaveFileStore store = Store(true);
    ASSERT_TRUE(store.Save("name", std::string("bad \xff byte")).Succeeded());
    // The byte 0xFF cannot occur in UTF-8. It comes back as EF BF BD, the encoding of the
    // replacement character U+FFFD, with the text around it intact.
    EXPECT_EQ(store.Load<std::string>("name").value, "bad \xef\xbf\xbd byte");
}

// Separates questions from reads when there is no file. KeyExists succeeds with the answer false
// and the deletions succeed because nothing is left to remove, while loading, raw reading and the
// write time report NotFound because they have no value to give.
TEST_F(SaveFileStoreTest, MissingFileIsNotFoundAndNotAnError) {
    SaveFileStore store = Store(true);
    EXPECT_FALSE(store.FileExists());
    EXPECT_TRUE(store.KeyExists("data").Succeeded());
    EXPECT_EQ(store.KeyExists("data").value, false);
    EXPECT_EQ(store.Load("data").status, SaveFileStatus::NotFound);
    EXPECT_EQ(store.LoadRawBytes().status, SaveFileStatus::NotFound);
    EXPECT_EQ(store.LastWriteTime().status, SaveFileStatus::NotFound);
    EXPECT_TRUE(store.DeleteKey("data").Succeeded());
    EXPECT_TRUE(store.DeleteFile().Succeeded());
    EXPECT_FALSE(store.FileExists());
}

TEST_F(SaveFileStoreTest, EncryptedFileHidesItsContent) {
    ASSERT_TRUE(Store(true).Save("data", "visible-marker").Succeeded());
    std::string raw = engine::ToString(Raw());
    // The encrypted file opens with this readable mark; neither the value nor its key may show up
    // in the bytes after it.
    EXPECT_EQ(raw.rfind("TRSF", 0), 0u);
    EXPECT_EQ(raw.find("visible-marker"), std::string::npos);
    EXPECT_EQ(raw.find("data"), std::string::npos);

    // A plain store cannot merge a key into the encrypted file, so the raw write first replaces it
    // with an empty document. Without this step the Save below would be refused as Corrupt.
    ASSERT_TRUE(Store(false).SaveRawBytes(engine::ToBytes("{}")).Succeeded());
    ASSERT_TRUE(Store(false).Save("data", "visible-marker").Succeeded());
    EXPECT_NE(engine::ToString(Raw()).find("visible-marker"), std::string::npos);
}

// A wrong password looks the same as damage to the caller. Save and DeleteKey have to read the
// document before changing it, so they fail as well, and the file stays byte for byte as it was
// for the right password.
TEST_F(SaveFileStoreTest, WrongPasswordIsCorruptAndLeavesTheFileAlone) {
    ASSERT_TRUE(Store(true).Save("data", 1).Succeeded());
    Bytes before = Raw();
    testing_support::LogCapture log;
    SaveFileStore wrong = Store(true, "another password");
    EXPECT_EQ(wrong.KeyExists("data").status, SaveFileStatus::Corrupt);
    EXPECT_EQ(wrong.Load("data").status, SaveFileStatus::Corrupt);
    EXPECT_EQ(wrong.Save("data", 2).status, SaveFileStatus::Corrupt);
    EXPECT_EQ(wrong.DeleteKey("data").status, SaveFileStatus::Corrupt);
    EXPECT_FALSE(wrong.Load("data").message.empty());
    EXPECT_EQ(Raw(), before);
    EXPECT_EQ(Store(true).Load<int>("data").value, 1);
    // Neither the right nor the wrong password may appear in what the failed operations logged.
    EXPECT_FALSE(log.Contains(Password));
    EXPECT_FALSE(log.Contains("another password"));
}

struct DamageCase {
    const char* name;
    bool encrypt;
    // Cuts the stored bytes down to this many (a negative count is taken from the end).
    std::ptrdiff_t keep;
};

class DamagedFileTest : public SaveFileStoreTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, TruncatedFileIsCorrupt) {
    const DamageCase& c = GetParam();
    ASSERT_TRUE(Store(c.encrypt).Save("data", Json{{"cash", 1500}, {"name", "Player"}}).Succeeded());
    Bytes raw = Raw();
    // A count of zero or more is the new length, a negative one is added to the present length.
    // The plain document here is 38 bytes long, so -1 keeps 37 and loses the closing brace, while
    // 12 stops inside the first inner key, after {"data":{"ca.
    raw.resize(static_cast<std::size_t>(c.keep >= 0 ? c.keep : static_cast<std::ptrdiff_t>(raw.size()) + c.keep));
    // The raw write takes the cut bytes without checking them, which makes it possible to put a
    // damaged file in place through the store.
    ASSERT_TRUE(Store(c.encrypt).SaveRawBytes(raw).Succeeded());
    engine::SaveFileValue<Json> loaded = Store(c.encrypt).Load("data");
    EXPECT_EQ(loaded.status, SaveFileStatus::Corrupt) << loaded.message;
    // Saving to a damaged file must be refused rather than start a new document, since that would
    // destroy what might still be recovered.
    EXPECT_EQ(Store(c.encrypt).Save("data", 0).status, SaveFileStatus::Corrupt);
    EXPECT_EQ(Raw(), raw);
}

INSTANTIATE_TEST_SUITE_P(Cuts, DamagedFileTest,
                         testing::Values(DamageCase{"EncryptedEmpty", true, 0}, DamageCase{"EncryptedMagic", true, 4},
                                         DamageCase{"EncryptedHeader", true, 37},
                                         DamageCase{"EncryptedLastBlock", true, -16},
                                         DamageCase{"EncryptedLastByte", true, -1}, DamageCase{"PlainEmpty", false, 0},
                                         DamageCase{"PlainLastByte", false, -1}, DamageCase{"PlainHalf", false, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileStoreTest, AnyFlippedBitOfATaggedFileIsDamage) {
    ASSERT_TRUE(Store(true).Save("data", Json{{"cash", 1500}}).Succeeded());
    const Bytes written = Raw();
    // The byte after the four letters of the mark holds the format number.
    ASSERT_EQ(written[4], 2) << "the format of files written from now on";
    for (std::size_t at = 0; at < written.size(); ++at) {
        Bytes damaged = written;
        // Flips one bit in each byte, moving along with the position: mask 1 for byte 0, mask 4
        // for byte 10. The format byte at position 4 gets mask 16 and turns from 2 into 18. Each
        // round starts from a copy of the good bytes, so there is a single flipped bit at a time.
        damaged[at] ^= static_cast<std::uint8_t>(1u << (at % 8));
        ASSERT_TRUE(engine::AtomicFile::Write(temp.Path() / "data.es3", damaged).Succeeded());
        EXPECT_EQ(Store(true).Load("data").status, SaveFileStatus::Corrupt) << "byte " << at;
    }
}

// Builds a file of format 1 by hand, in the order mark, format number, salt, IV and ciphertext,
// with nothing after the ciphertext to vouch for it. The 32 bytes derived from the password are
// the key length of AES-256. Keep this layout as it is: it stands for files already on players'
// disks, which the store must go on reading.
TEST_F(SaveFileStoreTest, AFileOfTheEarlierUntaggedFormatStillLoadsAndIsRewrittenTagged) {
    const Bytes salt(engine::SaveFileCipher::SaltSize, 0x42);
    const Bytes iv(engine::Aes256Cbc::IvSize, 0x17);
    const Bytes key = engine::Pbkdf2Sha256(Password, salt, engine::SaveFileCipher::Iterations, 32);
    Bytes earlier = engine::ToBytes("TRSF");
    earlier.push_back(1);
    earlier.insert(earlier.end(), salt.begin(), salt.end());
    earlier.insert(earlier.end(), iv.begin(), iv.end());
    const Bytes cipher = engine::Aes256Cbc::Encrypt(engine::ToBytes(R"({"data":{"cash":1500}})"), key, iv).value();
    earlier.insert(earlier.end(), cipher.begin(), cipher.end());
    ASSERT_TRUE(engine::AtomicFile::Write(temp.Path() / "data.es3", earlier).Succeeded());

    SaveFileStore store = Store(true);
    EXPECT_EQ(store.Load("data").value, (Json{{"cash", 1500}}));
    // Adding another key rewrites the whole document, which moves the file to format 2. The old
    // value must come through that rewrite.
    ASSERT_TRUE(store.Save("more", 1).Succeeded());
    EXPECT_EQ(Raw()[4], 2);
    EXPECT_EQ(Store(true).Load("data").value, (Json{{"cash", 1500}}));
}

TEST_F(SaveFileStoreTest, ADocumentNestedPastTheBoundIsDamage) {
    // The surrounding object is a level of its own, so this text is one level deeper than
    // MaxJsonDepth, and the second one, with one bracket pair fewer, reaches exactly the bound.
    const std::string deep = std::string(engine::MaxJsonDepth, '[') + std::string(engine::MaxJsonDepth, ']');
    ASSERT_TRUE(Store(false).SaveRawBytes(engine::ToBytes(R"({"ok": 1, "deep": )" + deep + "}")).Succeeded());
    // The key asked for is shallow, which shows that the document is refused as a whole and not
    // just its deep part.
    EXPECT_EQ(Store(false).Load("ok").status, SaveFileStatus::Corrupt);
    const std::string withinBound =
        std::string(engine::MaxJsonDepth - 1, '[') + std::string(engine::MaxJsonDepth - 1, ']');
    ASSERT_TRUE(Store(false).SaveRawBytes(engine::ToBytes(R"({"ok": 1, "deep": )" + withinBound + "}")).Succeeded());
    EXPECT_EQ(Store(false).Load<int>("ok").value, 1);
}

// Something other than a regular file sits where the save belongs. The pipe matters because
// opening one for reading normally waits until a writer appears, so a store that simply opened it
// would hang here instead of reporting damage.
TEST_F(SaveFileStoreTest, ThePlaceOfTheFileTakenByAFolderOrAPipeIsDamage) {
    for (bool pipe : {false, true}) {
        const std::filesystem::path file = temp.Path() / "data.es3";
        std::filesystem::remove_all(file);
        ASSERT_TRUE(pipe ? ::mkfifo(file.c_str(), 0600) == 0 : std::filesystem::create_directory(file));
        SaveFileStore store = Store(true);
        EXPECT_TRUE(store.FileExists());
        EXPECT_EQ(store.Load("data").status, SaveFileStatus::Corrupt);
        EXPECT_EQ(store.Save("data", 1).status, SaveFileStatus::Corrupt);
        // Keeping aside works for a folder and a pipe too and frees the name, so that a new save
        // can start there.
        ASSERT_TRUE(store.KeepAside().has_value());
        EXPECT_FALSE(store.FileExists());
    }
}

TEST_F(SaveFileStoreTest, ValuesReadStrictlyIntoTheirTypes) {
    SaveFileStore store = Store(false);
    ASSERT_TRUE(store.Save("opa", 300).Succeeded());
    ASSERT_TRUE(store.Save("float", 2.5).Succeeded());
    // 300 is beyond the 255 a byte can hold; an unchecked conversion would return 44. In the same
    // way 2.5 read as an int is refused instead of being cut to 2.
    EXPECT_EQ(store.Load<std::uint8_t>("opa").status, SaveFileStatus::WrongType);
    EXPECT_EQ(store.Load<int>("opa").value, 300);
    EXPECT_EQ(store.Load<int>("float").status, SaveFileStatus::WrongType);
    EXPECT_EQ(store.Load<double>("float").value, 2.5);
}

TEST_F(SaveFileStoreTest, WritesOfOneFileEndInTheOrderTheyWereAsked) {
    SaveFileStore store = Store(true);
    std::vector<engine::PendingSave> writes;
    for (int value = 1; value <= 20; ++value) {
        // Nothing is awaited between the calls, so up to twenty writes of the same key can be
        // pending together. If a later one were overtaken, the file would end with a value below
        // 20.
        writes.push_back(store.SaveInBackground("data", value));
    }
    for (const engine::PendingSave& write : writes) {
        EXPECT_TRUE(write.Wait().Succeeded());
    }
    EXPECT_EQ(Store(true).Load<int>("data").value, 20);
}

TEST_F(SaveFileStoreTest, PlainAndEncryptedFilesDoNotReadAsEachOther) {
    ASSERT_TRUE(Store(true).Save("s", 1).Succeeded());
    EXPECT_EQ(Store(false).Load("s").status, SaveFileStatus::Corrupt);
    // Deleting does not need to read the document, so the plain store can remove the encrypted
    // file. It has to go first, because saving into it would be refused.
    ASSERT_TRUE(Store(false).DeleteFile().Succeeded());
    ASSERT_TRUE(Store(false).Save("s", 1).Succeeded());
    EXPECT_EQ(Store(true).Load("s").status, SaveFileStatus::Corrupt);
}

TEST_F(SaveFileStoreTest, CorruptFileCanBeKeptAsideAndStartedAfresh) {
    ASSERT_TRUE(Store(true).SaveRawBytes(engine::ToBytes("garbage")).Succeeded());
    SaveFileStore store = Store(true);
    // The damaged file is moved to the returned path with its bytes unchanged. After that the
    // store sees no file, and the next Save starts a new document where it would have been refused
    // before.
    std::optional<std::filesystem::path> aside = store.KeepAside();
    ASSERT_TRUE(aside.has_value());
    EXPECT_EQ(engine::AtomicFile::Read(*aside), engine::ToBytes("garbage"));
    EXPECT_FALSE(store.FileExists());
    ASSERT_TRUE(store.Save("data", 5).Succeeded());
    EXPECT_EQ(store.Load<int>("data").value, 5);
}

TEST_F(SaveFileStoreTest, BackupRestoresTheEarlierFile) {
    SaveFileStore store = Store(true);
    ASSERT_TRUE(store.Save("data", "before download").Succeeded());
    ASSERT_TRUE(store.CreateBackup().Succeeded());
    ASSERT_TRUE(store.SaveRawBytes(engine::ToBytes("broken download")).Succeeded());
    EXPECT_EQ(store.Load("data").status, SaveFileStatus::Corrupt);
    ASSERT_TRUE(store.RestoreBackup().Succeeded());
    EXPECT_EQ(store.Load<std::string>("data").value, "before download");
    // Restoring copies the backup rather than using it up, so it can be restored again.
    EXPECT_TRUE(engine::AtomicFile::Exists(store.BackupPath()));
}

TEST_F(SaveFileStoreTest, RestoreWithoutBackupChangesNothing) {
    SaveFileStore store = Store(true);
    EXPECT_EQ(store.CreateBackup().status, SaveFileStatus::NotFound);
    ASSERT_TRUE(store.Save("data", 1).Succeeded());
    Bytes before = Raw();
    // Saving does not create a backup by itself, so there is still none here. The failed restore
    // must neither touch the current file nor leave another one beside it.
    engine::SaveFileResult restored = store.RestoreBackup();
    EXPECT_EQ(restored.status, SaveFileStatus::NotFound);
    EXPECT_FALSE(restored.Succeeded());
    EXPECT_EQ(Raw(), before);
    EXPECT_EQ(temp.Entries(), std::vector<std::string>{"data.es3"});
}

TEST_F(SaveFileStoreTest, DeleteFileKeepsTheBackup) {
    SaveFileStore store = Store(false);
    ASSERT_TRUE(store.Save("data", 1).Succeeded());
    ASSERT_TRUE(store.CreateBackup().Succeeded());
    ASSERT_TRUE(store.DeleteFile().Succeeded());
    EXPECT_FALSE(store.FileExists());
    // The backup lies next to the save under the same name with ".bak" added.
    EXPECT_EQ(temp.Entries(), std::vector<std::string>{"data.es3.bak"});
}

// The raw bytes are the file as stored, still encrypted. The second store shares nothing with the
// first except those bytes and the password, so the file has to carry whatever else is needed to
// decrypt it.
TEST_F(SaveFileStoreTest, RawBytesMoveASaveToAnotherDevice) {
    ASSERT_TRUE(Store(true).Save("data", Json{{"xp", 1234}}).Succeeded());
    engine::SaveFileValue<Bytes> raw = Store(true).LoadRawBytes();
    ASSERT_TRUE(raw.Succeeded());
    EXPECT_EQ(*raw.value, Raw());

    testing_support::TempFolder otherDevice;
    SaveFileStore other(engine::DataFolder(otherDevice.Path()), SaveFileSettings{"data.es3", true, Password});
    ASSERT_TRUE(other.SaveRawBytes(*raw.value).Succeeded());
    EXPECT_EQ(other.LoadRawBytes().value, raw.value);
    EXPECT_EQ(other.Load("data").value, (Json{{"xp", 1234}}));
}

TEST_F(SaveFileStoreTest, LastWriteTimeIsTheFileTime) {
    ASSERT_TRUE(Store(true).Save("data", 1).Succeeded());
    // The first entry is the access time and the second the modification time. They differ so that
    // reading the wrong one shows up.
    timespec times[2] = {{1700000000, 0}, {1700000456, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (temp.Path() / "data.es3").c_str(), times, 0), 0);
    EXPECT_EQ(Store(true).LastWriteTime().value, 1700000456);
}

class SaveFaultTest : public SaveFileStoreTest, public testing::WithParamInterface<engine::WriteStep> {};

// Whichever step of the write fails, the previous file must remain complete and no half-written
// companion may stay in the folder. The inner scope ends the fault before the value is read back.
TEST_P(SaveFaultTest, FailedWriteKeepsTheOldValueReadable) {
    SaveFileStore store = Store(true);
    ASSERT_TRUE(store.Save("data", "old").Succeeded());
    {
        storage_test::ScopedWriteFault fault(GetParam(), EIO);
        engine::SaveFileResult saved = store.Save("data", "new");
        EXPECT_EQ(saved.status, SaveFileStatus::Failed);
        EXPECT_FALSE(saved.message.empty());
    }
    EXPECT_EQ(Store(true).Load<std::string>("data").value, "old");
    EXPECT_EQ(temp.Entries(), std::vector<std::string>{"data.es3"});
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveFaultTest,
                         testing::Values(engine::WriteStep::Open, engine::WriteStep::Write, engine::WriteStep::Sync,
                                         engine::WriteStep::Close, engine::WriteStep::Rename));

TEST_F(SaveFileStoreTest, FullDiskIsReportedAsDiskFull) {
    SaveFileStore store = Store(true);
    ASSERT_TRUE(store.Save("data", "old").Succeeded());
    // Made before the fault begins, since RestoreBackup would otherwise stop at NotFound and not
    // reach the failing write.
    ASSERT_TRUE(store.CreateBackup().Succeeded());
    // ENOSPC has a status of its own, unlike EIO, which ends as Failed. The fault covers the rest
    // of the test, but the last Load is not hindered because reading involves no write step.
    storage_test::ScopedWriteFault fault(engine::WriteStep::Write, ENOSPC);
    for (const engine::SaveFileResult& result :
         {store.Save("data", "new"), store.SaveRawBytes(engine::ToBytes("x")), store.CreateBackup(),
          store.RestoreBackup(), store.DeleteKey("data")}) {
        EXPECT_EQ(result.status, SaveFileStatus::DiskFull);
        EXPECT_EQ(result.message, "Disk full");
    }
    EXPECT_EQ(store.Load<std::string>("data").value, "old");
}

// Refused settings do not throw from the constructor. The store exists with an empty path, and its
// operations return Failed with a message, so callers learn of the mistake from the result they
// check anyway.
TEST_F(SaveFileStoreTest, RefusedSettingsFailEveryOperation) {
    testing_support::TempFolder outside;
    for (const SaveFileSettings& settings :
         {SaveFileSettings{"../escape.es3", false, ""},
          SaveFileSettings{(outside.Path() / "x.es3").string(), false, ""}, SaveFileSettings{"data.es3", true, ""}}) {
        SaveFileStore store(folder, settings);
        EXPECT_TRUE(store.FilePath().empty());
        EXPECT_FALSE(store.FileExists());
        // Loads return a value type for each kind of result; converting them to SaveFileResult
        // puts them in one list with the writes.
        for (const engine::SaveFileResult& result :
             {store.Save("data", 1), store.SaveRawBytes(engine::ToBytes("{}")), store.CreateBackup(),
              store.RestoreBackup(), store.DeleteKey("data"), store.DeleteFile(),
              engine::SaveFileResult(store.Load("data")), engine::SaveFileResult(store.KeyExists("data")),
              engine::SaveFileResult(store.LoadRawBytes()), engine::SaveFileResult(store.LastWriteTime())}) {
            EXPECT_EQ(result.status, SaveFileStatus::Failed);
            EXPECT_FALSE(result.message.empty());
        }
        EXPECT_EQ(store.KeepAside(), std::nullopt);
    }
    EXPECT_TRUE(temp.Entries().empty());
    EXPECT_TRUE(outside.Entries().empty());
    // This is where "../escape.es3" would have landed, one level above the data folder.
    EXPECT_FALSE(std::filesystem::exists(temp.Path().parent_path() / "escape.es3"));
}

struct ButtonMap {
    int id = 0;
    float x = 0;
    bool enabled = true;
};

// This and from_json are found by argument lookup, so they must stay in the namespace of ButtonMap
// for vectors of it to convert as well.
void to_json(Json& json, const ButtonMap& map) {
    json = Json{{"id", map.id}, {"x", map.x}, {"enabled", map.enabled}};
}

// at throws for an absent member, so an incomplete object fails to convert instead of silently
// keeping the defaults above.
void from_json(const Json& json, ButtonMap& map) {
    map.id = json.at("id").get<int>();
    map.x = json.at("x").get<float>();
    map.enabled = json.at("enabled").get<bool>();
}

TEST_F(SaveFileStoreTest, TypedValuesConvertAndWrongTypesAreReported) {
    SaveFileStore store = Store(false);
    // The floats are exact in binary, so they can be compared with equality after the trip through
    // text.
    std::vector<ButtonMap> layout = {{3, 0.25f, true}, {7, -1.5f, false}};
    ASSERT_TRUE(store.Save("auto_sc", layout).Succeeded());
    ASSERT_TRUE(store.Save("opa", std::uint8_t{50}).Succeeded());
    engine::SaveFileValue<std::vector<ButtonMap>> loaded = store.Load<std::vector<ButtonMap>>("auto_sc");
    ASSERT_TRUE(loaded.Succeeded()) << loaded.message;
    ASSERT_EQ(loaded.value->size(), 2u);
    EXPECT_EQ((*loaded.value)[1].id, 7);
    EXPECT_EQ((*loaded.value)[1].x, -1.5f);
    EXPECT_FALSE((*loaded.value)[1].enabled);
    EXPECT_EQ(store.Load<std::uint8_t>("opa").value, 50);

    EXPECT_EQ(store.Load<std::vector<ButtonMap>>("opa").status, SaveFileStatus::WrongType);
    engine::SaveFileValue<int> wrong = store.Load<int>("auto_sc");
    EXPECT_EQ(wrong.status, SaveFileStatus::WrongType);
    // The message has to name the key, since a caller with many keys could not place the failure
    // otherwise.
    EXPECT_NE(wrong.message.find("auto_sc"), std::string::npos);
    EXPECT_EQ(store.Load<ButtonMap>("missing").status, SaveFileStatus::NotFound);
}

// Records the thread it is converted on, in a place the store's copy shares; a negative value does not convert.
struct ConvertedOn {
    int value = 0;
    // Starts as the id that belongs to no thread, which lets a test tell a conversion that did not
    // happen from one on the wrong thread.
    std::shared_ptr<std::thread::id> thread = std::make_shared<std::thread::id>();
};

void to_json(Json& json, const ConvertedOn& converted) {
    *converted.thread = std::this_thread::get_id();
    if (converted.value < 0) {
        throw std::runtime_error("no JSON form");
    }
    json = converted.value;
}

TEST_F(SaveFileStoreTest, AValueIsKeptAsItWasWhenSavedAndConvertedOnTheWorkerThread) {
    SaveFileStore store = Store(true);
    std::vector<int> list = {1, 2};
    engine::PendingSave first = store.SaveInBackground("list", list);
    // Changes the list after the save was asked for but possibly before it is written. The file
    // must hold 1 and 2, so the store has to keep its own copy and not a reference.
    list.push_back(3);
    const ConvertedOn converted{5};
    engine::PendingSave second = store.SaveInBackground("value", converted);
    // Both waits come before the thread id is read, because the worker writes it during the
    // conversion.
    EXPECT_TRUE(first.Wait().Succeeded());
    EXPECT_TRUE(second.Wait().Succeeded());
    EXPECT_NE(*converted.thread, std::thread::id());
    EXPECT_NE(*converted.thread, std::this_thread::get_id());
    EXPECT_EQ(Store(true).Load<std::vector<int>>("list").value, (std::vector<int>{1, 2}));
    EXPECT_EQ(Store(true).Load<int>("value").value, 5);
}

TEST_F(SaveFileStoreTest, AValueThatDoesNotConvertFailsItsWriteAndLeavesTheFileAsItWas) {
    SaveFileStore store = Store(false);
    ASSERT_TRUE(store.Save("data", 1).Succeeded());
    const Bytes before = Raw();
    engine::SaveFileResult saved = store.Save("bad", ConvertedOn{-1});
    EXPECT_EQ(saved.status, SaveFileStatus::Failed);
    // The text of the exception thrown in to_json is carried into the result, and the exception
    // itself does not reach the caller of Save.
    EXPECT_NE(saved.message.find("could not be converted: no JSON form"), std::string::npos) << saved.message;
    EXPECT_EQ(Raw(), before);
}

// The keys are saved one by one, yet the file must equal the text of the whole document. The byte
// comparison therefore also fixes the key order, the escaping, as for the tab in the last key, and
// the absence of added white space.
TEST_F(SaveFileStoreTest, TheFileHoldsTheDocumentAsTheJsonLibraryWritesIt) {
    const Json document = {{"b", Json::array({1, 2.5, "x", nullptr})}, {"a", "Grüße \"q\"\n"}, {"c\t", Json::object()}};
    SaveFileStore store = Store(false);
    for (const auto& [key, value] : document.items()) {
        ASSERT_TRUE(store.Save(key, value).Succeeded());
    }
    EXPECT_EQ(engine::ToString(Raw()), document.dump());
}

} // namespace
