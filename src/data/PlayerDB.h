#pragma once

#include "data/ButtonMap.h"
#include "data/records/AdView.h"
#include "data/records/ControlScheme.h"
#include "data/records/Currency.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/StaticState.h"
#include "engine/crypto/Bytes.h"
#include "engine/math/Vector3.h"
#include "engine/resources/Asset.h"
#include "engine/storage/SaveFileResult.h"
#include "engine/storage/SaveFileSettings.h"
#include "engine/tasks/Task.h"
#include "foundation/Callback.h"
#include "foundation/events/StaticEvent.h"
#include "foundation/playerloop/TickInterfaces.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlayerAdData;
struct PlayerBugReports;
class PlayerCarsData;
class PlayerCollectionsData;
struct PlayerDailyRewardsData;
class PlayerDataContainer;
class PlayerGameData;
class PlayerInventoryData;
struct PlayerLogData;
struct PlayerMessages;
class PlayerMetricData;
class PlayerMiscData;
class PlayerProfileData;
struct PlayerRewardsData;
class PlayerSettingsData;

// The one object through which the game reads and writes the player's saved state. It owns the live container,
// loads it from "data.es3" on first use, writes it back on request (at most one write per two seconds of the game
// clock), backs it up and restores it around cloud downloads, and carries the change events of the records and
// options. It also owns the control-layout file "scheme_new.es3".
//
// Saving is refused while the last load failed, so a file that could not be read is never overwritten by an empty
// container. A save the throttle holds back is not lost: the data is marked unsaved and written as soon as the
// throttle allows, and Flush writes it at once (the game calls it when it pauses or quits).
//
// A save serialises the container on the main thread; the file is encrypted, written, synced and renamed on a
// worker thread, in the order of the saves (a later save replaces one still waiting). A failed write is answered
// when it ends: logged and reported as a failed save is (the inbox warning for a full disk, a backend log report
// otherwise), its data kept for the next save; Flush and WhenWritten hand that answer to a caller that needs it.
// The control layouts are written the same way, after the saves queued before them; a failed layout write is
// logged when it ends, and Flush waits for it too.
class PlayerDB : public engine::Asset, public OstrelLib::PlayerLoop::IUpdate {
public:
    enum class Error { None = 0, DiskFull = 1, Unknown = 2 };
    using AdView = ::AdView;

    static constexpr const char* DATA_KEY = "data";
    static constexpr const char* DATA_FILE = "data.es3";
    static constexpr const char* SCHEME_FILE = "scheme_new.es3";
    static constexpr const char* OpacityKey = "opa";
    static constexpr std::uint8_t defaultButtonOpacity = 50;
    // Whole game-clock seconds within which a second write is held back.
    static constexpr std::int64_t SaveInterval = 2;
    static constexpr std::uint64_t RequiredDiskSpace = 2097152;

    // The main save file: encrypted under the configured secret (SaveFileDefaults), built once per run.
    static const engine::SaveFileSettings& SETTINGS();
    // The control-layout file: plain.
    static const engine::SaveFileSettings& SCHEME_SETTINGS();

    // The live database; the first access anywhere creates it and loads the save.
    static PlayerDB& Instance();
    PlayerDB();
    ~PlayerDB() override;

    // The records of the live container; each record's header declares what it holds.

    static PlayerProfileData& User();
    static PlayerInventoryData& Inventory();
    static PlayerCarsData& Cars();
    static PlayerSettingsData& Settings();
    static PlayerMiscData& Misc();
    static PlayerMetricData& Metric();
    static PlayerCollectionsData& Collection();
    static PlayerAdData& Ad();
    static PlayerGameData& Games();
    static PlayerRewardsData& Rewards();
    static PlayerDailyRewardsData& Obselete_DailyRewards();
    static PlayerBugReports& Bugs();
    static PlayerMessages& Messages();
    static PlayerLogData& Log();
    static PlayerDataContainer& Data();

    // Replaces the live container by the saved one, or by a new initialised one when there is no save. A file
    // that does not load is reported once under the caller's tag and left as it is; the backup is tried in its
    // place, and without a usable backup the game runs on an empty container and saving stays refused.
    static void Load(const std::string& location);
    // Writes the whole container unless the last write was less than two seconds ago (then the change is written
    // as soon as the throttle allows). Unknown while the data did not load; otherwise None once the write is
    // queued, or the answer of an earlier write that failed meanwhile.
    static Error Save(bool refreshDate, const std::string& location);
    // Writes a save the throttle held back or a write failure left unsaved, at once, and waits until the data and
    // the control layouts are on disk: None, or how the save's write failed.
    static Error Flush(const std::string& location);
    // The same answer without blocking the frame: resumes once the running write has ended, with how the last
    // write went.
    static engine::Task<Error> WhenWritten();
    // Writes the container now, whatever the throttle says, and resumes once the write has ended (never blocking
    // the frame): None, or how it failed. Unknown while the data did not load.
    static engine::Task<Error> FlushAsync(bool refreshDate, const std::string& location);
    // True when the last load succeeded.
    static bool DataLoaded() { return Instance()._dataLoaded; }
    // True while a change waits to be written.
    static bool SavePending() { return Instance().savePending; }

    // Writes the container at once and copies the save file to its backup.
    static void Backup();
    // Puts a usable backup in place of the save file and reloads it; works also when the save did not load (the
    // file that failed is kept aside). False, with nothing changed, when there is no usable backup.
    static bool Restore();
    static void ReloadData();
    static void InvokeOptionCallbacks();
    // The profile reset: the container's reset is written at once, the control layouts are deleted and the data
    // is loaded again. When the write fails the reset stays in memory (and waits to be written) instead of
    // being undone by the reload.
    static void ResetData();

    // The save file exactly as stored (encrypted), for the backend.
    static std::optional<engine::Bytes> LoadRawBytes();
    // Replaces the save file by stored bytes from the backend, once they have been read back as a container; bytes
    // that do not load change nothing. Does not reload.
    static engine::SaveFileResult SaveRaw(const engine::Bytes& bytes);
    // The save file's last write time in Unix seconds; 0 without a file.
    static std::int64_t GetFileTimestamp();

    // Logs the free space and answers whether at least 2 MiB are free; an unknown free space counts as enough.
    static bool DiskSpaceAvailable();
    static bool EnoughDiskSpace(std::int64_t availableBytes) {
        return static_cast<std::uint64_t>(availableBytes) >= RequiredDiskSpace;
    }
    // Bytes available in the data folder's file system; -1 (logged) when unknown.
    static std::int64_t GetAvailableDiskSpace();

    // The race camera's next view: 0 -> 1 -> 2 -> 0; any other stored value gives 0.
    static void ChangeCameraMode();
    static std::string GetDeviceModel();
    static std::string GetDeviceId();

    // The control layouts, one per touch scheme; the gamepad scheme has none and never touches the file.
    static std::optional<std::vector<ButtonMap>> LoadControlScheme(ControlScheme control, bool isDefault);
    // An empty list is not stored.
    static void SetControlScheme(ControlScheme control, const std::vector<ButtonMap>& list, bool isDefault);
    static bool IsDefaultControlSchemeExists(ControlScheme control);
    // Read from the file once per run; 50 when it holds none.
    static std::uint8_t GetSchemeOpacity();
    static void ChangeSchemeOpacity(std::uint8_t opacity);
    // Deletes the control-layout file.
    static void ResetScheme();
    static std::optional<engine::Bytes> LoadSchemeRawBytes();
    // The key of a scheme's user or default layout; null for the gamepad.
    static const char* SchemeKey(ControlScheme control, bool isDefault);

    static inline StaticEvent<Callback<FundType, std::int32_t, engine::Vector3, float>> OnEarnCurrency;
    static inline StaticEvent<Callback<FundType>> OnFundChange;
    static inline StaticEvent<Callback<>> OnQualityChanged;
    static inline StaticEvent<Callback<>> OnHandbrakeStateChanged;
    static inline StaticEvent<Callback<>> OnControlSchemeChanged;
    static inline StaticEvent<Callback<>> OnLayoutChanged;
    static inline StaticEvent<Callback<bool>> OnSoundtrackStateChanged;
    static inline StaticEvent<Callback<>> OnSoundSfxStateChanged;
    static inline StaticEvent<Callback<float>> OnVolumeChanged;
    static inline StaticEvent<Callback<>> OnSensitivityChanged;
    static inline StaticEvent<Callback<>> OnAssistStateChanged;
    static inline StaticEvent<Callback<>> OnScreenFxStateChanged;
    static inline StaticEvent<Callback<>> OnResolutionChanged;
    static inline StaticEvent<Callback<>> OnAntiAliasingChanged;
    static inline StaticEvent<Callback<>> OnTextureFilteringChanged;
    static inline StaticEvent<Callback<int>> OnCamAngleChanged;
    static inline StaticEvent<Callback<std::string>> OnUsernameChanged;
    static inline StaticEvent<Callback<int>> OnAvatarChanged;
    static inline StaticEvent<Callback<>> OnCountryChanged;
    static inline StaticEvent<Callback<int>> OnFPSChanged;
    static inline StaticEvent<Callback<>> OnFuelChanged;
    static inline StaticEvent<Callback<std::string>> OnOfferAdded;
    static inline StaticEvent<Callback<std::string>> OnOfferRemoved;
    static inline StaticEvent<Callback<>> OnMessageReceived;

    bool Paused() const override { return false; }
    // Writes a held-back save once the throttle allows.
    void OnUpdate() override;

private:
    static void FlushWhenTheAppStops();
    static bool Throttled(std::int64_t now);
    void LoadData(const std::string& location);
    bool RecoverFromBackup(const std::string& location);
    // Queues a write now, whatever the throttle says.
    Error Write(bool refreshDate, const std::string& location);
    void HoldBack(const std::string& location);
    // Takes the answer of a write that has ended: None, or the failure, reported.
    Error Settle();
    Error WaitForWrite();
    Error ReportFailure(const engine::SaveFileResult& result, const std::string& location);
    void WatchInUpdates();
    // Queues the write of one value of the control-layout file; a damaged file is kept aside and a fresh one
    // started. `what` names the value in the log.
    void StoreScheme(const std::string& key, engine::Json value, const char* what);
    // Logs how the last layout write went once it has ended; `wait` blocks until it has.
    void SettleScheme(bool wait);
    // Keeps a save file that did not load out of the way of the file replacing it.
    bool KeepAsideUnloadedFile();

    // Game-clock second of the last successful write in this run; 0 before the first.
    static inline std::int64_t lastFileSave = 0;
    static inline const bool lastFileSaveResetRegistered = engine::StaticState::AddReset([] { lastFileSave = 0; });
    static inline engine::Ref<PlayerDB> _instance;

    // The save files and their running writes (PlayerDB.cpp).
    struct Files;

    std::unique_ptr<PlayerDataContainer> _data;
    bool _dataLoaded = false;
    // Changes not on disk yet: held back by the throttle, or left by a failed write.
    bool savePending = false;
    // Held back by the throttle, to be written by OnUpdate once it allows.
    bool heldBack = false;
    std::string pendingLocation;
    // How the last write that ended went.
    Error lastWriteError = Error::None;
    // The reason of the last save failure logged, empty once a save succeeds.
    std::string loggedSaveFailure;
    std::unique_ptr<Files> files;
    std::uint8_t _buttonOpacity = defaultButtonOpacity;
    bool _buttonOpacityChecked = false;
};
