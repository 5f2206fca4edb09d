#pragma once

#include "data/records/CarGroup.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "foundation/resources/Resource.h"
#include "ui/menus/MenuTemplateList.h"
#include "ui/sound/UISoundTable.h"

#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace Module::UI {

// The UI templates and sounds of the menu scene (context Main), the asset "MenuAssets". Content data: {
// "carGroup_Classic", "carGroup_WRC", "carGroup_Legend", "carGroup_GroupB", "Bg", "LoadingCoverPrefab",
// "NotifyPrefab", "HostPrefab", "InternetLostDialogPrefab", "LoadingScreenPrefab", "LoadingScreenPrefab_iPhone"
// (template names), "menus": [<template name>...], and the sound table's fields (UISoundTable)}.
class MenuAssets : public OstrelLib::ResourceSingleton::Resource<MenuAssets> {
public:
    static constexpr const char* assetName = "MenuAssets";

    engine::Ref<engine::Prefab> carGroup_Classic;
    engine::Ref<engine::Prefab> carGroup_WRC;
    engine::Ref<engine::Prefab> carGroup_Legend;
    engine::Ref<engine::Prefab> carGroup_GroupB;
    engine::Ref<engine::Prefab> Bg;
    engine::Ref<engine::Prefab> LoadingCoverPrefab;
    engine::Ref<engine::Prefab> NotifyPrefab;
    engine::Ref<engine::Prefab> HostPrefab;
    engine::Ref<engine::Prefab> InternetLostDialogPrefab;
    engine::Ref<engine::Prefab> LoadingScreenPrefab;
    engine::Ref<engine::Prefab> LoadingScreenPrefab_iPhone;
    UISoundTable audio;

    const MenuTemplateList& Menus() const { return menus; }
    // The template of menu class T. Throws MissingReferenceException when the table has none.
    template <typename T> const engine::Prefab& GetPrefab() const { return menus.Find<T>(); }
    UIAudio* GetSound(AudioCategory category) { return audio.GetSound(category); }
    // The loading screen's template for this device.
    engine::Prefab* GetLoadingScreen() const;
    // The display object of a car group under parent; null for a group without one.
    engine::SceneObject* CreateCarGroup(Cars::CarGroup group, engine::Transform* parent) const;

    bool Deserialize(const engine::Json& data) override;

private:
    MenuTemplateList menus;
};

} // namespace Module::UI
