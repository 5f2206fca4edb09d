/*
 * Checks the shared constants against the engine: layers against the project's layer names, tag
 * and layer tests on real objects, shader variable handles, and the counter that hands out
 * animation ids. The layer and tag tests need the engine fixture; the last two call static
 * functions without it.
 */
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "foundation/constants/Layers.h"
#include "foundation/constants/ShaderVars.h"
#include "foundation/constants/Tags.h"
#include "foundation/constants/TweenAnimIds.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using Module::Core::Layers;
using Module::Core::ShaderVars;
using Module::Core::Tags;
using Module::Core::TweenAnimIds;

namespace {

class ConstantsTest : public testing_support::EngineTest {};

TEST_F(ConstantsTest, LayersResolveTheProjectsLayerNames) {
    // The table holds the functions themselves, so each layer is looked up inside the loop, next
    // to the name it must match.
    const std::vector<std::pair<std::function<int()>, std::string>> cases = {
        {Layers::UI, "UI"},
        {Layers::IgnoreCarCollision, "Ignore Raycast"},
        {Layers::Car, "Car"},
        {Layers::Player, "Player"},
        {Layers::AI, "AI"},
        {Layers::ghost, "Ghost"},
        {Layers::Podium, "PodiumCollider"},
        {Layers::Barrier, "Barrier"},
        {Layers::Road, "RoadCollider"},
        {Layers::Obstacle, "Obstacle"},
    };
    std::set<int> numbers;
    for (const auto& [layer, name] : cases) {
        EXPECT_GE(layer(), 0) << name;
        EXPECT_EQ(engine::LayerMask::LayerToName(layer()), name);
        numbers.insert(layer());
    }
    // A set drops duplicates, so it would come out smaller than the table if two layers shared a
    // number.
    EXPECT_EQ(numbers.size(), cases.size()) << "every layer has a number of its own";
    EXPECT_EQ(Layers::UI(), 5);
    EXPECT_EQ(Layers::IgnoreCarCollision(), 2);
    // The car mask is made of the AI and Player layers; the layer named Car is not part of it.
    EXPECT_EQ(Layers::CarLayers(), engine::LayerMask::GetMask({"AI", "Player"}));
}

TEST_F(ConstantsTest, LayerAndTagTestsOfObjects) {
    struct Case {
        std::string tag;
        int layer;
        bool player, ai, car, barrier, ghost;
    };
    // Player, AI and car are decided by the tag alone, barrier and ghost by the layer alone. Tags
    // are case-sensitive, so "player" is no player, and an object on the Car layer with another
    // tag is no car.
    const std::vector<Case> cases = {
        {"Player", 0, true, false, true, false, false},
        {"AI", 0, false, true, true, false, false},
        {"Untagged", Layers::Barrier(), false, false, false, true, false},
        {"player", Layers::ghost(), false, false, false, false, true},
        {"Respawn", Layers::Car(), false, false, false, false, false},
    };
    for (const Case& c : cases) {
        engine::SceneObject& object = engine::SceneObject::Create(c.tag);
        object.SetTag(c.tag);
        object.SetLayer(c.layer);
        EXPECT_EQ(Tags::IsPlayer(&object), c.player) << c.tag;
        EXPECT_EQ(Tags::IsAI(&object), c.ai) << c.tag;
        EXPECT_EQ(Tags::IsCar(&object), c.car) << c.tag;
        EXPECT_EQ(Layers::IsBarrier(&object), c.barrier) << c.tag;
        EXPECT_EQ(Layers::IsGhost(&object), c.ghost) << c.tag;
    }
    // A null object answers false, so callers need no check of their own.
    EXPECT_FALSE(Tags::IsCar(nullptr));
    EXPECT_FALSE(Layers::IsBarrier(nullptr));
}

TEST(ShaderVars, DirtColourSharesTheDustColourHandleAndTheRestAreDistinct) {
    EXPECT_EQ(ShaderVars::_DirtColor(), ShaderVars::_DustColor());
    // _DirtColor is left out because it would repeat _DustColor's handle; the other 17 must all
    // differ.
    const std::vector<int> others = {
        ShaderVars::_Color(),     ShaderVars::_RoadShadowTex(), ShaderVars::_DirtValue(),
        ShaderVars::_DustColor(), ShaderVars::_Wetness(),       ShaderVars::_Cubemap(),
        ShaderVars::_StopLight(), ShaderVars::_FrontLight(),    ShaderVars::_MainTex(),
        ShaderVars::_Alpha(),     ShaderVars::_DiffuseTex(),    ShaderVars::_ReflectionMaskTex(),
        ShaderVars::_Near(),      ShaderVars::_Far(),           ShaderVars::_EmisColor(),
        ShaderVars::_ZoomVal(),   ShaderVars::_MainTexBlur(),
    };
    EXPECT_EQ(std::set<int>(others.begin(), others.end()).size(), others.size());
}

TEST(TweenAnimIds, HandsOutOneTo499ThenWrapsToOne) {
    // The counter is static and keeps its value between calls, so it is reset to make the first id
    // 1.
    TweenAnimIds::id = 0;
    for (int expected = 1; expected <= 499; ++expected) {
        // An assertion that stops the test, since one wrong id would make the following ones fail
        // too.
        ASSERT_EQ(TweenAnimIds::GetId(), expected);
    }
    EXPECT_EQ(TweenAnimIds::GetId(), 1);
    // A second id after the wrap shows that counting goes on from 1.
    EXPECT_EQ(TweenAnimIds::GetId(), 2);
}

} // namespace
