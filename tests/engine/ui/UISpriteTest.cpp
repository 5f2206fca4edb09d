/*
 * Checks how sprites turn an atlas rectangle into vertices, UVs and colours for the simple,
 * sliced, tiled and filled types, and how the results are batched. Most tests add a sprite under
 * the fixture's panel, change it and ask for its geometry directly, without running a frame; those
 * about the draw list run one first. Geometry is centred on the widget, and each quad is four
 * vertices starting at the bottom left and going up first. The last tests cover loading a sprite
 * from template data and what a widget's hold on its asset means when assets are unloaded.
 */
#include "UIScreenFixture.h"

#include "engine/core/Json.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Image.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISpriteCollection.h"
#include "support/LogCapture.h"

#include <functional>

using namespace engine;

namespace {

class UISpriteTest : public UIScreenFixture {
protected:
    void SetUp() override {
        UIScreenFixture::SetUp();
        atlas = Resources::Load<UIAtlas>("StarterAtlas");
        ASSERT_NE(atlas, nullptr);
    }

    // The sprite name also names the object. The size is set last and explicitly, so the expected
    // coordinates follow from the width and height passed here and not from the atlas rectangle.
    UISprite& AddSprite(const char* spriteName, UISprite::Type type, int width, int height) {
        UISprite& sprite = AddChild(panel->GetSceneObject(), spriteName).AddComponent<UISprite>();
        sprite.SetAtlas(atlas);
        sprite.SetSpriteName(spriteName);
        sprite.SetType(type);
        sprite.SetDimensions(width, height);
        return sprite;
    }

    const UIAtlas* atlas = nullptr;
};

TEST_F(UISpriteTest, TheStarterAtlasIsDrawnFromItsSvg) {
    const Image* image = &atlas->SourceImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 256);
    EXPECT_EQ(image->Height(), 128);
    EXPECT_EQ(image->PixelAt(4, 4), 0xffffffffu) << "the White block";
    // The low byte of a pixel is its alpha. (192, 32) is the centre of the Circle's rectangle,
    // which spans 160 to 224 across and 0 to 64 down.
    EXPECT_EQ(image->PixelAt(192, 32) & 0xff, 0xffu) << "the middle of the Circle is opaque";
    EXPECT_EQ(image->PixelAt(120, 32) & 0xff, 0u) << "the Frame's centre is clear";
    for (const char* name : {"White", "Button", "Frame", "Circle", "Arrow", "Bar", "Thumb", "Check"}) {
        EXPECT_NE(atlas->GetSprite(name), nullptr) << name;
    }
}

TEST_F(UISpriteTest, AnAtlasDropsSpritesOutsideItsImage) {
    // "Outside" starts at 20 and is 16 wide, so it would end at 36 in an image of 32. Overlapping
    // the image in part is not enough: the sprite is dropped whole, not trimmed.
    auto made = UIAtlas::FromImage(std::make_unique<Image>(32, 32, "Tiny"),
                                   {{"Inside", 0, 0, 16, 16}, {"Outside", 20, 20, 16, 16}, {"", 0, 0, 4, 4}});
    EXPECT_EQ(made->GetListOfSprites(), (std::vector<std::string>{"Inside"}));
}

TEST_F(UISpriteTest, SimpleSpriteSamplesItsAtlasRectangle) {
    UISprite& sprite = AddSprite("Circle", UISprite::Type::Simple, 10, 10);
    // The sprite starts at 10 x 10, so a width of 64 can only come from taking over the atlas
    // rectangle's size.
    sprite.MakePixelPerfect();
    EXPECT_EQ(sprite.Width(), 64);
    const UIGeometry& geometry = sprite.Geometry();
    ASSERT_EQ(geometry.verts.size(), 4u);
    // Atlas rectangles count rows down from the top of the image, while v runs up from the bottom,
    // so v is flipped. The Circle's rows 0 to 64 of 128 become v 0.5 at vertex 0, the bottom left,
    // and 1 at vertex 2, the top right.
    EXPECT_FLOAT_EQ(geometry.uvs[0].x, 160.0f / 256.0f);
    EXPECT_FLOAT_EQ(geometry.uvs[0].y, 1.0f - 64.0f / 128.0f);
    EXPECT_FLOAT_EQ(geometry.uvs[2].x, 224.0f / 256.0f);
    EXPECT_FLOAT_EQ(geometry.uvs[2].y, 1.0f);
}

TEST_F(UISpriteTest, SlicedSpriteKeepsItsBordersAndEmitsColumnsOfRows) {
    UISprite& sprite = AddSprite("Button", UISprite::Type::Sliced, 200, 80);
    const UIGeometry& geometry = sprite.Geometry();
    // Three columns by three rows make nine quads of four vertices. The widget spans -100 to 100
    // by -40 to 40, and the 18-unit borders keep their size while the middle stretches.
    ASSERT_EQ(geometry.verts.size(), 36u);
    // First quad: column 0, row 0, corners (0,0) (0,1) (1,1) (1,0).
    EXPECT_FLOAT_EQ(geometry.verts[0].x, -100.0f);
    EXPECT_FLOAT_EQ(geometry.verts[0].y, -40.0f);
    EXPECT_FLOAT_EQ(geometry.verts[2].x, -100.0f + 18.0f);
    EXPECT_FLOAT_EQ(geometry.verts[2].y, -40.0f + 18.0f);
    // Second quad is column 0, row 1.
    EXPECT_FLOAT_EQ(geometry.verts[4].y, -40.0f + 18.0f);
    // Vertex 6 is the top right corner of the middle row, which therefore runs from -22 to 22.
    EXPECT_FLOAT_EQ(geometry.verts[6].y, 40.0f - 18.0f);

    // centerType is a plain field, so the sprite has to be told of the change before it builds its
    // geometry again. Without the centre, eight quads remain, or 32 vertices.
    sprite.centerType = UISprite::AdvancedType::Invisible;
    sprite.MarkAsChanged();
    EXPECT_EQ(sprite.Geometry().verts.size(), 32u) << "no centre";
    // The two side borders of 18 set the smallest width.
    EXPECT_EQ(sprite.MinWidth(), 36);
}

TEST_F(UISpriteTest, TiledSpriteRepeatsAndCutsTheLastTile) {
    UISprite& sprite = AddSprite("Circle", UISprite::Type::Tiled, 160, 64);
    const UIGeometry& geometry = sprite.Geometry();
    // The 64-unit tile fits 160 units two and a half times and the height exactly once, so there
    // are three quads. Vertex 10 is the last quad's top right corner: it ends at the widget's
    // edge, 80, and its UV stops 32 pixels into the tile, so the tile is cut and not squeezed.
    ASSERT_EQ(geometry.verts.size(), 12u) << "two whole tiles and a half";
    EXPECT_FLOAT_EQ(geometry.verts[10].x, 80.0f);
    EXPECT_FLOAT_EQ(geometry.uvs[10].x, (160.0f + 32.0f) / 256.0f);
}

struct FillCase {
    UISprite::FillDirection direction;
    float amount;
    bool invert;
    // The vertex count stands for the number of quads the fill leaves, at four a quad; zero means
    // that nothing is drawn.
    size_t vertices;
};

class UISpriteFill : public UISpriteTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UISpriteFill, ShowsTheFilledPart) {
    const FillCase& c = GetParam();
    UISprite& sprite = AddSprite("Circle", UISprite::Type::Filled, 100, 100);
    sprite.SetFillDirection(c.direction);
    sprite.SetFillAmount(c.amount);
    sprite.SetInvert(c.invert);
    EXPECT_EQ(sprite.Geometry().verts.size(), c.vertices);
}

// A full circle is built from four quarters, so 0.5 shows two quads and 1.0 shows four, inverted
// or not. A half circle is built from two parts, so 0.25 reaches only into the first, and a
// quarter circle is one quad even when full. A horizontal fill is one quad, or none at zero.
INSTANTIATE_TEST_SUITE_P(Cases, UISpriteFill,
                         ::testing::Values(FillCase{UISprite::FillDirection::Horizontal, 0.5f, false, 4},
                                           FillCase{UISprite::FillDirection::Horizontal, 0.0f, false, 0},
                                           FillCase{UISprite::FillDirection::Radial360, 0.5f, false, 8},
                                           FillCase{UISprite::FillDirection::Radial360, 1.0f, true, 16},
                                           FillCase{UISprite::FillDirection::Radial180, 0.25f, false, 4},
                                           FillCase{UISprite::FillDirection::Radial90, 1.0f, false, 4}));

TEST_F(UISpriteTest, HorizontalFillShrinksFromTheRightOrTheLeft) {
    UISprite& sprite = AddSprite("Circle", UISprite::Type::Filled, 100, 100);
    sprite.SetFillDirection(UISprite::FillDirection::Horizontal);
    sprite.SetFillAmount(0.25f);
    // The sprite spans -50 to 50. A quarter of it is 25 units, so the right edge comes in to -25;
    // inverted, the part shown sits at the other side and its left edge is at 25.
    EXPECT_FLOAT_EQ(sprite.Geometry().verts[2].x, -25.0f);
    // Unlike the plain fields, this setter needs no MarkAsChanged before the next Geometry call.
    sprite.SetInvert(true);
    EXPECT_FLOAT_EQ(sprite.Geometry().verts[0].x, 25.0f);
}

TEST_F(UISpriteTest, RadialFillSweepsFromTheTopClockwise) {
    UISprite& sprite = AddSprite("Circle", UISprite::Type::Filled, 100, 100);
    sprite.SetFillAmount(0.125f); // half of the first quarter: up to the top-right corner
    // No direction is set, so this also relies on a filled sprite sweeping the full circle by
    // default. The quad starts on the vertical centre line, and its second and third corners are
    // the middle of the top edge and the top right corner, 45 degrees on.
    const UIGeometry& geometry = sprite.Geometry();
    ASSERT_EQ(geometry.verts.size(), 4u);
    EXPECT_FLOAT_EQ(geometry.verts[0].x, 0.0f);
    EXPECT_FLOAT_EQ(geometry.verts[1].y, 50.0f);
    EXPECT_NEAR(geometry.verts[2].x, 50.0f, 1e-3f);
    EXPECT_NEAR(geometry.verts[2].y, 50.0f, 1e-3f);
}

TEST_F(UISpriteTest, GradientColoursTheRows) {
    UISprite& sprite = AddSprite("Button", UISprite::Type::Simple, 100, 100);
    sprite.applyGradient = true;
    sprite.gradientTop = Color::Red();
    sprite.gradientBottom = Color::Blue();
    sprite.MarkAsChanged();
    const UIGeometry& geometry = sprite.Geometry();
    // Vertex 0 is the bottom left and vertex 1 the top left, so the two colours show that the
    // gradient runs up the quad.
    EXPECT_EQ(geometry.cols[0], Color::Blue());
    EXPECT_EQ(geometry.cols[1], Color::Red());
}

TEST_F(UISpriteTest, AFillHookCanRecolourTheGeometry) {
    UISprite& sprite = AddSprite("White", UISprite::Type::Simple, 10, 10);
    sprite.onPostFill = [](UIWidget&, UIGeometry& geometry) {
        for (Color& colour : geometry.cols) {
            colour = Color::Green();
        }
    };
    sprite.MarkAsChanged();
    // The draw list is built by a frame, so the hook's colours reach the batch only after one has
    // run.
    RunFrames(1);
    ASSERT_EQ(root->DrawList().batches.size(), 1u);
    EXPECT_EQ(root->DrawList().batches[0].texture, atlas->Texture());
    EXPECT_EQ(root->DrawList().batches[0].vertices[0].color, Color32(0, 255, 0, 255));
}

TEST_F(UISpriteTest, AnUnknownSpriteNameDrawsNothing) {
    UISprite& sprite = AddSprite("NoSuchSprite", UISprite::Type::Sliced, 100, 100);
    EXPECT_TRUE(sprite.Geometry().verts.empty());
}

TEST_F(UISpriteTest, BatchesBreakWhereTheTextureChanges) {
    // In depth order the textures are atlas, none, atlas, atlas. The plain quad splits the first
    // sprite from the later two although they share a texture, and those two, being neighbours,
    // merge into one batch of two quads.
    AddSprite("White", UISprite::Type::Simple, 10, 10).SetDepth(0);
    AddQuad(panel->GetSceneObject(), "Plain", {}, 10, 10, 1);
    AddSprite("Button", UISprite::Type::Simple, 10, 10).SetDepth(2);
    AddSprite("Circle", UISprite::Type::Simple, 10, 10).SetDepth(3);
    RunFrames(1);
    const UIDrawList& list = root->DrawList();
    ASSERT_EQ(list.batches.size(), 3u);
    EXPECT_EQ(list.batches[0].texture, atlas->Texture());
    EXPECT_EQ(list.batches[1].texture, nullptr);
    EXPECT_EQ(Quads(list.batches[2]), 2);
}

} // namespace

namespace {

TEST_F(UISpriteTest, TemplateDataNamesTheAtlasSpriteAndHowItIsDrawn) {
    UISprite& sprite = AddChild(panel->GetSceneObject(), "FromData").AddComponent<UISprite>();
    // The type is given by name and the fill direction by number, where 2 means Radial90. Both the
    // fill settings and the size are read even though a sliced sprite does not need the fill.
    sprite.Deserialize(Json::object({{"atlas", "StarterAtlas"},
                                     {"spriteName", "Frame"},
                                     {"spriteType", "Sliced"},
                                     {"fillDirection", 2},
                                     {"fillAmount", 0.25},
                                     {"width", 80},
                                     {"height", 40}}));
    EXPECT_EQ(sprite.Atlas(), atlas);
    ASSERT_NE(sprite.GetAtlasSprite(), nullptr);
    EXPECT_EQ(sprite.GetType(), UISprite::Type::Sliced);
    EXPECT_EQ(sprite.GetFillDirection(), UISprite::FillDirection::Radial90);
    EXPECT_FLOAT_EQ(sprite.FillAmount(), 0.25f);
    EXPECT_EQ(sprite.Width(), 80);

    // The capture has to exist before the failing data is read, because the message is checked
    // afterwards.
    testing_support::LogCapture log;
    UISprite& missing = AddChild(panel->GetSceneObject(), "Missing").AddComponent<UISprite>();
    missing.Deserialize(Json::object({{"atlas", "NoSuchAtlas"}, {"spriteName", "Frame"}, {"spriteType", "Wobbly"}}));
    EXPECT_EQ(missing.GetAtlasSprite(), nullptr);
    EXPECT_EQ(missing.GetType(), UISprite::Type::Simple) << "an unknown type keeps the default";
    EXPECT_TRUE(log.Contains("no atlas \"NoSuchAtlas\""));
}

// Each widget kind that draws an asset: a widget made on the object holding a fresh asset adopted as "Held", and
// the asset the widget holds now.
struct AssetHolder {
    const char* kind;
    // Returns the asset's address for comparison; the caller gets no hold on the asset from it.
    std::function<const Asset*(SceneObject& object)> hold;
    std::function<const Asset*(const SceneObject& object)> held;
    // The asset is adopted from memory under its name, so loading that name finds it only while it
    // is still loaded.
    std::function<const Asset*()> loadByName;
};

// The rows share the name "Held", so a test has to get rid of one row's asset before it goes on to
// the next.
std::vector<AssetHolder> AssetHolders() {
    auto atlas = [] {
        return Resources::Adopt("Held",
                                UIAtlas::FromImage(std::make_unique<Image>(8, 8, "Held"), {{"All", 0, 0, 8, 8}}));
    };
    auto loadAtlas = [] { return Resources::Load<UIAtlas>("Held"); };
    return {
        {"sprite",
         [atlas](SceneObject& object) {
             const UIAtlas* made = atlas();
             object.AddComponent<UISprite>().SetAtlas(made);
             return made;
         },
         [](const SceneObject& object) { return object.GetComponent<UISprite>()->Atlas(); }, loadAtlas},
        {"sprite collection",
         [atlas](SceneObject& object) {
             const UIAtlas* made = atlas();
             object.AddComponent<UISpriteCollection>().SetAtlas(made);
             return made;
         },
         [](const SceneObject& object) { return object.GetComponent<UISpriteCollection>()->Atlas(); }, loadAtlas},
        {"texture",
         [](SceneObject& object) {
             const Texture2D* made = Resources::Adopt("Held", std::make_unique<Texture2D>(8, 8));
             object.AddComponent<UITexture>().SetTexture(made);
             return made;
         },
         [](const SceneObject& object) { return object.GetComponent<UITexture>()->MainTexture(); },
         [] { return Resources::Load<Texture2D>("Held"); }},
    };
}

class UIAssetHoldTest : public UIScreenFixture {};

TEST_F(UIAssetHoldTest, AWidgetKeepsItsAssetThroughAnUnloadOfUnusedAssets) {
    for (const AssetHolder& row : AssetHolders()) {
        SceneObject& object = AddChild(panel->GetSceneObject(), row.kind);
        const Asset* asset = row.hold(object);
        // Nothing but the widget holds the asset now: the test has a bare pointer, which must not
        // count as a use.
        Resources::UnloadUnusedAssets();
        EXPECT_EQ(row.loadByName(), asset) << row.kind << ": still loaded, not freed under the widget";
        EXPECT_EQ(row.held(object), asset) << row.kind;

        // A frame runs between destroying the object and the second unload, so that the widget and
        // its hold are gone when unused assets are looked for.
        Destroy(&object);
        RunFrames(1);
        Resources::UnloadUnusedAssets();
        testing_support::LogCapture log;
        EXPECT_EQ(row.loadByName(), nullptr) << row.kind << ": unused once its widget is gone";
    }
}

TEST_F(UIAssetHoldTest, AWidgetWhoseAssetIsUnloadedDrawsWithoutIt) {
    for (const AssetHolder& row : AssetHolders()) {
        SceneObject& object = AddChild(panel->GetSceneObject(), row.kind);
        Asset* asset = const_cast<Asset*>(row.hold(object));
        // This unload is explicit, so the widget's hold does not prevent it. From here on the
        // asset pointer is not used again; the widget must have let go of it and answer null.
        Resources::UnloadAsset(asset);
        EXPECT_EQ(row.held(object), nullptr) << row.kind;
        EXPECT_EQ(object.GetComponent<UIWidget>()->MainTexture(), nullptr) << row.kind;
        Destroy(&object);
        RunFrames(1);
    }
}

} // namespace
