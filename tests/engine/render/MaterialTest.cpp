/*
 * Checks how materials store values under property names and under the integer ids that stand for
 * those names. The tests write through one form and read through the other, so both must reach the
 * same entry. They also pin down what a read gives for a property that was not set, that a copied
 * material is independent, and which JSON values a load accepts.
 */
#include "engine/render/Material.h"
#include "engine/core/Json.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Material;

TEST(MaterialPropertyIds, AreStableAndDistinct) {
    const int color = Material::PropertyId("_Color");
    const int alpha = Material::PropertyId("_Alpha");
    EXPECT_NE(color, alpha);
    EXPECT_EQ(Material::PropertyId("_Color"), color);
    EXPECT_EQ(Material::PropertyName(color), "_Color");
    // An id that stands for no property gives an empty name.
    EXPECT_EQ(Material::PropertyName(-1), "");
    // An engine restart keeps them, so cached ids stay good.
    engine::Engine::Boot();
    engine::Engine::Shutdown();
    EXPECT_EQ(Material::PropertyId("_Color"), color);
}

TEST(MaterialTest, KeepsValuesByPropertyWithDefaultsForTheRest) {
    Material paint;
    EXPECT_FALSE(paint.HasProperty("_Color"));
    EXPECT_EQ(paint.GetColor("_Color"), Color::Black());
    EXPECT_EQ(paint.GetFloat("_Alpha"), 0.0f);
    EXPECT_EQ(paint.GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(paint.GetMatrix("_Reflection"), engine::Matrix4x4::Identity());

    paint.SetColor("_Color", Color::Red());
    paint.SetFloat(Material::PropertyId("_Alpha"), 0.5f);
    auto texture = std::make_unique<engine::Texture>();
    // The material gets a bare pointer and the test keeps ownership, so the reset below destroys
    // the texture while the material still refers to it.
    paint.SetTexture("_CubeMap", texture.get());
    paint.SetMatrix("_Reflection", engine::Matrix4x4::Scale({2, 2, 2}));
    EXPECT_TRUE(paint.HasProperty(Material::PropertyId("_Color")));
    EXPECT_TRUE(paint.HasProperty("_CubeMap"));
    EXPECT_EQ(paint.GetColor(Material::PropertyId("_Color")), Color::Red());
    EXPECT_EQ(paint.GetFloat("_Alpha"), 0.5f);
    EXPECT_EQ(paint.GetTexture("_CubeMap"), texture.get());
    EXPECT_EQ(paint.GetMatrix("_Reflection")(1, 1), 2.0f);
    texture.reset();
    EXPECT_EQ(paint.GetTexture("_CubeMap"), nullptr); // a released texture reads as none
}

TEST(MaterialTest, APrivateCopyChangesAlone) {
    Material shared;
    shared.SetName("Body");
    shared.SetColor("_Color", Color::White());
    // The copy takes over the name and values as they are now; later writes to either one stay
    // there.
    Material own(shared);
    own.SetColor("_Color", Color::Blue());
    EXPECT_EQ(shared.GetColor("_Color"), Color::White());
    EXPECT_EQ(own.GetColor("_Color"), Color::Blue());
    EXPECT_EQ(own.Name(), "Body");
}

TEST(MaterialTest, LoadsFloatsAndColoursFromData) {
    Material glass;
    ASSERT_TRUE(glass.Deserialize(*engine::ParseJson(
        R"({"floats": {"_Alpha": 0.25, "_Bad": "x"}, "colors": {"_Color": [1, 0.5, 0], "_Tint": [0, 0, 0, 0.5]}})")));
    EXPECT_EQ(glass.GetFloat("_Alpha"), 0.25f);
    // A string where a number belongs is skipped without creating the property, and the load as a
    // whole still succeeds.
    EXPECT_FALSE(glass.HasProperty("_Bad"));
    // Three numbers are enough for a colour, and the alpha then becomes 1.
    EXPECT_EQ(glass.GetColor("_Color"), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(glass.GetColor("_Tint").a, 0.5f);
    // The top level has to be an object; an array makes the load return false.
    EXPECT_FALSE(glass.Deserialize(*engine::ParseJson("[1]")));
}

} // namespace
