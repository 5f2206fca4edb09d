/*
 * Checks the shipped asset tables of the menu scene and the race scene: the names and references
 * in them must lead to assets that load. Both tables go through the same two helpers for menu
 * templates and sounds, and each test adds the prefabs of its own scene.
 */
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "support/EngineTest.h"
#include "ui/menus/IngameAssets.h"
#include "ui/menus/MenuAssets.h"
#include "ui/sound/AudioCategory.h"

#include <gtest/gtest.h>

#include <string>

using Module::UI::AudioCategory;
using Module::UI::IngameAssets;
using Module::UI::MenuAssets;

namespace {

using MenuContentTest = testing_support::EngineTest;

void ExpectTemplatesExist(const Module::UI::MenuTemplateList& menus) {
    // An empty list would pass the loop below without checking anything.
    EXPECT_FALSE(menus.Names().empty());
    for (const std::string& name : menus.Names()) {
        EXPECT_NE(engine::Prefab::Load(name), nullptr) << name;
    }
}

// A template serves both table types, which need nothing in common but GetSound. The index is used
// both as category and as position in AudioCategoryNames, so the two must keep the same order.
template <typename Table> void ExpectOneSoundPerCategory(Table& table) {
    for (int category = 0; category < static_cast<int>(Module::UI::AudioCategoryNames.size()); ++category) {
        Module::UI::UIAudio* entry = table.GetSound(static_cast<AudioCategory>(category));
        // The assertion leaves the helper before a null entry is used.
        ASSERT_NE(entry, nullptr) << Module::UI::AudioCategoryNames[category];
        EXPECT_NE(entry->mixer.Get(), nullptr) << Module::UI::AudioCategoryNames[category];
    }
}

TEST_F(MenuContentTest, TheMenuSceneTableNamesItsTemplatesAndASoundPerCategory) {
    MenuAssets& table = MenuAssets::Instance();
    ExpectTemplatesExist(table.Menus());
    EXPECT_NE(table.Bg.Get(), nullptr);
    EXPECT_NE(table.LoadingCoverPrefab.Get(), nullptr);
    EXPECT_NE(table.NotifyPrefab.Get(), nullptr);
    EXPECT_NE(table.HostPrefab.Get(), nullptr);
    EXPECT_NE(table.InternetLostDialogPrefab.Get(), nullptr);
    EXPECT_NE(table.GetLoadingScreen(), nullptr);
    ExpectOneSoundPerCategory(table);
    // The helper looks at mixers alone, so the clip of the general button is checked here.
    EXPECT_NE(table.GetSound(AudioCategory::GeneralButton)->clip.Get(), nullptr);
}

TEST_F(MenuContentTest, TheRaceSceneTableNamesItsTemplatesAndASoundPerCategory) {
    IngameAssets& table = IngameAssets::Instance();
    ExpectTemplatesExist(table.Menus());
    EXPECT_NE(table.CounterPrefab.Get(), nullptr);
    EXPECT_NE(table.NotifyPrefab.Get(), nullptr);
    ExpectOneSoundPerCategory(table);
}

} // namespace
