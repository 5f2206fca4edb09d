/*
 * Loads the menu scene's templates and sounds from content data and hands out the ones that depend
 * on a condition. Deserialize resolves every template name into a reference up front; the getters
 * then only pick among those references.
 */
#include "ui/menus/MenuAssets.h"

#include "data/settings/DefaultSettings.h"
#include "engine/core/Json.h"
#include "foundation/utils/HierarchyUtil.h"
#include "ui/menus/TemplateReference.h"

namespace Module::UI {

// The result is true without a look at the loaded references, so a template that did not resolve
// shows up only as a null reference where it is used.
bool MenuAssets::Deserialize(const engine::Json& data) {
    carGroup_Classic = LoadTemplate(data, "carGroup_Classic");
    carGroup_WRC = LoadTemplate(data, "carGroup_WRC");
    carGroup_Legend = LoadTemplate(data, "carGroup_Legend");
    carGroup_GroupB = LoadTemplate(data, "carGroup_GroupB");
    Bg = LoadTemplate(data, "Bg");
    LoadingCoverPrefab = LoadTemplate(data, "LoadingCoverPrefab");
    NotifyPrefab = LoadTemplate(data, "NotifyPrefab");
    HostPrefab = LoadTemplate(data, "HostPrefab");
    InternetLostDialogPrefab = LoadTemplate(data, "InternetLostDialogPrefab");
    LoadingScreenPrefab = LoadTemplate(data, "LoadingScreenPrefab");
    LoadingScreenPrefab_iPhone = LoadTemplate(data, "LoadingScreenPrefab_iPhone");
    // The object test comes first because value() is meant for JSON objects; other data gives an
    // empty menu list.
    menus.Read(data.is_object() ? data.value("menus", engine::Json::array()) : engine::Json::array());
    audio.Read(data);
    return true;
}

engine::Prefab* MenuAssets::GetLoadingScreen() const {
    // An iPhone without its own template falls through to the common loading screen.
    if (DefaultSettings::IsIPhone() && LoadingScreenPrefab_iPhone) {
        return LoadingScreenPrefab_iPhone.Get();
    }
    return LoadingScreenPrefab.Get();
}

engine::SceneObject* MenuAssets::CreateCarGroup(Cars::CarGroup group, engine::Transform* parent) const {
    engine::Prefab* prefab = nullptr;
    switch (group) {
    case Cars::CarGroup::CLASSIC:
        prefab = carGroup_Classic.Get();
        break;
    // The GRC group uses the template stored under the key carGroup_WRC; renaming either side
    // alone breaks this pairing.
    case Cars::CarGroup::GRC:
        prefab = carGroup_WRC.Get();
        break;
    case Cars::CarGroup::LEGEND:
        prefab = carGroup_Legend.Get();
        break;
    case Cars::CarGroup::GROUP_B:
        prefab = carGroup_GroupB.Get();
        break;
    default:
        break;
    }
    // A group without a case and a group whose template is null both end here as null, so callers
    // must check the result.
    return prefab ? &OstrelLib::Utils::HierarchyUtil::Create(*prefab, parent) : nullptr;
}

} // namespace Module::UI
