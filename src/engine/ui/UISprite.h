#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/ui/UISpriteData.h"
#include "engine/ui/UIWidget.h"

#include <string>

namespace engine {

class UIAtlas;

// A widget drawing one sprite of an atlas: stretched (Simple), with unstretched borders (Sliced), repeated (Tiled),
// partly filled (Filled) or with a chosen treatment of each border and the centre (Advanced).
class UISprite : public UIWidget {
public:
    // The numbers are the ones templates store.
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3, Advanced = 4 };
    enum class FillDirection { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // How an Advanced sprite draws a border or its centre; Sliced also uses it for its centre.
    enum class AdvancedType { Invisible = 0, Sliced = 1, Tiled = 2 };

    const UIAtlas* Atlas() const { return atlas.Get(); }
    void SetAtlas(const UIAtlas* value);
    const std::string& SpriteName() const { return spriteName; }
    void SetSpriteName(std::string value);
    // The sprite drawn, or null when the atlas has none of that name.
    const UISpriteData* GetAtlasSprite() const;

    Type GetType() const { return type; }
    void SetType(Type value);

    FillDirection GetFillDirection() const { return fillDirection; }
    void SetFillDirection(FillDirection value);
    // 0..1 of the sprite shown by a Filled sprite.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    // Fills from the other side (or the other way round).
    bool Invert() const { return invert; }
    void SetInvert(bool value);

    AdvancedType centerType = AdvancedType::Sliced;
    AdvancedType leftType = AdvancedType::Sliced;
    AdvancedType rightType = AdvancedType::Sliced;
    AdvancedType bottomType = AdvancedType::Sliced;
    AdvancedType topType = AdvancedType::Sliced;

    // A vertical two-colour gradient over Simple and Sliced sprites, multiplied with the colour.
    bool applyGradient = false;
    Color gradientTop = Color::White();
    Color gradientBottom{0.7f, 0.7f, 0.7f, 1.0f};

    // Border widths in UI units (left, bottom, right, top): the sprite's borders times the atlas' pixel size.
    Vector4 Border() const;
    float PixelSize() const;

    // Template data: the widget's fields, "atlas" (an atlas resource), "spriteName", "spriteType" ("Simple",
    // "Sliced", "Tiled", "Filled", "Advanced"), "fillDirection", "fillAmount" and "invert".
    void Deserialize(const Json& data) override;

    const Texture* MainTexture() const override;
    int MinWidth() const override;
    int MinHeight() const override;
    // The sprite's own size for Simple and Filled sprites; whole units and even sizes otherwise.
    void MakePixelPerfect() override;

protected:
    void OnFill(UIGeometry& geometry) override;

private:
    // The sprite's outer and inner (border-less) rectangles in texture coordinates.
    Rect OuterUV() const;
    Rect InnerUV() const;
    Rect SpriteUV(bool insideBorders) const;
    void SimpleFill(UIGeometry& geometry) const;
    void SlicedFill(UIGeometry& geometry) const;
    void TiledFill(UIGeometry& geometry) const;
    void FilledFill(UIGeometry& geometry) const;
    void AdvancedFill(UIGeometry& geometry) const;
    Color VertexColor(float y) const;

    // Held by reference, so unloading unused assets keeps it and a destroyed one draws nothing.
    Ref<const UIAtlas> atlas;
    std::string spriteName;
    Type type = Type::Simple;
    FillDirection fillDirection = FillDirection::Radial360;
    float fillAmount = 1.0f;
    bool invert = false;
};

} // namespace engine
