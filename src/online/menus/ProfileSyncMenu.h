#pragma once

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "ui/menus/TypedMenu.h"

#include <string>

class UIOstrelLabel;
class UIOstrelSprite;

namespace engine {
class SceneObject;
class UIProgressBar;
} // namespace engine

namespace Module::UI {
class UIOstrelButton;
class UIRank;
} // namespace Module::UI

namespace Module::Online {

class IProfile;

// The account conflict the backend reported: the cloud copy's summary beside the device's copy, and the player's
// choice to download the one or upload the other, reported to the opener through IProfile. In the boot scene it
// closes after a download; elsewhere the game reloads. The cloud copy's texts are shown literally. Template data:
// {"type": "ProfileSyncMenu"}; its parts are the children named after its fields.
class ProfileSyncMenu : public UI::TypedMenu<ProfileSyncMenu, UI::Main> {
public:
    static constexpr const char* TypeName = "ProfileSyncMenu";
    static constexpr int SelfCloseMs = 350;
    // A cloud copy written by an app of this version or older has no device-side rank to compare.
    static constexpr std::int32_t LastVersionWithoutRank = 1239;
    static constexpr float NoticeSeconds = 1.5f;
    static constexpr float ErrorSeconds = 3.5f;

    engine::Ref<::UIOstrelLabel> info;
    engine::Ref<::UIOstrelSprite> overlay;
    engine::Ref<UI::UIOstrelButton> cancelButton;
    engine::Ref<engine::SceneObject> premium;
    engine::Ref<UI::UIRank> rank;
    engine::Ref<UI::UIOstrelButton> downloadButton;
    engine::Ref<::UIOstrelLabel> username, xp, level, timePlayed, pathToGlory, lastUpload, device, cash, gold, credits,
        cars;
    engine::Ref<engine::UIProgressBar> xpProgress;
    engine::Ref<::UIOstrelSprite> flag, avatar;
    engine::Ref<engine::SceneObject> local_premium;
    engine::Ref<UI::UIRank> local_rank;
    engine::Ref<UI::UIOstrelButton> uploadButton;
    engine::Ref<::UIOstrelLabel> local_timePlayed, local_pathToGlory, local_lastPlayed, local_cash, local_gold,
        local_credits, local_cars;
    IProfile* listener = nullptr;
    bool isIntroMenu = false;

    // Opens the menu for the opener; an open menu keeps its first opener.
    static void Display(IProfile* listener);

    void OnCreated() override;
    void OnBackPressed() override;
    void OnDownloadClick();
    void OnUploadClick();

private:
    void FindParts();
    void ShowCloudCopy();
    void ShowDeviceCopy();
    void Report(int state);
    std::string Location(const char* action) const;
    engine::Task<void> CloseWithoutListener();
    engine::Task<void> DownloadAsync();
    engine::Task<void> UploadAsync();
};

} // namespace Module::Online
