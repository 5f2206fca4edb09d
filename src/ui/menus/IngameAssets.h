#pragma once

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "foundation/resources/Resource.h"
#include "ui/menus/MenuTemplateList.h"
#include "ui/sound/UISoundTable.h"

namespace Module::UI {

// The UI templates and sounds of the race scene (context Ingame), the asset "IngameAssets". Content data:
// {"HostPrefab", "NotifyPrefab", "CounterPrefab" (template names), "menus": [<template name>...], and the sound
// table's fields (UISoundTable)}.
class IngameAssets : public OstrelLib::ResourceSingleton::Resource<IngameAssets> {
public:
    static constexpr const char* assetName = "IngameAssets";

    engine::Ref<engine::Prefab> HostPrefab;
    engine::Ref<engine::Prefab> NotifyPrefab;
    // The race-start countdown popup.
    engine::Ref<engine::Prefab> CounterPrefab;
    UISoundTable audio;

    const MenuTemplateList& Menus() const { return menus; }
    // The template of menu class T. Throws MissingReferenceException when the table has none.
    template <typename T> const engine::Prefab& GetPrefab() const { return menus.Find<T>(); }
    UIAudio* GetSound(AudioCategory category) { return audio.GetSound(category); }

    bool Deserialize(const engine::Json& data) override;

private:
    MenuTemplateList menus;
};

} // namespace Module::UI
