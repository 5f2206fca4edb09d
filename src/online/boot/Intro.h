#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "online/menus/IProfile.h"

#include <array>
#include <string>

class UIOstrelLabel;
class UIOstrelSprite;

namespace Module::Online {

// The boot scene's road to the game: disk space, the trusted clock, the network, the backend's metadata (which can
// demand an update), the save's migration, the privacy consent, the ads, the game-services sign-in, the player's
// cloud copy, the ban check, bug reports and messages and the store; then the menu scene, or the first race for a
// player who has not begun the tutorial. A progress bar with its percent, a status line, the version and the legal
// text show the way. Template data: {"type": "Intro", child paths "progressFill", "progressLabel", "versionNo",
// "percent", "legal", the legal texts' asset names "es", "de", "fr", "pt", "id", "it", "tr", and "legalDefault", the
// text the legal line starts with}.
class Intro : public engine::Component, public IProfile {
public:
    static constexpr const char* TypeName = "Intro";
    static constexpr float FirstFillSeconds = 0.4f;
    static constexpr float FillSeconds = 0.3f;
    static constexpr int SleepTimeoutSeconds = 180;
    static constexpr int FallbackFrameRate = 60;
    static constexpr int SyncEverySeconds = 21600;
    static constexpr const char* StoreName = "Trelune Store";

    engine::Ref<::UIOstrelSprite> progressFill;
    engine::Ref<::UIOstrelLabel> progressLabel;
    engine::Ref<::UIOstrelLabel> versionNo;
    engine::Ref<::UIOstrelLabel> percent;
    engine::Ref<::UIOstrelLabel> legal;

    ProfileResponse State() const override { return state; }
    void SetState(ProfileResponse value) override { state = value; }

    // Tweens the bar to the amount, the percent following it.
    engine::Task<void> FillProgressBar(float amount, float duration);
    void SetLegalText();
    void ShowUserBlockedDialog();
    // Saves the player data to disk and ends the app.
    static void Quit();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    struct Paths {
        std::string progressFill = "Bar", progressLabel = "Status", versionNo = "Version", percent = "Percent",
                    legal = "Legal";
    } paths;
    // The legal texts' asset names in the order the languages are asked.
    std::array<std::string, 7> legalTexts;
    std::string legalDefault;

    ProfileResponse state = ProfileResponse::Pending;
    bool updateAvailable = false;
    bool migrated = false;
    bool isFirstLaunch = false;
    bool isGmsSignedIn = false;

    void FindParts();
    void Label(const std::string& key);
    engine::Task<void> Fill(float amount);
    static engine::Task<void> WaitForDialog();

    engine::Task<void> Boot();
    // Ends early where a dialog, a quit or an inactive intro ends the road.
    engine::Task<void> Road();
    void PrepareDevice();
    engine::Task<void> CheckDiskSpace();
    engine::Task<bool> PassGate();
    engine::Task<void> Migrate();
    engine::Task<void> AskConsent();
    engine::Task<void> StartAds();
    engine::Task<void> SignIn();
    // Answers whether the road goes on.
    engine::Task<bool> CheckAccount();
    engine::Task<bool> FetchCloudCopy();
    engine::Task<void> RefreshReportsAndMessages();
    engine::Task<void> StartStore();
    engine::Task<void> End();
    static engine::Task<void> LoadMenuScene();
    void ShowUpdateDialog();
};

} // namespace Module::Online
