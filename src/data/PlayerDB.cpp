/*
 * Holds the player's data in one container, loads it from an encrypted save file and writes it
 * back in the background. Save either queues a Write or, within the throttle interval, holds the
 * change back for OnUpdate; Settle collects the outcome of a finished write, and Flush blocks
 * until the data is written or has failed. The flag _dataLoaded guards all of this: while it is
 * false nothing is written, so a file that could not be read is not replaced by empty data.
 * Control layouts and button opacity live in a second, unencrypted file with its own watched
 * write. Backup, Restore, ResetData and SaveRaw build on the same pieces.
 */
#include "data/PlayerDB.h"

#include "data/records/PlayerDataContainer.h"

#include "data/services/CarCatalogueServices.h"
#include "data/services/DeviceServices.h"
#include "data/services/OnlineServices.h"
#include "data/services/ProgressionServices.h"
#include "data/settings/SaveFileDefaults.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/resources/Resources.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveFileStore.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "foundation/playerloop/PlayerLooper.h"
#include "foundation/time/UTCTime.h"

#include <memory>

namespace {

// The tag the database loads under when it creates itself or reloads: the file it loads.
constexpr const char* LoadLocation = PlayerDB::DATA_FILE;

// The stored form a downloaded file is checked in before it replaces the save.
std::string IncomingFileName() {
    return std::string(PlayerDB::DATA_FILE) + ".download";
}

// The one player-data write whose outcome is still to be collected. The location is the caller's
// tag, kept for the failure report.
struct RunningWrite {
    engine::PendingSave save;
    std::string location;
    // The last write's second before this one; the throttle gets it back when this write fails.
    std::int64_t previousFileSave = 0;
};

struct SchemeWrite {
    engine::PendingSave save;
    // A bare pointer, read again when the write ends, so it has to outlive the write; the callers
    // pass string literals.
    const char* what = "";
};

// The save file of that name, read with the main file's settings.
engine::SaveFileValue<PlayerDataContainer> ReadContainer(const std::string& fileName) {
    // A store of its own for this one read leaves the database's store pointed at the main file.
    engine::SaveFileStore file({fileName, PlayerDB::SETTINGS().encrypt, PlayerDB::SETTINGS().password});
    return file.Load<PlayerDataContainer>(PlayerDB::DATA_KEY);
}

} // namespace

// The pending writes are declared after the stores, so they are destroyed before them.
struct PlayerDB::Files {
    engine::SaveFileStore store{SETTINGS()};
    engine::SaveFileStore schemeStore{SCHEME_SETTINGS()};
    std::optional<RunningWrite> writing;
    // The last layout write, until its outcome is logged.
    std::optional<SchemeWrite> schemeWriting;
};

// Starts with an empty container and does not read the file; Instance calls LoadData once the
// object is registered.
PlayerDB::PlayerDB() : _data(std::make_unique<PlayerDataContainer>()), files(std::make_unique<Files>()) {}

PlayerDB::~PlayerDB() = default;

PlayerProfileData& PlayerDB::User() {
    return Instance()._data->Profile;
}
PlayerInventoryData& PlayerDB::Inventory() {
    return Instance()._data->Inventory;
}
PlayerCarsData& PlayerDB::Cars() {
    return Instance()._data->Cars;
}
PlayerSettingsData& PlayerDB::Settings() {
    return Instance()._data->Settings;
}
PlayerMiscData& PlayerDB::Misc() {
    return Instance()._data->Misc;
}
PlayerMetricData& PlayerDB::Metric() {
    return Instance()._data->Metric;
}
PlayerCollectionsData& PlayerDB::Collection() {
    return Instance()._data->Collection;
}
PlayerAdData& PlayerDB::Ad() {
    return Instance()._data->Ads;
}
PlayerGameData& PlayerDB::Games() {
    return Instance()._data->Games;
}
PlayerRewardsData& PlayerDB::Rewards() {
    return Instance()._data->Rewards;
}
PlayerDailyRewardsData& PlayerDB::Obselete_DailyRewards() {
    return Instance()._data->Obselete_DailyRewards;
}
PlayerBugReports& PlayerDB::Bugs() {
    return Instance()._data->Bugs;
}
PlayerMessages& PlayerDB::Messages() {
    return Instance()._data->Messages;
}
PlayerLogData& PlayerDB::Log() {
    return Instance()._data->Log;
}
// A reload assigns into this same container instead of replacing it, so a reference kept by a
// caller shows the new player's values afterwards.
PlayerDataContainer& PlayerDB::Data() {
    return *Instance()._data;
}

const engine::SaveFileSettings& PlayerDB::SETTINGS() {
    // Built on the first call, so the password is taken from the defaults once per run.
    static const engine::SaveFileSettings settings{DATA_FILE, true, SaveFileDefaults::Instance().encryptionPassword};
    return settings;
}

const engine::SaveFileSettings& PlayerDB::SCHEME_SETTINGS() {
    static const engine::SaveFileSettings settings{SCHEME_FILE, false, ""};
    return settings;
}

PlayerDB& PlayerDB::Instance() {
    if (PlayerDB* live = _instance.Get()) {
        return *live;
    }
    // Once per run, before this run writes anything: what writes killed in an earlier run left behind.
    static const bool swept = engine::AtomicFile::RemoveStaleTemporaries(engine::DataFolder::Shared().Path()) >= 0;
    (void)swept;
    PlayerDB* created = engine::Resources::Adopt<PlayerDB>("PlayerDB", std::make_unique<PlayerDB>());
    // Set before LoadData, so that code reached during loading which asks for Instance gets this
    // object and does not create a second one.
    _instance = created;
    created->LoadData(LoadLocation);
    FlushWhenTheAppStops();
    return *created;
}

void PlayerDB::FlushWhenTheAppStops() {
    // A save held back by the throttle is written before the app can be killed in the background or ends.
    auto flushLive = [](const char* location) {
        // Tests the reference instead of calling Instance, which would create and load a database
        // just to flush it.
        if (_instance) {
            Flush(location);
        }
    };
    engine::Application::AddPauseHandler([flushLive](bool paused) {
        if (paused) {
            flushLive("OnApplicationPause@PlayerDB");
        }
    });
    engine::Application::AddQuitHandler([flushLive] { flushLive("OnApplicationQuit@PlayerDB"); });
}

bool PlayerDB::Throttled(std::int64_t now) {
    // A clock set back (a network time correction) does not hold saves back until it catches up.
    const std::int64_t elapsed = now - lastFileSave;
    // A lastFileSave below 1 means that no write counts yet, so the first save goes straight out.
    return lastFileSave >= 1 && elapsed >= 0 && elapsed < SaveInterval;
}

void PlayerDB::Load(const std::string& location) {
    Instance().LoadData(location);
}

// Ends in one of three ways: the stored container, a freshly initialised one when there is no
// file, or the backup. If the backup fails too, _dataLoaded stays false and Save and Write refuse
// to run.
void PlayerDB::LoadData(const std::string& location) {
    *_data = PlayerDataContainer();
    _dataLoaded = false;
    // Changes waiting to be saved belonged to the container just cleared, so their flags go with
    // it.
    savePending = false;
    heldBack = false;
    engine::SaveFileValue<PlayerDataContainer> loaded = files->store.Load<PlayerDataContainer>(DATA_KEY);
    if (loaded.value) {
        *_data = std::move(*loaded.value);
        _dataLoaded = true;
        return;
    }
    // Only this database writes the file, always with the container in it: a file without one is damaged.
    if (loaded.status == engine::SaveFileStatus::NotFound && files->store.FileExists()) {
        // Left as NotFound, such a file would pass for a new player's, and the next save would
        // write over it.
        loaded.status = engine::SaveFileStatus::Corrupt;
        loaded.message = std::string(DATA_FILE) + " is damaged: it holds no player data";
    }
    if (loaded.status == engine::SaveFileStatus::NotFound) {
        _data->Init();
        _dataLoaded = true;
        return;
    }
    engine::Log::Error("The player data could not be loaded ({}): {}", location, loaded.message);
    OnlineServices::Current().SendLog(location, loaded.message);
    _dataLoaded = RecoverFromBackup(location);
}

// Works in an order that loses nothing on failure: the backup is read first, then the unreadable
// file is moved aside, and the data in memory is replaced last.
bool PlayerDB::RecoverFromBackup(const std::string& location) {
    engine::SaveFileValue<PlayerDataContainer> backup = ReadContainer(files->store.BackupPath().filename().string());
    if (!backup.value) {
        return false;
    }
    // Has to come before _dataLoaded is set, because KeepAsideUnloadedFile does nothing once the
    // data counts as loaded.
    if (!KeepAsideUnloadedFile()) {
        return false;
    }
    *_data = std::move(*backup.value);
    // Write below refuses to run without this.
    _dataLoaded = true;
    engine::Log::Warning("The player data was taken from its backup ({})", location);
    // Rewritten from the backup; should that fail, the data waits in memory for the next save.
    Write(false, location);
    return true;
}

// True means that the caller may write the save file: the data in memory came from it, there is no
// file, or it has been moved aside. On false the caller has to leave the file alone.
bool PlayerDB::KeepAsideUnloadedFile() {
    if (_dataLoaded || !files->store.FileExists()) {
        return true;
    }
    if (std::optional<std::filesystem::path> aside = files->store.KeepAside()) {
        engine::Log::Warning("The save file that did not load is kept as {}", aside->string());
        return true;
    }
    engine::Log::Error("The save file that did not load could not be moved aside; it is left in place");
    return false;
}

PlayerDB::Error PlayerDB::Save(bool refreshDate, const std::string& location) {
    PlayerDB& db = Instance();
    if (!db._dataLoaded) {
        return Error::Unknown;
    }
    // Collected first, because a failed write hands its throttle time back and this save may then
    // go out at once. Its error is also what the caller gets, since the outcome of the new write
    // is not known yet.
    const Error earlier = db.Settle();
    const std::int64_t now = UTCTime::Time();
    if (!Throttled(now)) {
        const Error queued = db.Write(refreshDate, location);
        return queued != Error::None ? queued : earlier;
    }
    if (refreshDate) {
        // Stamped now because OnUpdate later writes the held-back data without refreshing the
        // date.
        db._data->Profile.lastModified = now;
    }
    db.HoldBack(location);
    return earlier;
}

// Ignores the throttle and blocks. The result speaks for the player data alone; a failed layout
// write is just logged.
PlayerDB::Error PlayerDB::Flush(const std::string& location) {
    PlayerDB& db = Instance();
    // A write that has failed sets savePending here, so the next lines try it again within the
    // same call.
    db.Settle();
    Error written = Error::None;
    if (db.savePending) {
        written = db.Write(false, location);
    }
    if (written == Error::None) {
        written = db.WaitForWrite();
    }
    db.SettleScheme(true);
    return written;
}

engine::Task<PlayerDB::Error> PlayerDB::WhenWritten() {
    engine::WaitUntil ended([] { return !Instance().files->writing || Instance().files->writing->save.Done(); });
    co_await ended;
    Instance().Settle();
    // OnUpdate may have settled the write before this resumes, and Settle would then report None;
    // the stored error still holds the real outcome.
    co_return Instance().lastWriteError;
}

engine::Task<PlayerDB::Error> PlayerDB::FlushAsync(bool refreshDate, const std::string& location) {
    PlayerDB& db = Instance();
    if (!db._dataLoaded) {
        co_return Error::Unknown;
    }
    db.Settle();
    // Goes straight to Write, so the throttle does not delay it.
    const Error queued = db.Write(refreshDate, location);
    if (queued != Error::None) {
        co_return queued;
    }
    co_return co_await WhenWritten();
}

PlayerDB::Error PlayerDB::Write(bool refreshDate, const std::string& location) {
    if (!_dataLoaded) {
        return Error::Unknown;
    }
    const std::int64_t now = UTCTime::Time();
    if (refreshDate) {
        _data->Profile.lastModified = now;
    }
    // A write still running is superseded by this one, which holds everything it held.
    files->writing = RunningWrite{files->store.SaveInBackground(DATA_KEY, _data->SavedCopy()), location,
                                  files->writing ? files->writing->previousFileSave : lastFileSave};
    // The throttle counts the write from when it is queued, so a burst of saves still makes one write.
    lastFileSave = now;
    savePending = false;
    heldBack = false;
    // A write can be over as soon as it is queued, for instance when it is refused; settling it
    // here gives the caller the error at once.
    if (files->writing->save.Done()) {
        return Settle();
    }
    WatchInUpdates();
    return Error::None;
}

// None can also mean that nothing is running or that the write has not finished. An error comes
// back just from the call that collects a failed write.
PlayerDB::Error PlayerDB::Settle() {
    if (!files->writing || !files->writing->save.Done()) {
        return Error::None;
    }
    RunningWrite ended = std::move(*files->writing);
    // The slot is emptied before the failure is reported, so a call back into the database from
    // there cannot settle the same write twice.
    files->writing.reset();
    const engine::SaveFileResult result = ended.save.Wait();
    if (result.Succeeded()) {
        lastWriteError = Error::None;
        // Forgotten after a success, so the same fault is logged again if it returns.
        loggedSaveFailure.clear();
        return Error::None;
    }
    // With the last write at second 40, one queued at 100 remembers 40, and so does another that
    // replaces it at 110. If that one fails, the throttle counts from 40 again and the next save
    // need not wait because of the failure.
    lastFileSave = ended.previousFileSave;
    // Still unsaved: the next save or Flush tries again.
    savePending = true;
    lastWriteError = ReportFailure(result, ended.location);
    return lastWriteError;
}

PlayerDB::Error PlayerDB::WaitForWrite() {
    if (files->writing) {
        files->writing->save.Wait();
    }
    return Settle();
}

PlayerDB::Error PlayerDB::ReportFailure(const engine::SaveFileResult& result, const std::string& location) {
    // A lasting fault (a read-only folder) fails every save the same way: said once, until a save gets through.
    if (result.message != loggedSaveFailure) {
        engine::Log::Error(
            "The player data could not be saved ({}): {}; the game plays on and tries again at each save", location,
            result.message);
        loggedSaveFailure = result.message;
    }
    // A full disk is recognised by this text in the store's message, so rewording the message
    // there would turn the result into Unknown.
    if (result.message.find("Disk full") != std::string::npos) {
        OnlineServices::Current().SendDiskFullWarning();
        return Error::DiskFull;
    }
    OnlineServices::Current().SendLog(GetDeviceModel() + " => " + location, result.message);
    return Error::Unknown;
}

void PlayerDB::HoldBack(const std::string& location) {
    savePending = true;
    // Separate from savePending: this flag makes OnUpdate write once the throttle ends. A failed
    // write sets just savePending, so it is not retried every frame but waits for the next save or
    // Flush.
    heldBack = true;
    pendingLocation = location;
    WatchInUpdates();
}

void PlayerDB::WatchInUpdates() {
    // Before the engine has booted nothing is registered; a later Save or Flush collects the write
    // instead.
    if (!engine::Engine::IsBooted()) {
        return;
    }
    auto& looper = OstrelLib::PlayerLoop::PlayerLooper::Instance();
    if (!looper.IsListed(this)) {
        looper.AddUpdate(this);
    }
}

void PlayerDB::OnUpdate() {
    // Comes before the throttle test, because a failed write gives its time back and the held-back
    // save can then go in the same frame.
    Settle();
    SettleScheme(false);
    if (heldBack && !Throttled(UTCTime::Time())) {
        Write(false, pendingLocation);
    }
    // Leaves the update list when nothing is held back or running; WatchInUpdates puts it back
    // with the next write.
    if (!heldBack && !files->writing && !files->schemeWriting) {
        OstrelLib::PlayerLoop::PlayerLooper::Instance().RemoveUpdate(this);
    }
}

void PlayerDB::Backup() {
    PlayerDB& db = Instance();
    // Without loaded data the file on disk may be the damaged one, and copying it would replace a
    // good backup.
    if (!db._dataLoaded) {
        return;
    }
    // At once and on disk, so the copy holds the data as it is now, not as of the last write.
    if (db.Write(false, "Backup@PlayerDB") == Error::None) {
        db.WaitForWrite();
    }
    if (!db.files->store.FileExists()) {
        return;
    }
    engine::SaveFileResult copied = db.files->store.CreateBackup();
    if (!copied.Succeeded()) {
        engine::Log::Error("The save file could not be backed up: {}", copied.message);
    }
}

bool PlayerDB::Restore() {
    PlayerDB& db = Instance();
    engine::SaveFileValue<PlayerDataContainer> backup = ReadContainer(db.files->store.BackupPath().filename().string());
    // Having no backup is an ordinary answer and is not logged, unlike a backup that does not
    // read.
    if (backup.status == engine::SaveFileStatus::NotFound) {
        return false;
    }
    // The backup has to load as player data before the current file is touched.
    if (!backup.value) {
        engine::Log::Error("The backup of the save file cannot be restored: {}", backup.message);
        return false;
    }
    if (!db.KeepAsideUnloadedFile()) {
        return false;
    }
    engine::SaveFileResult restored = db.files->store.RestoreBackup();
    if (!restored.Succeeded()) {
        engine::Log::Error("The backup of the save file could not be restored: {}", restored.message);
        return false;
    }
    // Brings the restored file into memory first; the save that follows then writes that data and
    // not the old.
    ReloadData();
    Save(false, "Restore@PlayerDB");
    return true;
}

// The caches are cleared after the load because they were filled from the previous data, and the
// callbacks come last so that listeners read the new settings.
void PlayerDB::ReloadData() {
    Load(LoadLocation);
    CarCatalogueServices::Current().ResetCache();
    ProgressionServices::Current().ResetModeCache();
    ProgressionServices::Current().ResetCarPartCache();
    InvokeOptionCallbacks();
}

void PlayerDB::InvokeOptionCallbacks() {
    OnQualityChanged();
    OnHandbrakeStateChanged();
    OnControlSchemeChanged();
    OnSensitivityChanged();
    OnAssistStateChanged();
    const int fps = Settings().ConvertToFPS();
    // The engine gets the new rate before listeners hear of it.
    engine::Time::SetTargetFrameRate(fps);
    OnFPSChanged(fps);
    OnFuelChanged();
}

void PlayerDB::ResetData() {
    // Called from menus and the migration, which go on whatever happens here: a failure is logged, never passed on.
    try {
        PlayerDB& db = Instance();
        db._data->Reset();
        // Never held back, and on disk before the reload, which would otherwise bring the old profile back.
        Error written = db.Write(true, "Reset@PlayerDataContainer");
        if (written == Error::None) {
            written = db.WaitForWrite();
        }
        ResetScheme();
        // Reloading now would read the old profile from disk, so the reset data stays in memory
        // with a save still due.
        if (written != Error::None) {
            engine::Log::Error("The profile reset is kept in memory until it can be written");
            return;
        }
        db._dataLoaded = false;
        ReloadData();
    } catch (const std::exception& error) {
        engine::Log::Error("The profile reset failed: {}", error.what());
    } catch (...) {
        engine::Log::Error("The profile reset failed");
    }
}

std::optional<engine::Bytes> PlayerDB::LoadRawBytes() {
    // The bytes as they lie on disk, without changes that are still waiting to be written; empty
    // when the read gives nothing.
    return Instance().files->store.LoadRawBytes().value;
}

// Tries the bytes out in a side file before they replace the save. The data in memory does not
// change; it takes a reload to bring the new file in.
engine::SaveFileResult PlayerDB::SaveRaw(const engine::Bytes& bytes) {
    PlayerDB& db = Instance();
    engine::SaveFileStore incoming({IncomingFileName(), SETTINGS().encrypt, SETTINGS().password});
    engine::SaveFileResult checked = incoming.SaveRawBytes(bytes);
    if (checked.Succeeded()) {
        // Just the status and message are kept; the container is read to prove that the bytes
        // load.
        checked = incoming.Load<PlayerDataContainer>(DATA_KEY);
    }
    // Removed whether or not the check passed, so no side file stays behind.
    incoming.DeleteFile();
    if (!checked.Succeeded()) {
        engine::Log::Error("The downloaded save file is not used: {}", checked.message);
        return checked;
    }
    if (!db.KeepAsideUnloadedFile()) {
        return {engine::SaveFileStatus::Failed, "The save file that did not load could not be moved aside"};
    }
    return db.files->store.SaveRawBytes(bytes);
}

std::int64_t PlayerDB::GetFileTimestamp() {
    // A time that cannot be read comes back as 0.
    return Instance().files->store.LastWriteTime().value.value_or(0);
}

bool PlayerDB::DiskSpaceAvailable() {
    const std::int64_t available = GetAvailableDiskSpace();
    engine::Log::Info("Available disk space: {} bytes", available);
    return EnoughDiskSpace(available);
}

std::int64_t PlayerDB::GetAvailableDiskSpace() {
    const std::filesystem::path& folder = engine::DataFolder::Shared().Path();
    const std::int64_t available = engine::AtomicFile::FreeBytes(folder);
    // A negative size means that the query failed; it is logged and still returned, so callers
    // have to expect it.
    if (available < 0) {
        engine::Log::Error("Error while checking disk space: the free space of {} cannot be read", folder.string());
    }
    return available;
}

void PlayerDB::ChangeCameraMode() {
    PlayerSettingsData& settings = Settings();
    const int current = static_cast<int>(settings.camAngle);
    // Cycles 0, 1, 2 and back to 0; a stored value outside that range also goes to 0.
    const int next = current == 0 || current == 1 ? current + 1 : 0;
    settings.camAngle = static_cast<CameraAngle>(next);
    OnCamAngleChanged(next);
}

std::string PlayerDB::GetDeviceModel() {
    return DeviceServices::Current().DeviceModel();
}

std::string PlayerDB::GetDeviceId() {
    return DeviceServices::Current().DeviceId();
}

// These strings are the keys in the layout file, so changing one would leave layouts already saved
// under it unfound. Gamepad has no key, and the callers test for null.
const char* PlayerDB::SchemeKey(ControlScheme control, bool isDefault) {
    switch (control) {
    case ControlScheme::ButtonsAuto:
        return isDefault ? "auto_def_sc" : "auto_sc";
    case ControlScheme::ButtonsManual:
        return isDefault ? "manual_def_sc_n" : "manual_sc_n";
    case ControlScheme::TiltManual:
        return isDefault ? "tiltManual_def_sc" : "tiltManual_sc";
    case ControlScheme::TiltAuto:
        return isDefault ? "tiltAuto_def_sc" : "tiltAuto_sc";
    case ControlScheme::WheelAuto:
        return isDefault ? "wheelAuto_def_sc" : "wheelAuto_sc";
    case ControlScheme::WheelManual:
        return isDefault ? "wheelManual_def_sc" : "wheelManual_sc";
    case ControlScheme::Gamepad:
        break;
    }
    return nullptr;
}

std::optional<std::vector<ButtonMap>> PlayerDB::LoadControlScheme(ControlScheme control, bool isDefault) {
    const char* key = SchemeKey(control, isDefault);
    if (key == nullptr) {
        return std::nullopt;
    }
    return Instance().files->schemeStore.Load<std::vector<ButtonMap>>(key).value;
}

void PlayerDB::SetControlScheme(ControlScheme control, const std::vector<ButtonMap>& list, bool isDefault) {
    const char* key = SchemeKey(control, isDefault);
    // An empty list is ignored, so it cannot wipe a stored layout.
    if (key == nullptr || list.empty()) {
        return;
    }
    Instance().StoreScheme(key, list, "control layout");
}

bool PlayerDB::IsDefaultControlSchemeExists(ControlScheme control) {
    const char* key = SchemeKey(control, true);
    // A file that cannot be read counts as having no default layout.
    return key != nullptr && Instance().files->schemeStore.KeyExists(key).value.value_or(false);
}

std::uint8_t PlayerDB::GetSchemeOpacity() {
    PlayerDB& db = Instance();
    if (!db._buttonOpacityChecked) {
        db._buttonOpacityChecked = true;
        // Read from the file once; if no value is stored, the one already in the field stands.
        db._buttonOpacity = db.files->schemeStore.Load<std::uint8_t>(OpacityKey).value.value_or(db._buttonOpacity);
    }
    return db._buttonOpacity;
}

void PlayerDB::ChangeSchemeOpacity(std::uint8_t opacity) {
    PlayerDB& db = Instance();
    db._buttonOpacity = opacity;
    // Marks the value as known, so a later GetSchemeOpacity does not read an older one from the
    // file over it.
    db._buttonOpacityChecked = true;
    db.StoreScheme(OpacityKey, opacity, "button opacity");
}

void PlayerDB::StoreScheme(const std::string& key, engine::Json value, const char* what) {
    // Logs the outcome of an earlier write that has ended before its slot is reused.
    SettleScheme(false);
    // The value is passed without a move because the retry below may need it again.
    engine::PendingSave save = files->schemeStore.SaveInBackground(key, value);
    // A damaged file refuses the write before it is queued. Layouts are recreated from the HUD, so it must not
    // block every later write.
    if (save.Done() && save.Wait().status == engine::SaveFileStatus::Corrupt) {
        engine::Log::Error("The control layouts do not read ({}); a new file is started", save.Wait().message);
        // If the damaged file cannot be moved, `save` keeps its failed outcome and SettleScheme
        // below logs it.
        if (files->schemeStore.KeepAside()) {
            save = files->schemeStore.SaveInBackground(key, std::move(value));
        }
    }
    // Only the last write needs watching: it holds every value of the earlier ones, and one it replaces in the
    // queue ends with its outcome.
    files->schemeWriting = SchemeWrite{std::move(save), what};
    SettleScheme(false);
    WatchInUpdates();
}

void PlayerDB::SettleScheme(bool wait) {
    // With wait set this blocks until the write ends; otherwise a running write is left for a
    // later call.
    if (!files->schemeWriting || (!wait && !files->schemeWriting->save.Done())) {
        return;
    }
    const engine::SaveFileResult saved = files->schemeWriting->save.Wait();
    if (!saved.Succeeded()) {
        engine::Log::Error("The {} could not be saved: {}", files->schemeWriting->what, saved.message);
    }
    files->schemeWriting.reset();
}

void PlayerDB::ResetScheme() {
    PlayerDB& db = Instance();
    // With no layout file there is nothing to delete, so no failure is logged.
    if (!db.files->schemeStore.FileExists()) {
        return;
    }
    engine::SaveFileResult deleted = db.files->schemeStore.DeleteFile();
    if (!deleted.Succeeded()) {
        engine::Log::Error("The control layouts could not be deleted: {}", deleted.message);
    }
}

std::optional<engine::Bytes> PlayerDB::LoadSchemeRawBytes() {
    return Instance().files->schemeStore.LoadRawBytes().value;
}
