/*
 * Runs the same content checks on each race scene that the chapter files list for the tracks in
 * the table below. The table gives the props a place must show; the chapters give the scenes, and
 * one test instance is made per scene. The fixture loads the scene and also reads the track file
 * again, so tests can compare what was built with what the data asks for. Between them they cover
 * props and layers, assets on disk, sky and fog, clearance of the road and a load without missing
 * assets.
 */
#include "cars/controller/CarTest.h"
#include "cars/routes/WaypointJokerRoute.h"
#include "cars/routes/WaypointRoute.h"
#include "cars/track/RoadGeometry.h"
#include "cars/track/TrackData.h"
#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Content.h"
#include "engine/resources/Resources.h"
#include "foundation/utils/SearchUtil.h"
#include "race/track/TrackSettings.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using engine::Json;
using engine::SceneObject;
using engine::Vector3;
using Module::Cars::SceneryKind;
using Module::Cars::TerrainData;
using Module::Cars::TrackData;
using Module::Cars::WaypointRoute;

namespace {

// A race scene and its track file, with the props its place must show.
struct Variant {
    std::string scene;
    std::string track;
    std::vector<std::string> kinds;
};

// What each place stands among, by track.
const std::map<std::string, std::vector<std::string>> PlaceKinds = {
    {"MirrowdaleWoods", {"Conifer", "Birch", "Rock", "MarkerPost"}},
    {"VellmarRidge", {"Birch", "Conifer", "Fence", "Bale"}},
    {"FrostvanePass", {"ConiferFrost", "BareTree", "SnowBank"}},
    {"GlimmerfellIce", {"BareTree", "SnowBank", "TyreStack"}},
    {"TarnwickDocks", {"ContainerRed", "ContainerBlue", "Crane", "Shed", "Barrier"}},
    {"OstenRing", {"Barrier", "TyreStack", "Banner0", "Spectators"}},
    {"QuillbeckRallycross", {"Barrier", "TyreStack", "Building"}},
    {"DuskholmRallycross", {"Barrier", "TyreStack", "Building"}},
    {"SablecrestLoop", {"Birch", "Bale", "Barrier"}},
    {"TutorialTrack", {"Bale", "Barrier"}},
};

// Kinds expected on the Trees layer. A new tree kind must be added here, or the layer check will
// expect it to be off that layer.
const std::vector<std::string> TreeKinds = {"Conifer", "ConiferFrost", "Birch", "BareTree"};

// Every variant the chapter list names.
std::vector<Variant> Variants() {
    // Called by gtest while it registers the tests, before a fixture is set up, so it reads the
    // chapter files directly. A chapter that is absent or does not parse is recorded as a failure
    // and the other tracks still get their tests.
    std::vector<Variant> variants;
    for (const auto& [track, kinds] : PlaceKinds) {
        const auto text = engine::Content::ReadText(engine::Content::Root() / "chapters" / (track + ".json"));
        const auto chapter = text ? engine::ParseJson(*text) : std::nullopt;
        if (!chapter) {
            ADD_FAILURE() << "no chapter for " << track;
            continue;
        }
        // A chapter without a list of variants adds no tests.
        for (const Json& variant : chapter->value("variants", Json::array())) {
            variants.push_back({variant.value("scene", ""), track, kinds});
        }
    }
    return variants;
}

// The drawn height of the field at a point, on the triangles the game draws.
float GroundAt(const TerrainData& terrain, float x, float z) {
    // Position in cells, held inside the field. Stopping at 1.001 short of the count keeps i + 1
    // on the last column: with 65 columns gx ends at 63.999, so i is 63 and its neighbour 64.
    const float gx = std::clamp((x - terrain.origin.x) / terrain.cell, 0.0f, terrain.columns - 1.001f);
    // The origin is a two-part value whose y holds the world z.
    const float gz = std::clamp((z - terrain.origin.y) / terrain.cell, 0.0f, terrain.rows - 1.001f);
    const int i = static_cast<int>(gx);
    const int j = static_cast<int>(gz);
    const float fx = gx - i;
    const float fz = gz - j;
    const auto h = [&](int a, int b) { return terrain.HeightAt(i + a, j + b); };
    // A cell is split along the diagonal from corner (0, 0) to (1, 1), and this half uses corner
    // (1, 0). With heights 0, 2 and 4 at (0, 0), (1, 0) and (1, 1), the point fx = 0.5, fz = 0.25
    // lies at 0 + 2 * 0.5 + 2 * 0.25 = 1.5.
    if (fx >= fz) {
        return h(0, 0) + (h(1, 0) - h(0, 0)) * fx + (h(1, 1) - h(1, 0)) * fz;
    }
    // The other half, through corner (0, 1). On the diagonal both formulas give the same height,
    // so there is no step between them.
    return h(0, 0) + (h(1, 1) - h(0, 1)) * fx + (h(0, 1) - h(0, 0)) * fz;
}

// The scene name becomes part of the test's name, and gtest accepts only unique names of letters,
// digits and underscores there.
std::string PrintName(const testing::TestParamInfo<Variant>& info) {
    return info.param.scene;
}

class TrackSceneryTest : public cars_test::CarTest, public testing::WithParamInterface<Variant> {
protected:
    void SetUp() override {
        CarTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadScene(GetParam().scene));
        route = OstrelLib::Utils::SearchUtil::FindWithTag<WaypointRoute>(WaypointRoute::Tag);
        ASSERT_NE(route, nullptr);
        // The scene alone does not give the tests the parsed data, so the file is read a second
        // time. Terrain is required here because later tests use it without asking.
        auto file = TrackData::Load(GetParam().track);
        ASSERT_TRUE(file);
        data = std::move(*file);
        ASSERT_TRUE(data.terrain);
    }

    // Points into the fixture's own data, so it holds only while that list is unchanged; null when
    // the track has no such kind.
    const SceneryKind* Kind(const std::string& name) const {
        const auto found = std::find_if(data.scenery.begin(), data.scenery.end(),
                                        [&](const SceneryKind& kind) { return kind.name == name; });
        return found == data.scenery.end() ? nullptr : &*found;
    }

    // The objects built for the props of one kind: their merged meshes.
    static std::vector<SceneObject*> Drawn(const std::string& kind) {
        std::vector<SceneObject*> drawn;
        // Without a scenery object the list is empty, which the caller reports as a failure for
        // the kind.
        SceneObject* scenery = SceneObject::Find("Scenery");
        if (!scenery) {
            return drawn;
        }
        for (engine::Transform* child : scenery->GetTransform().Children()) {
            SceneObject& object = child->GetSceneObject();
            // Searching backwards from position 0 makes this a test for a prefix. The underscore
            // keeps Conifer from also matching ConiferFrost_ objects.
            if (object.Name().rfind(kind + "_", 0) == 0 && object.GetComponent<engine::MeshRenderer>()) {
                drawn.push_back(&object);
            }
        }
        return drawn;
    }

    WaypointRoute* route = nullptr;
    TrackData data;
};

TEST_P(TrackSceneryTest, StandsAmongThePropsOfItsPlaceWithTreesOnTheTreesLayer) {
    const int trees = engine::LayerMask::NameToLayer("Trees");
    ASSERT_EQ(trees, 26);
    for (const std::string& name : GetParam().kinds) {
        const SceneryKind* kind = Kind(name);
        ASSERT_NE(kind, nullptr) << name;
        EXPECT_GE(kind->items.size(), 2u) << name;
        const std::vector<SceneObject*> drawn = Drawn(name);
        EXPECT_FALSE(drawn.empty()) << name;
        const bool tree = std::find(TreeKinds.begin(), TreeKinds.end(), name) != TreeKinds.end();
        for (const SceneObject* object : drawn) {
            // Compares two truths, so it fails both for a tree off the layer and for another prop
            // on it.
            EXPECT_EQ(object->Layer() == trees, tree) << object->Name();
        }
    }
}

TEST_P(TrackSceneryTest, EveryMaterialMeshAndTextureItNamesResolves) {
    // Names are gathered from the track file and the scene's settings first, then loaded in one
    // loop at the end. Meshes are looked up on the way.
    std::vector<std::string> materials = {data.line.material, data.line.vergeMaterial, data.terrain->material};
    for (const auto& section : data.line.sections) {
        materials.push_back(section.material);
    }
    if (data.joker) {
        materials.push_back(data.joker->material);
    }
    if (data.terrain->water) {
        materials.push_back(data.terrain->water->material);
    }
    for (const SceneryKind& kind : data.scenery) {
        for (const SceneryKind::Piece& part : kind.parts) {
            materials.push_back(part.material);
            EXPECT_TRUE(engine::Content::FindAsset(part.mesh)) << kind.name << ": " << part.mesh;
        }
    }
    const Module::Core::TrackSettings* settings = Module::Core::TrackSettings::Instance();
    ASSERT_NE(settings, nullptr);
    for (const engine::Material* named : {settings->terrain.Get(), settings->props.Get(), settings->alpha.Get()}) {
        ASSERT_NE(named, nullptr);
        materials.push_back(named->Name());
    }
    for (const std::string& name : materials) {
        ASSERT_FALSE(name.empty());
        const engine::Material* material = engine::Resources::Load<engine::Material>(name);
        ASSERT_NE(material, nullptr) << name;
        for (const auto& [slot, texture] : material->TextureSlots()) {
            // A slot that is empty or holds another type of texture gives null here and fails,
            // since the file check needs an image path.
            const auto* image = dynamic_cast<const engine::Texture2D*>(texture);
            ASSERT_NE(image, nullptr) << name;
            EXPECT_TRUE(std::filesystem::exists(engine::Content::Root() / image->ImagePath())) << image->ImagePath();
        }
    }
}

TEST_P(TrackSceneryTest, SkySunAndFogFollowTheWeather) {
    const auto light = engine::RenderEnvironment::Current();
    ASSERT_TRUE(light);
    ASSERT_NE(light->sky, nullptr);
    EXPECT_TRUE(light->fog);
    // The light's direction points downwards, so the sun stands above the horizon.
    EXPECT_LT(light->sunDirection.y, -0.3f);
    const bool wet = Module::Core::TrackSettings::Instance()->IsWetAtmosphere();
    // Rain and snow close the view in: the fog ends within half a kilometre.
    EXPECT_EQ(light->fogEnd < 500.0f, wet);
}

TEST_P(TrackSceneryTest, NoPropStandsOnTheRoadAndTheGroundKeepsBelowIt) {
    const std::vector<Vector3> road = Module::Cars::RoadGeometry::Sample(*route, 2.0f);
    const float half = data.line.width / 2.0f;
    for (const SceneryKind& kind : data.scenery) {
        for (const SceneryKind::Item& item : kind.items) {
            float nearest = INFINITY;
            for (const Vector3& point : road) {
                // Measured from the prop's position, seen from above; how far its mesh spreads is
                // not part of it.
                nearest = std::min(nearest, std::hypot(point.x - item.position.x, point.z - item.position.z));
            }
            EXPECT_GT(nearest, half) << kind.name << " at " << item.position.x << ", " << item.position.z;
        }
    }
    // Across the road at each sample: both edges and the centre lie above the ground.
    for (std::size_t k = 0; k + 1 < road.size(); ++k) {
        const Vector3 right = Module::Cars::RoadGeometry::RightOf(road[k + 1] - road[k]);
        for (float across : {-half, 0.0f, half}) {
            const Vector3 point = road[k] + right * across;
            // The ground is taken at the point across the road but compared with the height at its
            // centre, as the road is level from edge to edge.
            EXPECT_LT(GroundAt(*data.terrain, point.x, point.z), road[k].y) << "at " << point.x << ", " << point.z;
        }
    }
}

TEST_P(TrackSceneryTest, LoadsWithoutAMissingAsset) {
    // The fixture has already loaded the scene before this capture existed, so it is loaded again
    // to collect the messages.
    testing_support::LogCapture log;
    ASSERT_TRUE(engine::SceneManager::LoadScene(GetParam().scene));
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find("missing"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find("unknown layer"), std::string::npos) << entry.message;
    }
}

// A new track joins these tests through the table of places, and its scenes follow from its
// chapter file.
INSTANTIATE_TEST_SUITE_P(Content, TrackSceneryTest, testing::ValuesIn(Variants()), PrintName);

} // namespace
