/*
 * Exercises PlayerDB against real files in a data folder, from the first save to recovery from
 * files that do not load. Tests change the live records, move the clock with At, call Save, Flush,
 * Load, Backup, Restore or SaveRaw, then compare the answer, the live values and the stored bytes.
 * Save answers before the disk is touched and may hold a write back, so the outcome of a write
 * comes from Flush or WhenWritten. Clock, listeners and write fault hook are shared state: tests
 * step past the throttle and remove the listeners they add.
 */
#include "PlayerDataTest.h"

#include "data/records/PlayerDataContainer.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerSettingsData.h"
#include "data/services/CarCatalogueServices.h"
#include "data/services/ProgressionServices.h"
#include "data/settings/DefaultOptions.h"
#include "data/settings/SaveFileDefaults.h"
#include "engine/core/Json.h"
#include "engine/device/Application.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/ScopedWriteFault.h"
#include "engine/time/Time.h"
#include "support/LogCapture.h"
#include "support/ScopedService.h"

#include <atomic>
#include <cerrno>
#include <functional>
#include <future>

namespace {

using data_test::PlayerDataTest;
using engine::Bytes;
using engine::Json;
using Error = PlayerDB::Error;

// Writes the container with that experience and returns the stored bytes.
Bytes SavedFileWithXp(std::int64_t xp) {
    // The returned bytes hold this xp when the throttle lets the save through. A held-back save
    // also answers None, so a second call within two seconds of the last write would hand back the
    // older file; callers that need two files move the clock between the calls.
    PlayerDB::User().xp = xp;
    EXPECT_EQ(PlayerDB::Save(false, "test"), Error::None);
    return PlayerDB::LoadRawBytes().value_or(Bytes{});
}

// The experience in the save file; -1 when the file does not read.
std::int64_t StoredXp() {
    // Reads the file through a store of its own, not the live records, so a test can tell what is
    // on disk from what is in memory. The fallback -1 differs from the 0 of a new container, which
    // keeps an unreadable file apart from a saved zero.
    const Json stored = engine::SaveFileStore(PlayerDB::SETTINGS()).Load(PlayerDB::DATA_KEY).value.value_or(Json());
    return engine::JsonValue(engine::JsonValue(stored, "Profile", Json::object()), "xp", std::int64_t{-1});
}

TEST_F(PlayerDataTest, AFirstRunStartsFromAnInitialisedContainerAndTheFirstSaveCreatesTheFile) {
    EXPECT_TRUE(PlayerDB::DataLoaded());
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    // Taken before the first save and compared with the file afterwards: with false as its first
    // argument, Save writes the container as it stands and changes no field on the way.
    const Json data = PlayerDB::Data();
    EXPECT_EQ(data["Inventory"]["fuel"], 6);
    EXPECT_EQ(data["Inventory"]["fuelCapacity"], 6);
    EXPECT_EQ(data["Inventory"]["nextFuelTime"], 0);
    EXPECT_EQ(PlayerDB::Inventory().cash + PlayerDB::Inventory().gold + PlayerDB::Inventory().credits, 0);

    ASSERT_EQ(PlayerDB::Save(false, "test@FirstRun"), Error::None);
    ASSERT_EQ(PlayerDB::Flush("test@FirstRun"), Error::None);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
    EXPECT_EQ(Stored(), data);
    EXPECT_TRUE(online.logs.empty());
}

TEST_F(PlayerDataTest, TheSaveIsEncryptedUnderTheConfiguredSecretWhichNeverReachesTheLog) {
    testing_support::LogCapture log;
    PlayerDB::User().username = "Plain Name";
    ASSERT_EQ(PlayerDB::Save(false, "test@Secret"), Error::None);
    const std::string raw = engine::ToString(RawSave());
    // Neither a value nor a key name may be readable, so the whole document has to be encrypted
    // and not just the texts inside it.
    EXPECT_EQ(raw.find("Plain Name"), std::string::npos);
    EXPECT_EQ(raw.find("Profile"), std::string::npos);

    const std::string& secret = SaveFileDefaults::Instance().encryptionPassword;
    ASSERT_FALSE(secret.empty());
    EXPECT_EQ(PlayerDB::SETTINGS().password, secret);
    // Opens the same file with a different password. Corrupt, and not an answer for a missing
    // file, shows that the password really takes part in reading.
    engine::SaveFileStore otherSecret({PlayerDB::DATA_FILE, true, "another secret"});
    EXPECT_EQ(otherSecret.Load(PlayerDB::DATA_KEY).status, engine::SaveFileStatus::Corrupt);

    // A load that fails writes to the log, which gives the loop below messages to search for the
    // secret.
    engine::AtomicFile::Write(SaveFile(), engine::ToBytes("garbage"));
    PlayerDB::Load("test@Secret");
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find(secret), std::string::npos);
    }
}

// The offset secondsLater counts from the fixture's start, the moment of the first save; written
// says whether the second save reaches the file at once.
struct ThrottleCase {
    const char* name;
    std::int64_t secondsLater;
    bool written;
};

class ThrottleTest : public PlayerDataTest, public testing::WithParamInterface<ThrottleCase> {};

TEST_P(ThrottleTest, ASecondSaveWithinTwoSecondsIsHeldBack) {
    const ThrottleCase& c = GetParam();
    PlayerDB::User().xp = 1;
    ASSERT_EQ(PlayerDB::Save(false, "test@Throttle"), Error::None);
    PlayerDB::User().xp = 2;
    At(c.secondsLater);
    // The answer is None for a written and for a held-back save alike. Callers tell the two apart
    // through SavePending, and the file keeps xp 1 while the second save waits.
    EXPECT_EQ(PlayerDB::Save(true, "test@Throttle"), Error::None);
    EXPECT_EQ(StoredXp(), c.written ? 2 : 1);
    EXPECT_EQ(PlayerDB::SavePending(), !c.written);
    // The refreshed date belongs to the change, written or held back.
    EXPECT_EQ(PlayerDB::User().lastModified, start + c.secondsLater);
}

// The window covers seconds 0 and 1 and ends at exactly 2. A clock set back by 30 seconds gives a
// negative distance, which must count as outside the window, or saves would be held until the
// clock had caught up.
INSTANTIATE_TEST_SUITE_P(PlayerDB, ThrottleTest,
                         testing::Values(ThrottleCase{"SameSecond", 0, false}, ThrottleCase{"NextSecond", 1, false},
                                         ThrottleCase{"TwoSeconds", 2, true}, ThrottleCase{"ClockSetBack", -30, true}),
                         [](const testing::TestParamInfo<ThrottleCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerDataTest, AHeldBackSaveIsWrittenAsSoonAsTheThrottleAllows) {
    ASSERT_EQ(PlayerDB::Save(false, "test@HeldBack"), Error::None);
    At(1);
    PlayerDB::User().xp = 42;
    ASSERT_EQ(PlayerDB::Save(false, "test@HeldBack"), Error::None);
    // Frames alone do not release the write: the clock still stands at second 1, so the file keeps
    // the 0 of the first save. At second 2 a single frame writes the 42 without another call to
    // Save.
    RunFrames(3);
    EXPECT_EQ(StoredXp(), 0);
    At(2);
    RunFrames(1);
    EXPECT_EQ(StoredXp(), 42);
    EXPECT_FALSE(PlayerDB::SavePending());
}

TEST_F(PlayerDataTest, FlushWritesAHeldBackSaveAtOnce) {
    ASSERT_EQ(PlayerDB::Save(false, "test@Flush"), Error::None);
    // The clock does not move in this test, so the throttle is still closed when Flush writes the
    // 7.
    PlayerDB::User().xp = 7;
    ASSERT_EQ(PlayerDB::Save(false, "test@Flush"), Error::None);
    EXPECT_EQ(StoredXp(), 0);
    EXPECT_EQ(PlayerDB::Flush("Pause@Test"), Error::None);
    EXPECT_EQ(StoredXp(), 7);
    EXPECT_FALSE(PlayerDB::SavePending());
}

TEST_F(PlayerDataTest, AHeldBackSaveIsWrittenWhenTheAppPausesOrQuits) {
    ASSERT_EQ(PlayerDB::Save(false, "test@Pause"), Error::None);
    PlayerDB::User().xp = 5;
    ASSERT_EQ(PlayerDB::Save(false, "test@Pause"), Error::None);
    engine::Application::RaisePause(true);
    EXPECT_EQ(StoredXp(), 5);

    // Still the same second as the first save, so this change is held back as well and reaches the
    // file through Quit.
    PlayerDB::User().xp = 6;
    ASSERT_EQ(PlayerDB::Save(false, "test@Quit"), Error::None);
    engine::Application::Quit();
    EXPECT_EQ(StoredXp(), 6);
}

struct BrokenFileCase {
    const char* name;
    // Receives the bytes of a good save with xp 5 and returns what is put in its place. Cases that
    // build their own content ignore the argument.
    std::function<Bytes(const Bytes& valid)> damage;
};

const BrokenFileCase brokenFiles[] = {
    {"Garbage", [](const Bytes&) { return engine::ToBytes("not a save file at all"); }},
    {"Truncated", [](const Bytes& valid) { return Bytes(valid.begin(), valid.begin() + valid.size() / 2); }},
    {"FlippedByte",
     [](const Bytes& valid) {
         // XOR with a non-zero value changes the byte whatever it held. The file must have at
         // least 20 bytes, since the unsigned index would wrap around otherwise.
         Bytes damaged = valid;
         damaged[damaged.size() - 20] ^= 0x5a;
         return damaged;
     }},
    {"OtherSecret",
     [](const Bytes&) {
         // Makes a well-formed encrypted file whose one difference is the password. It is built
         // under another name and deleted once its bytes are read, because the test later expects
         // the save to be the sole entry in the folder.
         engine::SaveFileStore other({"other.es3", true, "another secret"});
         other.Save(PlayerDB::DATA_KEY, Json{{"Profile", {{"xp", 3}}}});
         const Bytes bytes = other.LoadRawBytes().value.value_or(Bytes{});
         other.DeleteFile();
         return bytes;
     }},
    {"Plain", [](const Bytes&) { return engine::ToBytes(R"({"data": {"Profile": {"xp": 3}}})"); }},
    {"DataOfTheWrongType",
     [](const Bytes&) {
         // Saved with the real settings and key, so the file opens and decrypts; what must be
         // rejected is the number 17 where a container belongs.
         engine::SaveFileStore(PlayerDB::SETTINGS()).Save(PlayerDB::DATA_KEY, Json(17));
         return engine::AtomicFile::Read(engine::DataFolder::Shared().Path() / PlayerDB::DATA_FILE).value_or(Bytes{});
     }},
};

class BrokenFileTest : public PlayerDataTest, public testing::WithParamInterface<BrokenFileCase> {};

TEST_P(BrokenFileTest, IsReportedOnceAndNeverOverwritten) {
    const Bytes damaged = GetParam().damage(SavedFileWithXp(5));
    ASSERT_TRUE(engine::AtomicFile::Write(SaveFile(), damaged).Succeeded());
    testing_support::LogCapture log;

    PlayerDB::Load("test@Broken");
    EXPECT_FALSE(PlayerDB::DataLoaded());
    ASSERT_EQ(online.logs.size(), 1u);
    EXPECT_EQ(online.logs[0].first, "test@Broken");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(PlayerDB::User().xp, 0);

    // Steps past the throttle, so the refusal below can only come from the failed load. Without
    // it, a held-back save could be mistaken for the protection of the damaged file.
    At(5);
    PlayerDB::User().xp = 99;
    EXPECT_EQ(PlayerDB::Save(true, "test@Broken"), Error::Unknown);
    // The refused save left nothing queued, so Flush has nothing to write and answers None. Backup
    // is called as well to show that it makes no copy of a file that did not load.
    EXPECT_EQ(PlayerDB::Flush("test@Broken"), Error::None);
    PlayerDB::Backup();
    EXPECT_EQ(RawSave(), damaged);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{PlayerDB::DATA_FILE});
}

INSTANTIATE_TEST_SUITE_P(PlayerDB, BrokenFileTest, testing::ValuesIn(brokenFiles),
                         [](const testing::TestParamInfo<BrokenFileCase>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names
                             // and needs each to be unique within the suite, so a new case must
                             // choose its name accordingly.
                             return std::string(info.param.name);
                         });

TEST_F(PlayerDataTest, SaveAsksWhetherTheDataLoadedBeforeTheThrottle) {
    ASSERT_EQ(PlayerDB::Save(false, "test@Order"), Error::None);
    ASSERT_EQ(PlayerDB::Flush("test@Order"), Error::None);
    // No backup exists at this point, so the load cannot recover and DataLoaded turns false while
    // the throttle is still closed.
    engine::AtomicFile::Write(SaveFile(), engine::ToBytes("damaged"));
    PlayerDB::Load("test@Order");
    // Within the two seconds of the last write: still refused, not answered as a held-back success.
    EXPECT_EQ(PlayerDB::Save(false, "test@Order"), Error::Unknown);
    // A pending save here would be written by a later frame or Flush, over the file that did not
    // load.
    EXPECT_FALSE(PlayerDB::SavePending());
}

TEST_F(PlayerDataTest, AFileThatDoesNotLoadIsReplacedByAUsableBackupAndKeptAside) {
    SavedFileWithXp(11);
    // The backup has to be made while the save is still good; the Load below then recovers from it
    // without a call to Restore.
    PlayerDB::Backup();
    const Bytes damaged = engine::ToBytes("damaged");
    engine::AtomicFile::Write(SaveFile(), damaged);

    PlayerDB::Load("test@Recover");
    EXPECT_TRUE(PlayerDB::DataLoaded());
    EXPECT_EQ(PlayerDB::User().xp, 11);
    EXPECT_EQ(online.logs.size(), 1u);
    EXPECT_EQ(StoredXp(), 11);
    int aside = 0;
    for (const std::string& name : FolderEntries()) {
        // Searching backwards from position 0 can match at the start alone, so this tests for the
        // prefix and leaves the rest of the name open. The file set aside must hold the damaged
        // bytes unchanged.
        if (name.rfind(std::string(PlayerDB::DATA_FILE) + ".corrupt-", 0) == 0) {
            ++aside;
            EXPECT_EQ(engine::AtomicFile::Read(Folder() / name), damaged);
        }
    }
    EXPECT_EQ(aside, 1);
}

TEST_F(PlayerDataTest, RestoreWithoutABackupDoesNothingAtAll) {
    SavedFileWithXp(3);
    const Bytes before = RawSave();
    // This 8 is in memory and not in the file. A Restore that reloaded before looking for the
    // backup would bring back the 3, and the fuel event, which a reload raises, would count it.
    PlayerDB::User().xp = 8;
    int reloads = 0;
    PlayerDB::OnFuelChanged.Add(this, [&] { ++reloads; });
    EXPECT_FALSE(PlayerDB::Restore());
    PlayerDB::OnFuelChanged.Remove(this);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(PlayerDB::User().xp, 8);
    EXPECT_EQ(RawSave(), before);
}

TEST_F(PlayerDataTest, RestoreRefusesABackupThatDoesNotLoad) {
    SavedFileWithXp(3);
    const Bytes before = RawSave();
    engine::AtomicFile::Write(BackupFile(), engine::ToBytes("damaged backup"));
    // The backup has to be found loadable before the save is touched, otherwise a good file would
    // be lost to a bad copy.
    EXPECT_FALSE(PlayerDB::Restore());
    EXPECT_EQ(RawSave(), before);
    EXPECT_TRUE(PlayerDB::DataLoaded());
}

TEST_F(PlayerDataTest, RestoreWorksWhenTheSaveDidNotLoad) {
    const Bytes good = SavedFileWithXp(21);
    engine::AtomicFile::Write(SaveFile(), engine::ToBytes("damaged"));
    // Without a backup in the folder Load cannot recover by itself. The good bytes are therefore
    // put in place after this call, which leaves the recovery to Restore.
    PlayerDB::Load("test@Restore");
    ASSERT_FALSE(PlayerDB::DataLoaded());
    // A backup that turned up afterwards (for example copied back by the player).
    engine::AtomicFile::Write(BackupFile(), good);

    EXPECT_TRUE(PlayerDB::Restore());
    EXPECT_TRUE(PlayerDB::DataLoaded());
    EXPECT_EQ(PlayerDB::User().xp, 21);
    EXPECT_EQ(StoredXp(), 21);
    EXPECT_EQ(FolderEntries().size(), 3u); // the save, its backup and the file that failed, kept aside
}

// Restore ends with a save of the data as reloaded, so what the reload's listeners changed is on disk; a save
// within the throttle's two seconds waits like any other.
TEST_F(PlayerDataTest, RestoreSavesTheReloadedDataAgain) {
    struct Case {
        std::int64_t sinceLastSave;
        bool writtenAtOnce;
    };
    std::int64_t start = 0;
    for (const Case& c : {Case{10, true}, Case{1, false}}) {
        SCOPED_TRACE(c.sinceLastSave);
        // Puts each round 1000 seconds after the one before, so no throttle window carries over.
        // Round one backs up xp 5 at 1000, saves 6 at 1100 and restores at 1110; round two does
        // the same at 2000 and 2100 and restores at 2101, one second after its last save.
        start += 1000;
        At(start);
        SavedFileWithXp(5);
        PlayerDB::Backup();
        At(start + 100);
        SavedFileWithXp(6);
        At(start + 100 + c.sinceLastSave);
        // A listener of the reload adjusts the data, as the option handlers may.
        PlayerDB::OnAssistStateChanged.Add(this, [] { PlayerDB::User().xp += 40; });

        ASSERT_TRUE(PlayerDB::Restore());
        // Removed before the next round, where a second copy of the listener would add another 40.
        PlayerDB::OnAssistStateChanged.Remove(this);

        EXPECT_EQ(PlayerDB::User().xp, 45);
        // The restored 5 plus the listener's 40 makes 45 in memory. In the second case the closing
        // save is held back, so the file still shows the 5 of the backup until the Flush below.
        EXPECT_EQ(StoredXp(), c.writtenAtOnce ? 45 : 5);
        At(start + 110 + c.sinceLastSave);
        ASSERT_EQ(PlayerDB::Flush("test@Restore"), Error::None);
        EXPECT_EQ(StoredXp(), 45);
    }
}

TEST_F(PlayerDataTest, TheDownloadRoadReplacesTheSaveAndRestoresItOnFailure) {
    const Bytes downloaded = SavedFileWithXp(99);
    // Moves past the throttle so that xp 1 really replaces the 99 in the file. The bytes with 99
    // live on in memory and play the download.
    At(10);
    SavedFileWithXp(1);

    PlayerDB::Backup();
    ASSERT_TRUE(PlayerDB::SaveRaw(downloaded).Succeeded());
    EXPECT_EQ(RawSave(), downloaded);
    // SaveRaw puts the bytes into the file; ReloadData then brings them into the live records.
    // Backup has to come before both, because Restore returns to that copy when the download is
    // given up.
    PlayerDB::ReloadData();
    EXPECT_EQ(PlayerDB::User().xp, 99);

    EXPECT_TRUE(PlayerDB::Restore());
    EXPECT_EQ(PlayerDB::User().xp, 1);
    EXPECT_EQ(StoredXp(), 1);
}

TEST_F(PlayerDataTest, ADownloadReplacesASaveThatDidNotLoadAndKeepsItAside) {
    const Bytes downloaded = SavedFileWithXp(31);
    engine::AtomicFile::Write(SaveFile(), engine::ToBytes("damaged"));
    PlayerDB::Load("test@Download");
    ASSERT_FALSE(PlayerDB::DataLoaded());

    ASSERT_TRUE(PlayerDB::SaveRaw(downloaded).Succeeded());
    EXPECT_EQ(RawSave(), downloaded);
    EXPECT_EQ(FolderEntries().size(), 2u); // the save and the file that failed, kept aside
    PlayerDB::ReloadData();
    EXPECT_TRUE(PlayerDB::DataLoaded());
    EXPECT_EQ(PlayerDB::User().xp, 31);
}

TEST_F(PlayerDataTest, DownloadedBytesThatDoNotLoadChangeNothing) {
    SavedFileWithXp(4);
    const Bytes before = RawSave();
    // Bytes that are no save, no bytes at all, and readable JSON without encryption: each must be
    // refused before the file is replaced, and no extra file may stay in the folder.
    for (const Bytes& bytes : {engine::ToBytes("not a save"), Bytes{}, engine::ToBytes(R"({"data": 3})")}) {
        EXPECT_FALSE(PlayerDB::SaveRaw(bytes).Succeeded());
        EXPECT_EQ(RawSave(), before);
    }
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{PlayerDB::DATA_FILE});
}

TEST_F(PlayerDataTest, RawBytesMoveBetweenDevicesUnchanged) {
    EXPECT_FALSE(PlayerDB::LoadRawBytes());
    EXPECT_EQ(PlayerDB::GetFileTimestamp(), 0);
    const Bytes raw = SavedFileWithXp(12);
    ASSERT_EQ(PlayerDB::LoadRawBytes(), raw);
    EXPECT_GT(PlayerDB::GetFileTimestamp(), 0);

    std::filesystem::remove(SaveFile());
    // Loading without a file brings PlayerDB back to the state of a first run, like a second
    // device that receives the bytes.
    PlayerDB::Load("test@Raw");
    ASSERT_TRUE(PlayerDB::SaveRaw(raw).Succeeded());
    EXPECT_EQ(RawSave(), raw);
    PlayerDB::ReloadData();
    EXPECT_EQ(PlayerDB::User().xp, 12);
}

TEST_F(PlayerDataTest, AFullDiskGivesDiskFullWithTheInboxMessage) {
    ASSERT_EQ(PlayerDB::Save(false, "test@Disk"), Error::None);
    // Past the throttle, so the save below is queued for the worker and meets the fault, instead
    // of being held back.
    At(5);
    testing_support::LogCapture log;
    {
        storage_test::ScopedWriteFault fault(engine::WriteStep::Write, ENOSPC);
        // Queued at once; the worker's answer comes to whoever waits for it.
        EXPECT_EQ(PlayerDB::Save(false, "test@Disk"), Error::None);
        EXPECT_EQ(PlayerDB::Flush("test@Disk"), Error::DiskFull);
    }
    EXPECT_EQ(online.diskFullWarnings, 1);
    EXPECT_TRUE(online.logs.empty());
    EXPECT_TRUE(log.Contains("Disk full"));
    // The data of a failed write still counts as unsaved, so it is not lost while the disk is
    // full.
    EXPECT_TRUE(PlayerDB::SavePending());
    // The failed write does not count for the throttle.
    PlayerDB::User().xp = 6;
    EXPECT_EQ(PlayerDB::Save(false, "test@Disk"), Error::None);
    EXPECT_EQ(PlayerDB::Flush("test@Disk"), Error::None);
    EXPECT_EQ(StoredXp(), 6);
}

// The first write is held on the worker thread until the test lets it go.
class HeldWrite {
public:
    HeldWrite()
        : previous(engine::AtomicFile::SetFaultHook([this](engine::WriteStep step) {
              // Runs on the thread that writes. The counter goes up at each opening of a file, and
              // the first opening alone reports itself and then blocks. Returning 0 injects no
              // error, so the write carries on as usual.
              if (step == engine::WriteStep::Open && opened++ == 0) {
                  entered.set_value();
                  released.wait();
              }
              return 0;
          })) {}
    // The hook captures this object, so no write may still be using it when it is destroyed. Tests
    // call Release and then Flush or Shutdown before the object goes out of scope.
    ~HeldWrite() { engine::AtomicFile::SetFaultHook(previous); }
    // Blocks until the first write is on the worker thread, waiting.
    void AwaitHeld() { entered.get_future().wait(); }
    // May be called once per object, since a promise throws when its value is set a second time;
    // the same holds for AwaitHeld, which takes the one future that entered can give.
    void Release() { gate.set_value(); }
    int Opened() const { return opened; }

private:
    std::promise<void> entered;
    std::promise<void> gate;
    // Members are initialised in the order they are declared, so gate must stay above this one.
    std::shared_future<void> released = gate.get_future().share();
    std::atomic<int> opened = 0;
    // Must stay the last member: its initialiser installs the hook, which may be called from then
    // on and uses entered, released and opened.
    engine::AtomicFile::FaultHook previous;
};

TEST_F(PlayerDataTest, SavesNeverWaitForTheDiskAndCompleteInOrderTheLastOneWinning) {
    HeldWrite held;
    PlayerDB::User().xp = 1;
    // Answered while the disk has not been touched: the write waits on the worker thread.
    EXPECT_EQ(PlayerDB::Save(false, "test@Order"), Error::None);
    held.AwaitHeld();
    for (int xp = 2; xp <= 4; ++xp) {
        // Seconds 4, 6 and 8 each lie two seconds or more after the save before, so the throttle
        // lets all three through to the queue.
        At(2 * xp);
        PlayerDB::User().xp = xp;
        EXPECT_EQ(PlayerDB::Save(false, "test@Order"), Error::None);
    }
    held.Release();
    EXPECT_EQ(PlayerDB::Flush("test@Order"), Error::None);
    EXPECT_EQ(StoredXp(), 4);
    // The first write, then one for the three saves queued behind it.
    EXPECT_EQ(held.Opened(), 2);
    // Loads the data anew from disk, so the 4 below comes from the file and not from the records
    // in memory.
    RestartEngine();
    EXPECT_EQ(PlayerDB::User().xp, 4);
}

TEST_F(PlayerDataTest, LayoutWritesNeverWaitForTheDiskAndFollowTheSavesQueuedBeforeThem) {
    HeldWrite held;
    PlayerDB::User().xp = 7;
    EXPECT_EQ(PlayerDB::Save(false, "test@Layout"), Error::None);
    held.AwaitHeld();
    // Both answered while the save ahead of them still waits on the worker thread.
    PlayerDB::SetControlScheme(ControlScheme::ButtonsAuto, {ButtonMap{}}, false);
    PlayerDB::ChangeSchemeOpacity(90);
    EXPECT_EQ(held.Opened(), 1);
    held.Release();
    EXPECT_EQ(PlayerDB::Flush("test@Layout"), Error::None);
    // The save, then one write for both layout values.
    EXPECT_EQ(held.Opened(), 2);
    EXPECT_EQ(StoredXp(), 7);
    // The layout values stand in a file of their own with its own settings, which is why the save
    // and the layouts need one write each.
    engine::SaveFileStore layouts(PlayerDB::SCHEME_SETTINGS());
    EXPECT_EQ(layouts.Load<int>(PlayerDB::OpacityKey).value, 90);
    EXPECT_EQ(layouts.KeyExists(PlayerDB::SchemeKey(ControlScheme::ButtonsAuto, false)).value, true);
}

TEST_F(PlayerDataTest, ALayoutWriteQueuedWhenTheEngineStopsIsOnDiskBeforeItHasStopped) {
    {
        HeldWrite held;
        EXPECT_EQ(PlayerDB::Save(false, "test@Stop"), Error::None);
        held.AwaitHeld();
        PlayerDB::ChangeSchemeOpacity(40);
        // Must come before Shutdown, which finishes the queued writes and would wait for the held
        // one without end.
        held.Release();
        engine::Engine::Shutdown();
    }
    // Read as it is, without waiting for any write.
    const std::optional<Bytes> layouts = engine::AtomicFile::Read(Folder() / PlayerDB::SCHEME_FILE);
    ASSERT_TRUE(layouts);
    // The layout file is parsed directly, without a password. The fallback 0 differs from the 40
    // that was set, so a missing key fails the test.
    EXPECT_EQ(engine::ParseJson(engine::ToString(*layouts)).value_or(Json()).value(PlayerDB::OpacityKey, 0), 40);
    engine::Engine::Boot();
}

TEST_F(PlayerDataTest, AWriteFailureReachesAnAwaitingCaller) {
    ASSERT_EQ(PlayerDB::Save(false, "test@Await"), Error::None);
    ASSERT_EQ(PlayerDB::Flush("test@Await"), Error::None);
    At(5);
    storage_test::ScopedWriteFault fault(engine::WriteStep::Sync, ENOSPC);
    EXPECT_EQ(PlayerDB::Save(false, "test@Await"), Error::None);
    engine::Task<Error> written = PlayerDB::WhenWritten();
    // The worker's answer arrives some time after Save has returned None, so the task must be
    // complete before its Result is read.
    ASSERT_TRUE(RunUntilDone([&] { return written.IsCompleted(); }));
    EXPECT_EQ(written.Result(), Error::DiskFull);
    EXPECT_EQ(online.diskFullWarnings, 1);
    EXPECT_TRUE(PlayerDB::SavePending());
}

TEST_F(PlayerDataTest, AnyOtherWriteFailureIsReportedWithTheDeviceAndTag) {
    // An error other than ENOSPC takes the general road: the answer is Unknown and an online log
    // entry names the device and the tag, while the disk-full warning stays unused.
    storage_test::ScopedWriteFault fault(engine::WriteStep::Rename, EIO);
    EXPECT_EQ(PlayerDB::Save(false, "Save@Test"), Error::None);
    EXPECT_EQ(PlayerDB::Flush("Save@Test"), Error::Unknown);
    ASSERT_EQ(online.logs.size(), 1u);
    EXPECT_EQ(online.logs[0].first, PlayerDB::GetDeviceModel() + " => Save@Test");
    EXPECT_EQ(online.diskFullWarnings, 0);
}

TEST_F(PlayerDataTest, AReadOnlyDataFolderIsReportedOnceAndThePlayGoesOn) {
    testing_support::LogCapture log;
    {
        storage_test::ScopedWriteFault fault(engine::WriteStep::Open, EROFS);
        // Flush forces an attempt in every round although the clock stands still, so the folder
        // refuses three writes while the log may gain a single error.
        for (int xp = 1; xp <= 3; ++xp) {
            PlayerDB::User().xp = xp;
            PlayerDB::Save(false, "Save@Test");
            EXPECT_EQ(PlayerDB::Flush("Save@Test"), Error::Unknown);
        }
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("is read-only")) << "the reason is named";
    EXPECT_EQ(PlayerDB::User().xp, 3) << "the progress is kept in memory";

    // No new Save is needed: the last failed write is still pending, and this Flush tries it again
    // now that the fault is gone.
    EXPECT_EQ(PlayerDB::Flush("Save@Test"), Error::None) << "the folder writable again";
    EXPECT_EQ(StoredXp(), 3);
}

TEST_F(PlayerDataTest, ALoadErrorIsTaggedWithTheSaveFile) {
    ASSERT_TRUE(engine::AtomicFile::Write(engine::DataFolder::Shared().Path() / PlayerDB::DATA_FILE,
                                          engine::ToBytes("not a save"))
                    .Succeeded());
    testing_support::LogCapture log;
    // Called without a tag of its own; the message then carries the name of the save file in its
    // place.
    PlayerDB::ReloadData();
    EXPECT_TRUE(log.Contains(std::string("could not be loaded (") + PlayerDB::DATA_FILE + ")"));
}

struct CameraCase {
    int stored;
    int next;
};

class CameraModeTest : public PlayerDataTest, public testing::WithParamInterface<CameraCase> {};

TEST_P(CameraModeTest, CyclesThroughTheThreeViews) {
    PlayerDB::Settings().camAngle = static_cast<CameraAngle>(GetParam().stored);
    // No camera mode has the value -1, so an event that is not raised shows up as a mismatch.
    int raised = -1;
    PlayerDB::OnCamAngleChanged.Add(this, [&](int angle) { raised = angle; });
    PlayerDB::ChangeCameraMode();
    PlayerDB::OnCamAngleChanged.Remove(this);
    EXPECT_EQ(static_cast<int>(PlayerDB::Settings().camAngle), GetParam().next);
    EXPECT_EQ(raised, GetParam().next);
}

// The modes run 0, 1, 2 and back to 0. A stored 5 lies outside the three views and must also lead
// to 0, so an odd value in a save cannot leave the camera without a view.
INSTANTIATE_TEST_SUITE_P(PlayerDB, CameraModeTest,
                         testing::Values(CameraCase{0, 1}, CameraCase{1, 2}, CameraCase{2, 0}, CameraCase{5, 0}));

TEST(PlayerDBDiskSpace, AtLeastTwoMebibytesOrAnUnknownAmountIsEnough) {
    EXPECT_TRUE(PlayerDB::EnoughDiskSpace(-1));
    // The limit is 2 x 1024 x 1024 = 2097152 bytes and belongs to the accepted side; one byte less
    // is refused. The -1 of an unknown amount must not stop the player from saving.
    EXPECT_TRUE(PlayerDB::EnoughDiskSpace(2097152));
    EXPECT_FALSE(PlayerDB::EnoughDiskSpace(2097151));
    EXPECT_FALSE(PlayerDB::EnoughDiskSpace(0));
}

TEST_F(PlayerDataTest, TheFreeSpaceOfTheDataFolderIsReadAndLogged) {
    testing_support::LogCapture log;
    EXPECT_GT(PlayerDB::GetAvailableDiskSpace(), 0);
    PlayerDB::DiskSpaceAvailable();
    EXPECT_TRUE(log.Contains("Available disk space"));
}

// One object stands in for both services, so their calls land in the same string and the order
// across the two services can be checked.
class CountingCaches : public CarCatalogueServices, public ProgressionServices {
public:
    void ResetCache() override { calls += "catalogue "; }
    void ResetModeCache() override { calls += "modes "; }
    void ResetCarPartCache() override { calls += "carParts "; }
    std::string calls;
};

TEST_F(PlayerDataTest, ReloadClearsTheCachesAndAnnouncesTheOptionsInOrder) {
    CountingCaches caches;
    const testing_support::ScopedService<CarCatalogueServices> installedCarCatalogue(caches);
    const testing_support::ScopedService<ProgressionServices> installedProgression(caches);
    std::string events;
    PlayerDB::OnQualityChanged.Add(this, [&] { events += "quality "; });
    PlayerDB::OnHandbrakeStateChanged.Add(this, [&] { events += "handbrake "; });
    PlayerDB::OnControlSchemeChanged.Add(this, [&] { events += "scheme "; });
    PlayerDB::OnSensitivityChanged.Add(this, [&] { events += "sensitivity "; });
    PlayerDB::OnAssistStateChanged.Add(this, [&] { events += "assist "; });
    PlayerDB::OnFPSChanged.Add(this, [&](int fps) { events += std::to_string(fps) + " "; });
    // Has no trailing space because it is expected last; an event raised after it would change the
    // text and fail the comparison.
    PlayerDB::OnFuelChanged.Add(this, [&] { events += "fuel"; });

    // The value has to be saved before the reload, which replaces the live settings with those in
    // the file.
    PlayerDB::Settings().targetFps = TargetFPS::FPS30;
    ASSERT_EQ(PlayerDB::Save(false, "test@Reload"), Error::None);
    PlayerDB::ReloadData();

    for (auto* event :
         {&PlayerDB::OnQualityChanged, &PlayerDB::OnHandbrakeStateChanged, &PlayerDB::OnControlSchemeChanged,
          &PlayerDB::OnSensitivityChanged, &PlayerDB::OnAssistStateChanged, &PlayerDB::OnFuelChanged}) {
        // The listeners refer to the local string events, so they must be gone before the test
        // returns. The FPS event passes an int and has another type, which keeps it out of this
        // list.
        event->Remove(this);
    }
    PlayerDB::OnFPSChanged.Remove(this);

    EXPECT_EQ(caches.calls, "catalogue modes carParts ");
    EXPECT_EQ(events, "quality handbrake scheme sensitivity assist 30 fuel");
    EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
}

} // namespace
