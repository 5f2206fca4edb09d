/*
 * Checks that track settings loaded from scene data give the cars the right road surfaces, weather
 * effects, shadows and texture filtering. A RoadSettings record takes its handling from a shared
 * ground asset or from its own fields. TrackSettings looks such records up by tag and publishes
 * itself through Instance and through the TrackView that the cars read. The scene JSON refers to
 * assets by name, so the fixture and the tests adopt them into the resources before Track creates
 * the component. Test values mostly differ from the defaults, so a result's number tells which
 * source it came from.
 */
#include "race/track/TrackSettings.h"
#include "cars/race/TrackView.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "data/settings/DefaultOptions.h"
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "race/RaceComponents.h"
#include "race/racers/RaceFixture.h"
#include "race/track/GroundSettings.h"
#include "race/track/RoadSettings.h"
#include "race/track/ScreenFXSettings.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using engine::Json;
using engine::Vector2;
using Module::Cars::TrackView;
using Module::Core::Atmosphere;
using Module::Core::GroundSettings;
using Module::Core::GroundType;
using Module::Core::RoadSettings;
using Module::Core::ScreenFXSettings;
using Module::Core::TrackSettings;

namespace {

class TrackSettingsTest : public race_test::RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        // Without registration InstantiateData could not turn the type name that Track writes into
        // a TrackSettings component.
        Module::Core::RegisterRaceComponents();
        // Adopt takes over the unique_ptr and gives back a plain pointer. Its name is what the
        // JSON uses in "settings".
        ground = engine::Resources::Adopt("ground_TestSnow", std::make_unique<GroundSettings>());
        ground->ground = GroundType::Snow;
        // The numbers differ from the surface's own defaults and from one another, so reading the
        // wrong field or the wrong source shows. Side slide, for instance, is 0.31 here against
        // 0.1 by default, and 0.51 with the handbrake.
        ground->roughness = 0.6f;
        ground->rollingFrictionCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.3f);
        ground->handbrakeDuration = 2.0f;
        ground->audoSkidStartLimit = 70.0f;
        ground->sideSlide = 0.31f;
        ground->handbrakeSideSlide = 0.51f;
        ground->spinout = 0.32f;
        ground->handbrakeSpinout = 0.52f;
        ground->soundSettings.skiddingEnabled = true;
        ground->soundSettings.skidSoundStartIntensity = 9.0f;
        ground->soundSettings.rollingVolume = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.4f);
        ground->tireParticlePrefab = engine::Resources::Adopt("fx_TestSnowSpray", std::make_unique<engine::Prefab>());
        screenFX = engine::Resources::Adopt("screenfx_Test", std::make_unique<ScreenFXSettings>());
        screenFX->screenDirtPrefab = engine::Resources::Adopt("fx_TestDirt", std::make_unique<engine::Prefab>());
        screenFX->screenDropPrefab = engine::Resources::Adopt("fx_TestDrops", std::make_unique<engine::Prefab>());
        screenFX->particle3DPrefab = engine::Resources::Adopt("fx_TestFlakes", std::make_unique<engine::Prefab>());
        // Road appears twice with different ranges: picking the later entry would show up as (0.9,
        // 0.9). Offroad is left out on purpose for the wet weather test.
        screenFX->screenDirtSettings = {{RoadTag::Road, {0.2f, 0.4f}}, {RoadTag::Road, {0.9f, 0.9f}}};
    }

    // Track settings made from scene data, as a scene load makes them.
    static TrackSettings& Track(const Json& settings) {
        // Copied because the type has to be added and the caller's JSON is const.
        Json component = settings;
        component["type"] = TrackSettings::TypeName;
        // The object goes into the active scene, or a new one if there is none. The reference
        // returned below is valid until that object is destroyed.
        engine::SceneObject& object =
            engine::InstantiateData(Json{{"name", "TrackSettings"}, {"components", Json::array({component})}}, nullptr,
                                    &engine::SceneManager::ActiveSceneOrNew());
        return *object.GetComponent<TrackSettings>();
    }

    // A material whose named textures exist.
    static engine::Material* MaterialWith(const std::string& name, std::initializer_list<const char*> textures) {
        engine::Material* material = engine::Resources::Adopt(name, std::make_unique<engine::Material>());
        for (const char* texture : textures) {
            // The texture's resource name joins material and property, as in
            // mat_TestProps_MainTex. Materials therefore share no texture, and a level set on one
            // cannot show up on another.
            material->SetTexture(texture,
                                 engine::Resources::Adopt(name + texture, std::make_unique<engine::Texture2D>()));
        }
        return material;
    }

    // Borrowed from the resources, which own both assets.
    GroundSettings* ground = nullptr;
    ScreenFXSettings* screenFX = nullptr;
};

TEST_F(TrackSettingsTest, HandlingComesFromTheGroundUnlessThereIsNoneOrTheRoadOverridesIt) {
    struct Case {
        bool withGround;
        bool overrideSettings;
        // The expected outcome: the road's own values count when there is no ground or when the
        // override is set.
        bool ownHandling;
    };
    for (const Case& c :
         {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}, Case{false, true, true}}) {
        // A fresh record for each case, because a record settles once whether it has a ground and
        // keeps that answer.
        RoadSettings road;
        road.settings = c.withGround ? ground : nullptr;
        road.overrideSettings = c.overrideSettings;
        road.rollingFrictionCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.05f);
        // The ground's particle prefab is given out only with this flag on.
        road.tireParticlesEnabled = true;
        // Picks the expected value: for pick(0.51, 0.45), the case with a ground and no override
        // expects 0.51 and the other three expect 0.45.
        const auto pick = [&](float fromGround, float own) { return c.ownHandling ? own : fromGround; };
        SCOPED_TRACE(testing::Message() << "ground " << c.withGround << ", override " << c.overrideSettings);
        EXPECT_FLOAT_EQ(road.GetRollingFrictionCurve().Evaluate(0.5f), pick(0.3f, 0.05f));
        // Apart from the friction curve, the second numbers from here on are the record's
        // untouched defaults.
        EXPECT_FLOAT_EQ(road.GetHandbrakeSideSide(), pick(0.51f, 0.45f));
        EXPECT_FLOAT_EQ(road.GetHandbrakeSpinoutSlip(), pick(0.52f, 0.6f));
        EXPECT_FLOAT_EQ(road.GetAutoDriftStartLimit(), pick(70.0f, 100.0f));
        EXPECT_FLOAT_EQ(road.GetHandbrakeDuration(), pick(2.0f, 1.0f));
        EXPECT_FLOAT_EQ(road.GetSideSlideEffect(), pick(0.31f, 0.1f));
        EXPECT_FLOAT_EQ(road.GetSpinoutEffect(), pick(0.32f, 0.1f));
        // Ground and sound always from the ground, whatever the override says.
        EXPECT_EQ(road.GetGround(), c.withGround ? GroundType::Snow : GroundType::Gravel);
        EXPECT_FLOAT_EQ(road.GetRoughness(), c.withGround ? 0.6f : 0.8f);
        EXPECT_EQ(road.TireParticlePrefab(), c.withGround ? ground->tireParticlePrefab.Get() : nullptr);
        EXPECT_FLOAT_EQ(road.GetSkidSoundStartIndensity(), c.withGround ? 9.0f : 18.0f);
        EXPECT_EQ(road.GetTireSkidSoundEnabled(), c.withGround);
        // The ground's sound settings switch on skidding and not rolling, so rolling stays off
        // with or without a ground.
        EXPECT_FALSE(road.GetTireRollingSoundEnabled());
        EXPECT_FALSE(road.GetTireRollingSoundPlayAlwaysState());
        EXPECT_EQ(road.GetTireRollingClip(), nullptr);
        EXPECT_FLOAT_EQ(road.GetTireRollingVolumeCurve().Evaluate(0.5f), c.withGround ? 0.4f : 1.0f);
        // Without a ground: volume one key (0, 1), pitch one key (1, 0).
        if (!c.withGround) {
            // Whole curves are compared, so the time of the single key is checked as well as its
            // value.
            EXPECT_EQ(road.GetTireSkidVolumeCurve(), engine::AnimationCurve{engine::Keyframe(0.0f, 1.0f)});
            EXPECT_EQ(road.GetTireRollingPitchCurve(), engine::AnimationCurve{engine::Keyframe(1.0f, 0.0f)});
            EXPECT_EQ(road.GetTireSkidPitchCurve(), engine::AnimationCurve{engine::Keyframe(1.0f, 0.0f)});
        }
    }
}

TEST_F(TrackSettingsTest, TyreParticlesOfTheGroundOnlyWhileTheSurfaceHasThem) {
    RoadSettings road;
    road.settings = ground;
    // The ground has a prefab, but tireParticlesEnabled was not switched on here, and that flag
    // decides.
    EXPECT_EQ(road.TireParticlePrefab(), nullptr);
}

TEST_F(TrackSettingsTest, WhetherAGroundIsSetIsAskedOnceForTheLifeOfTheRecord) {
    RoadSettings road;
    // This first question fixes the answer. The ground assigned next is ignored from then on, and
    // GetGround falls back to Gravel, so a ground has to be set before anything asks the record
    // about it.
    EXPECT_FALSE(road.SettingsExists());
    road.settings = ground;
    EXPECT_FALSE(road.SettingsExists());
    EXPECT_EQ(road.GetGround(), GroundType::Gravel);
}

TEST_F(TrackSettingsTest, ATagTheTrackLacksGetsAFreshDefaultRecordEachTime) {
    TrackSettings& track = Track({{"roadSettings", Json::array({{{"tag", "Road"}, {"settings", "ground_TestSnow"}}})}});
    const auto first = track.GetRoadSettings(RoadTag::Offroad);
    const auto second = track.GetRoadSettings(RoadTag::Offroad);
    // These are pointers to two separate records, so changing one leaves the other at its
    // defaults.
    EXPECT_NE(first, second);
    for (const auto& road : {first, second}) {
        EXPECT_TRUE(road->skidmarksEnabled);
        EXPECT_FLOAT_EQ(road->skidmarkSkidThreshold, 18.0f);
        EXPECT_FLOAT_EQ(road->GetAutoDriftStartLimit(), 100.0f);
    }
    // A listed tag, by contrast, gives the same record on repeated calls.
    EXPECT_EQ(track.GetRoadSettings(RoadTag::Road), track.GetRoadSettings(RoadTag::Road));
    EXPECT_EQ(track.GetRoadSettings(RoadTag::Road)->GetGround(), GroundType::Snow);
}

TEST_F(TrackSettingsTest, ALaterRecordOfATagReplacesAnEarlierOne) {
    TrackSettings& track = Track({{"roadSettings", Json::array({{{"tag", "Road"}, {"skidmarkSkidThreshold", 5}},
                                                                {{"tag", "Road"}, {"skidmarkSkidThreshold", 7}}})}});
    // The last entry wins, 7 over 5. The dirt ranges of the screen effects work the other way
    // round and use a tag's first entry.
    EXPECT_FLOAT_EQ(track.GetRoadSettings(RoadTag::Road)->skidmarkSkidThreshold, 7.0f);
}

TEST_F(TrackSettingsTest, TheAirNeverMarksOrThrowsParticlesEvenWhenTheSceneListsIt) {
    // Apart from the tag, each value given here contradicts what is expected below, so a record
    // that took anything from the scene entry would fail.
    TrackSettings& track = Track({{"roadSettings", Json::array({{{"tag", "Air"},
                                                                 {"settings", "ground_TestSnow"},
                                                                 {"skidmarksEnabled", true},
                                                                 {"tireParticlesEnabled", true},
                                                                 {"tireParticlesEnabledForAI", true},
                                                                 {"bodyParticlesEnabled", true},
                                                                 {"skidmarkSkidThreshold", 3}}})}});
    const auto air = track.GetRoadSettings(RoadTag::Air);
    EXPECT_EQ(air->tag, RoadTag::Air);
    EXPECT_FALSE(air->SettingsExists());
    EXPECT_FALSE(air->skidmarksEnabled);
    EXPECT_FALSE(air->tireParticlesEnabled);
    EXPECT_FALSE(air->tireParticlesEnabledForAI);
    EXPECT_FALSE(air->bodyParticlesEnabled);
    EXPECT_FLOAT_EQ(air->skidmarkSkidThreshold, 18.0f);
    // The cars' own handling.
    const Module::Cars::RoadSurface carsOwn;
    // A default-constructed surface serves as the yardstick, so these checks follow the cars'
    // defaults if those change.
    EXPECT_FLOAT_EQ(air->GetSideSlideEffect(), carsOwn.sideSlideEffect);
    EXPECT_FLOAT_EQ(air->GetHandbrakeSpinoutSlip(), carsOwn.handbrakeSpinoutSlip);
    EXPECT_FLOAT_EQ(air->GetAutoDriftStartLimit(), carsOwn.autoDriftStartLimit);
    // Air gives the same record again, unlike a missing tag, which gets a new one per call.
    EXPECT_EQ(air, track.GetRoadSettings(RoadTag::Air));
    // The rule must also hold for the surfaces that the cars read through TrackView.
    EXPECT_FALSE(TrackView::Current()->GetRoadSurface(RoadTag::Air)->skidmarksEnabled);
}

TEST_F(TrackSettingsTest, WetWeatherTakesTheScreenEffectsAndTheirDirtRangesTheSunKeepsTheRoadsOwn) {
    struct Case {
        const char* atmosphere;
        bool withScreenFX;
        bool effects;
    };
    // Effects need both wet weather and a screen effects asset. The first case lacks the weather
    // and the last lacks the asset, so both must leave the road's values alone.
    for (const Case& c : {Case{"Sunny", true, false}, Case{"Rainy", true, true}, Case{"Snowy", true, true},
                          Case{"Rainy", false, false}}) {
        // Both tags start with the same range of their own, so any change to it comes from the
        // screen effects.
        Json settings{{"atmosphere", c.atmosphere},
                      {"roadSettings", Json::array({{{"tag", "Road"}, {"screenDirtColorRange", {0.1, 0.3}}},
                                                    {{"tag", "Offroad"}, {"screenDirtColorRange", {0.1, 0.3}}}})}};
        if (c.withScreenFX) {
            settings["fXSettings"] = "screenfx_Test";
        }
        TrackSettings& track = Track(settings);
        SCOPED_TRACE(testing::Message() << c.atmosphere << ", screen effects " << c.withScreenFX);
        EXPECT_EQ(track.GetScreenDirtPrefab(), c.effects ? screenFX->screenDirtPrefab.Get() : nullptr);
        EXPECT_EQ(track.GetScreenDropPrefab(), c.effects ? screenFX->screenDropPrefab.Get() : nullptr);
        EXPECT_EQ(track.GetParticle3D(), c.effects ? screenFX->particle3DPrefab.Get() : nullptr);
        // The first entry of the tag; (0, 0) for a tag the screen effects lack.
        EXPECT_EQ(track.GetRoadSettings(RoadTag::Road)->screenDirtColorRange,
                  c.effects ? Vector2(0.2f, 0.4f) : Vector2(0.1f, 0.3f));
        // Wet weather replaces the range even for a tag without an entry: Offroad goes from (0.1,
        // 0.3) to (0, 0) instead of keeping its own.
        EXPECT_EQ(track.GetRoadSettings(RoadTag::Offroad)->screenDirtColorRange,
                  c.effects ? Vector2(0.0f, 0.0f) : Vector2(0.1f, 0.3f));
        // Removes this round's track at once, so the next case does not load while it is still in
        // place. The adopted assets stay for the next round.
        engine::DestroyNow(&track.GetSceneObject());
    }
}

TEST_F(TrackSettingsTest, TheScreenEffectsDirtRangeIsNoneWithoutEntries) {
    // An empty list must give the same (0, 0) as a list without the tag.
    ScreenFXSettings empty;
    EXPECT_EQ(empty.GetScreenDirtIntensityRange(RoadTag::Road), Vector2(0.0f, 0.0f));
}

TEST_F(TrackSettingsTest, TheWeatherDecidesTheShadowsAndWetness) {
    struct Case {
        Atmosphere atmosphere;
        bool hasTunnel;
        bool dynamicShadow;
        bool wet;
        bool dynamicShadowEnabled;
        bool roadShadowEnabled;
    };
    // Dynamic shadows need dry weather and their flag; road shadows need dry weather or a tunnel.
    // Rain with a tunnel and the flag set therefore gives no dynamic shadow but does give a road
    // shadow.
    const Case cases[] = {
        {Atmosphere::Sunny, false, true, false, true, true},  {Atmosphere::Sunny, false, false, false, false, true},
        {Atmosphere::Rainy, false, true, true, false, false}, {Atmosphere::Rainy, true, true, true, false, true},
        {Atmosphere::Snowy, false, true, true, false, false}, {Atmosphere::Snowy, true, false, true, false, true},
    };
    TrackSettings& track = Track(Json::object());
    for (const Case& c : cases) {
        // The fields change on a track already loaded, so the three answers have to come from the
        // current values and not from a result kept at load.
        track.atmosphere = c.atmosphere;
        track.hasTunnel = c.hasTunnel;
        track.dynamicShadow = c.dynamicShadow;
        EXPECT_EQ(track.IsWetAtmosphere(), c.wet);
        EXPECT_EQ(track.DynamicShadowEnabled(), c.dynamicShadowEnabled);
        EXPECT_EQ(track.RoadShadowEnabled(), c.roadShadowEnabled);
    }
}

TEST_F(TrackSettingsTest, UnsetValuesKeepTheirDefaults) {
    // The data holds nothing but the type that Track adds. A scene that leaves a value out gets
    // the number checked here, so changing a default changes such scenes too.
    TrackSettings& track = Track(Json::object());
    EXPECT_FALSE(track.hasTunnel);
    EXPECT_TRUE(track.dynamicShadow);
    EXPECT_EQ(track.atmosphere, Atmosphere::Sunny);
    EXPECT_FALSE(track.offroadCheckEnabled);
    EXPECT_FLOAT_EQ(track.offroadRecoverForce, 430000.0f);
    EXPECT_FLOAT_EQ(track.driftMultiplier, 0.0f);
    EXPECT_FLOAT_EQ(track.xpPercent, 1.0f);
    EXPECT_EQ(track.frameBufferColor, engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(track.bodyDirtColor, engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(track.braking, 0.32f);
    EXPECT_FLOAT_EQ(track.cautionAngle, 60.0f);
    EXPECT_FLOAT_EQ(track.positionOffset, 18.0f);
    EXPECT_FLOAT_EQ(track.positionSpeedFactor, 0.12f);
    EXPECT_FLOAT_EQ(track.rotationOffset, 20.0f);
    EXPECT_FLOAT_EQ(track.rotationSpeedFactor, 0.3f);
    EXPECT_TRUE(track.roadSettings.empty());
}

TEST_F(TrackSettingsTest, TheTextureFilteringSettingGivesTheMaterialsTheirLevelsAtOnceWhenItChanges) {
    engine::Material* props = MaterialWith("mat_TestProps", {"_MainTex"});
    engine::Material* terrain = MaterialWith("mat_TestTerrain", {"_MainTex"});
    engine::Material* alpha = MaterialWith("mat_TestAlpha", {"_MainTex", "_Alpha"});
    // No frame is run in this test, so the component has not started. The levels can only come
    // from its handler for the settings event, which must be in place from creation.
    Track({{"props", "mat_TestProps"}, {"terrain", "mat_TestTerrain"}, {"alpha", "mat_TestAlpha"}});
    struct Case {
        bool filtering;
        int props;
        int terrain;
        int alphaMain;
        int alpha;
    };
    // With filtering on, the main textures get 4 and the alpha mask 5. With it off they drop to 2,
    // and the terrain further, to 1.
    for (const Case& c : {Case{true, 4, 4, 4, 5}, Case{false, 2, 1, 2, 2}}) {
        // Both settings are written before the event is raised: it carries no value, so a handler
        // has to look them up.
        PlayerDB::Settings().gfx = c.filtering ? RenderingQuality::High : RenderingQuality::Normal;
        PlayerDB::Settings().textureFiltering = c.filtering;
        PlayerDB::OnTextureFilteringChanged.Invoke();
        EXPECT_EQ(props->GetTexture("_MainTex")->AnisoLevel(), c.props) << c.filtering;
        EXPECT_EQ(terrain->GetTexture("_MainTex")->AnisoLevel(), c.terrain) << c.filtering;
        EXPECT_EQ(alpha->GetTexture("_MainTex")->AnisoLevel(), c.alphaMain) << c.filtering;
        EXPECT_EQ(alpha->GetTexture("_Alpha")->AnisoLevel(), c.alpha) << c.filtering;
    }
}

TEST_F(TrackSettingsTest, TheFilteringLevelsApplyWhenTheSceneStartsAndSkipAbsentTextures) {
    // Set before the track is loaded and without raising the event, so the levels checked below
    // must come from the start.
    PlayerDB::Settings().gfx = RenderingQuality::High;
    PlayerDB::Settings().textureFiltering = true;
    // This material has no main texture, so the code that sets the levels has to cope with a null
    // one.
    engine::Material* alpha = MaterialWith("mat_TestAlphaOnly", {"_Alpha"});
    // The level before loading is remembered, so the check does not depend on what a new texture
    // starts with.
    const int unfiltered = alpha->GetTexture("_Alpha")->AnisoLevel();
    Track({{"alpha", "mat_TestAlphaOnly"}});
    EXPECT_EQ(alpha->GetTexture("_Alpha")->AnisoLevel(), unfiltered) << "not before the start";
    // The first frame starts the component, and that is when the levels are applied.
    RunFrames(1);
    EXPECT_EQ(alpha->GetTexture("_Alpha")->AnisoLevel(), 5);
    // The absent texture is skipped, not filled in with a new one.
    EXPECT_EQ(alpha->GetTexture("_MainTex"), nullptr);
}

TEST_F(TrackSettingsTest, TheSkidMarksReflectTheTracksCubemap) {
    engine::Material* skidMark = MaterialWith("mat_TestSkidMark", {});
    engine::Cubemap* cubemap = engine::Resources::Adopt("cube_Test", std::make_unique<engine::Cubemap>());
    Track({{"skidMark", "mat_TestSkidMark"}, {"cubemap", "cube_Test"}});
    // Checked without running a frame, so the cubemap must be assigned on creation, earlier than
    // the filtering levels.
    EXPECT_EQ(skidMark->GetTexture("_CubeMap"), cubemap);
}

TEST_F(TrackSettingsTest, AMissingGroundIsReportedAndTheSurfaceDrivesWithoutOne) {
    // The capture has to begin before Track, because the missing asset is looked up while the data
    // is being loaded.
    testing_support::LogCapture log;
    TrackSettings& track = Track({{"roadSettings", Json::array({{{"tag", "Road"}, {"settings", "ground_Nowhere"}}})}});
    EXPECT_TRUE(log.Contains("ground_Nowhere")) << "a mistyped name is seen";
    // The record itself survives without a ground, so the road keeps a surface that runs on its
    // own values.
    EXPECT_FALSE(track.GetRoadSettings(RoadTag::Road)->SettingsExists());
}

TEST_F(TrackSettingsTest, TheCarsSeeTheTrackFromItsCreationUntilItGoes) {
    // Both must start out empty, or the checks below could pass on a track left over from before.
    EXPECT_EQ(TrackSettings::Instance(), nullptr);
    EXPECT_EQ(TrackView::Current(), nullptr);
    TrackSettings& first = Track({{"atmosphere", "Snowy"},
                                  {"braking", 0.4},
                                  {"comZ", 0.05},
                                  {"roadSettings", Json::array({{{"tag", "Road"}, {"settings", "ground_TestSnow"}}})}});
    EXPECT_EQ(TrackSettings::Instance(), &first);
    const TrackView* view = TrackView::Current();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->atmosphere, Atmosphere::Snowy);
    EXPECT_FLOAT_EQ(view->braking, 0.4f);
    EXPECT_FLOAT_EQ(view->comZ, 0.05f);
    // Not in the data above, so the view has to show the default beside the values that were
    // loaded.
    EXPECT_FLOAT_EQ(view->offroadRecoverForce, 430000.0f);
    // Every tag as the track gives it, the ones it lacks as fresh default records.
    const auto road = view->GetRoadSurface(RoadTag::Road);
    EXPECT_EQ(road->ground, GroundType::Snow);
    // The view holds finished values, not the choice between sources: the ground's 0.31 is already
    // in place of the record's own 0.1.
    EXPECT_FLOAT_EQ(road->sideSlideEffect, 0.31f);
    EXPECT_FLOAT_EQ(road->autoDriftStartLimit, 70.0f);
    const auto offroad = view->GetRoadSurface(RoadTag::Offroad);
    EXPECT_EQ(offroad->ground, GroundType::Gravel);
    EXPECT_FLOAT_EQ(offroad->sideSlideEffect, 0.1f);
    EXPECT_TRUE(offroad->skidmarksEnabled);
    EXPECT_FLOAT_EQ(offroad->skidmarkSkidThreshold, 18.0f);

    // A second scene's track settings come before the first's go: the first leaves the second's in place.
    TrackSettings& second = Track(Json::object());
    // The second track has taken over by now, although the first still exists. Its view is
    // remembered to show that the first one's removal leaves it untouched.
    const TrackView* secondView = TrackView::Current();
    // A track may clear the shared pointers only while they still refer to it. Clearing them
    // regardless would leave the cars without a track just after a scene change.
    engine::DestroyNow(&first.GetSceneObject());
    EXPECT_EQ(TrackSettings::Instance(), &second);
    EXPECT_EQ(TrackView::Current(), secondView);
    // Now the current track itself goes, so both pointers must become null and not dangle.
    engine::DestroyNow(&second.GetSceneObject());
    EXPECT_EQ(TrackSettings::Instance(), nullptr);
    EXPECT_EQ(TrackView::Current(), nullptr);
}

} // namespace
