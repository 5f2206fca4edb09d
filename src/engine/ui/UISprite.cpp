/*
 * Builds the vertices, texture coordinates and colours of one atlas sprite in five styles. OnFill
 * picks the style by type; each style takes the widget's drawing rectangle, the sprite's rectangle
 * in texture coordinates and, where needed, its borders, and appends quads to the geometry. The
 * helpers work on plain edges, so the same tiling, mapping and grid code serves several styles.
 * Sizes in atlas pixels become UI units through PixelSize, while texture coordinates come from the
 * unscaled pixels.
 */
#include "engine/ui/UISprite.h"

#include "engine/core/JsonEnum.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/math/MathFunctions.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Rectangles as edges: left, bottom, right, top.
struct Edges {
    float left;
    float bottom;
    float right;
    float top;
};

Edges UVEdges(const Rect& uv) {
    return {uv.x, uv.y, uv.x + uv.width, uv.y + uv.height};
}

// Where a point of the drawn rectangle samples the texture, by linear mapping.
Vector2 MapUV(Vector2 point, const Edges& area, const Edges& uv) {
    // A rectangle with no width or height would divide by zero here; it samples the left or bottom
    // edge instead.
    const float s = area.right != area.left ? (point.x - area.left) / (area.right - area.left) : 0.0f;
    const float t = area.top != area.bottom ? (point.y - area.bottom) / (area.top - area.bottom) : 0.0f;
    return {uv.left + (uv.right - uv.left) * s, uv.bottom + (uv.top - uv.bottom) * t};
}

// Tiles of the given size from the bottom-left, the last row and column cut (texture coordinates cut with them).
template <typename AddQuad>
void Tile(const Edges& area, const Edges& uv, float tileWidth, float tileHeight, AddQuad&& add) {
    // A step of zero or less would keep the loops below from ever reaching the far edge.
    if (tileWidth <= 0.0f || tileHeight <= 0.0f) {
        return;
    }
    // A tiny tile on a huge widget would make millions of quads: at most this many a side.
    constexpr float MostTiles = 256.0f;
    // Raising the tile size keeps the whole area covered: a 1 unit tile on a 1024 unit wide area
    // becomes 4 units wide, giving 256 columns, each showing the full tile texture stretched.
    tileWidth = std::max(tileWidth, (area.right - area.left) / MostTiles);
    tileHeight = std::max(tileHeight, (area.top - area.bottom) / MostTiles);
    for (float y = area.bottom; y < area.top; y += tileHeight) {
        const float top = std::min(y + tileHeight, area.top);
        // The texture is cut by the same share as the tile. With tiles 10 high and the area ending
        // at 25, the third row runs from 20 to 25 and shows the lower half of the texture.
        const float vTop = uv.bottom + (uv.top - uv.bottom) * (top - y) / tileHeight;
        for (float x = area.left; x < area.right; x += tileWidth) {
            const float right = std::min(x + tileWidth, area.right);
            const float uRight = uv.left + (uv.right - uv.left) * (right - x) / tileWidth;
            add(Edges{x, y, right, top}, Edges{uv.left, uv.bottom, uRight, vTop});
        }
    }
}

// The part of the unit square swept from the s axis towards the t axis by the fraction of a quarter turn, as a
// quad (a triangle repeats its last corner).
std::array<Vector2, 4> RadialQuadrant(float fraction) {
    // Up to half the quarter, the swept edge leaves the square through the side s = 1, at height
    // tan(angle): a fraction of 0.25 is 22.5 degrees and t is about 0.41. Past that it leaves
    // through the side t = 1, so the corner (1, 1) is included and s shrinks from 1 to 0: 0.75
    // gives about 0.41, and 1 gives the whole square.
    const float angle = math::Clamp01(fraction) * math::PI * 0.5f;
    if (angle <= math::PI * 0.25f) {
        const float t = std::tan(angle);
        return {Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f}, Vector2{1.0f, t}, Vector2{1.0f, t}};
    }
    const float s = std::tan(math::PI * 0.5f - angle);
    return {Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f}, Vector2{1.0f, 1.0f}, Vector2{s, 1.0f}};
}

} // namespace

void UISprite::Deserialize(const Json& data) {
    UIWidget::Deserialize(data);
    // Both lists follow the order of the enums' values from 0; keep them in step when a value is
    // added.
    static constexpr std::array<const char*, 5> TypeNames = {"Simple", "Sliced", "Tiled", "Filled", "Advanced"};
    static constexpr std::array<const char*, 5> FillNames = {"Horizontal", "Vertical", "Radial90", "Radial180",
                                                             "Radial360"};
    const std::string atlasName = JsonValue<std::string>(data, "atlas", "");
    // An absent or empty name leaves the present atlas alone, but a name that fails to load
    // replaces it with null. The fields below pass their current value as the fallback.
    if (!atlasName.empty()) {
        const UIAtlas* loaded = Resources::Load<UIAtlas>(atlasName);
        if (loaded == nullptr) {
            Log::Warning("UISprite: no atlas \"{}\"; the sprite draws nothing", atlasName);
        }
        SetAtlas(loaded);
    }
    SetSpriteName(JsonValue(data, "spriteName", spriteName));
    SetType(ReadEnum(data, "spriteType", TypeNames, type));
    SetFillDirection(ReadEnum(data, "fillDirection", FillNames, fillDirection));
    SetFillAmount(JsonValue(data, "fillAmount", fillAmount));
    SetInvert(JsonValue(data, "invert", invert));
}

void UISprite::SetAtlas(const UIAtlas* value) {
    SetGeometryField(atlas, Ref<const UIAtlas>(value));
}

void UISprite::SetSpriteName(std::string value) {
    SetGeometryField(spriteName, std::move(value));
}

const UISpriteData* UISprite::GetAtlasSprite() const {
    return atlas ? atlas->GetSprite(spriteName) : nullptr;
}

void UISprite::SetType(Type value) {
    SetGeometryField(type, value);
}

void UISprite::SetFillDirection(FillDirection value) {
    SetGeometryField(fillDirection, value);
}

void UISprite::SetFillAmount(float value) {
    // Clamped before it is stored, so the fill code can count on 0..1.
    value = math::Clamp01(value);
    SetGeometryField(fillAmount, value);
}

void UISprite::SetInvert(bool value) {
    SetGeometryField(invert, value);
}

float UISprite::PixelSize() const {
    return atlas ? atlas->PixelSize() : 1.0f;
}

Vector4 UISprite::Border() const {
    // With no sprite the borders are all zero, which makes SlicedFill draw one plain quad and lets
    // the minimum sizes fall to 2.
    const UISpriteData* sprite = GetAtlasSprite();
    if (!sprite) {
        return {};
    }
    const float size = PixelSize();
    return {sprite->borderLeft * size, sprite->borderBottom * size, sprite->borderRight * size,
            sprite->borderTop * size};
}

const Texture* UISprite::MainTexture() const {
    return atlas ? atlas->Texture() : nullptr;
}

int UISprite::MinWidth() const {
    if (type == Type::Sliced || type == Type::Advanced) {
        const Vector4 border = Border();
        // Rounded up so that both borders fit unsqueezed: 10 and 13 pixels at a pixel size of 0.5
        // make 11.5 units, so the minimum is 12.
        return std::max(2, static_cast<int>(std::ceil(border.x + border.z)));
    }
    return UIWidget::MinWidth();
}

int UISprite::MinHeight() const {
    if (type == Type::Sliced || type == Type::Advanced) {
        const Vector4 border = Border();
        return std::max(2, static_cast<int>(std::ceil(border.y + border.w)));
    }
    return UIWidget::MinHeight();
}

void UISprite::MakePixelPerfect() {
    UIWidget::MakePixelPerfect();
    const UISpriteData* sprite = GetAtlasSprite();
    if (!sprite) {
        return;
    }
    // These two styles show the sprite as a whole, so its own size is the natural one: 64 pixels
    // at a pixel size of 0.5 become 32 units. The other styles are meant to be stretched, so they
    // keep the widget's size and only round odd numbers up, 101 to 102.
    if (type == Type::Simple || type == Type::Filled) {
        SetDimensions(static_cast<int>(std::lround(sprite->width * PixelSize())),
                      static_cast<int>(std::lround(sprite->height * PixelSize())));
    } else {
        // Even sizes keep a centred sprite on whole units.
        SetDimensions(Width() + (Width() & 1), Height() + (Height() & 1));
    }
}

Rect UISprite::OuterUV() const {
    return SpriteUV(false);
}

Rect UISprite::InnerUV() const {
    return SpriteUV(true);
}

Rect UISprite::SpriteUV(bool insideBorders) const {
    const UISpriteData* sprite = GetAtlasSprite();
    const Texture* texture = MainTexture();
    // Falling back to the full 0..1 rectangle also keeps the divisions below away from a texture
    // of zero size.
    if (!sprite || !texture || texture->Width() == 0 || texture->Height() == 0) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    const float width = static_cast<float>(texture->Width());
    const float height = static_cast<float>(texture->Height());
    float left = static_cast<float>(sprite->x);
    float right = static_cast<float>(sprite->x + sprite->width);
    // In pixels the bottom is the larger number. A sprite at y 10 and 20 high in a texture 100
    // high has top 10 and bottom 30, which gives a rectangle starting at 0.7 with height 0.2.
    float top = static_cast<float>(sprite->y);
    float bottom = static_cast<float>(sprite->y + sprite->height);
    if (insideBorders) {
        left += sprite->borderLeft;
        right -= sprite->borderRight;
        top += sprite->borderTop;
        bottom -= sprite->borderBottom;
    }
    // Image rows run from the top; texture coordinates from the bottom.
    return {left / width, 1.0f - bottom / height, (right - left) / width, (bottom - top) / height};
}

Color UISprite::VertexColor(float y) const {
    const Color colour = GetColor();
    if (!applyGradient || (type != Type::Simple && type != Type::Sliced)) {
        return colour;
    }
    const Vector4 v = DrawingDimensions();
    // The share is measured over the whole drawing rectangle, not over one quad, so the gradient
    // runs on unbroken through the three rows of a sliced sprite. A rectangle without height takes
    // the bottom colour.
    const float t = v.w != v.y ? math::Clamp01((y - v.y) / (v.w - v.y)) : 0.0f;
    return colour * Color::Lerp(gradientBottom, gradientTop, t);
}

void UISprite::OnFill(UIGeometry& geometry) {
    // With no atlas at all the fill goes on, using the full 0..1 texture rectangle.
    if (!GetAtlasSprite() && atlas) {
        return; // a name the atlas lacks draws nothing rather than the whole atlas
    }
    switch (type) {
    case Type::Simple:
        SimpleFill(geometry);
        break;
    case Type::Sliced:
        SlicedFill(geometry);
        break;
    case Type::Tiled:
        TiledFill(geometry);
        break;
    case Type::Filled:
        FilledFill(geometry);
        break;
    case Type::Advanced:
        AdvancedFill(geometry);
        break;
    }
}

namespace {

// Appends four corners, from the bottom left up and round clockwise. The three arrays must grow by
// the same count in the same order, as entries at one index describe one vertex. The colour is
// asked for by height only, so the two corners of an edge at the same height match.
template <typename ColourOf>
void AddQuad(UIGeometry& geometry, const Edges& area, const Edges& uv, ColourOf&& colourOf) {
    geometry.verts.insert(geometry.verts.end(), {Vector3{area.left, area.bottom}, Vector3{area.left, area.top},
                                                 Vector3{area.right, area.top}, Vector3{area.right, area.bottom}});
    geometry.uvs.insert(geometry.uvs.end(), {Vector2{uv.left, uv.bottom}, Vector2{uv.left, uv.top},
                                             Vector2{uv.right, uv.top}, Vector2{uv.right, uv.bottom}});
    geometry.cols.insert(geometry.cols.end(),
                         {colourOf(area.bottom), colourOf(area.top), colourOf(area.top), colourOf(area.bottom)});
}

// The grid lines of a sliced sprite: the outer edges and the inner edges of the borders, borders squeezed when the
// widget is smaller than both together.
std::array<float, 4> GridLines(float low, float high, float lowBorder, float highBorder) {
    const float span = high - low;
    if (lowBorder + highBorder > span && lowBorder + highBorder > 0.0f) {
        const float scale = span / (lowBorder + highBorder);
        lowBorder *= scale;
        highBorder *= scale;
    }
    return {low, low + lowBorder, high - highBorder, high};
}

} // namespace

void UISprite::SimpleFill(UIGeometry& geometry) const {
    const Vector4 v = DrawingDimensions();
    AddQuad(geometry, {v.x, v.y, v.z, v.w}, UVEdges(OuterUV()), [this](float y) { return VertexColor(y); });
}

void UISprite::SlicedFill(UIGeometry& geometry) const {
    const Vector4 border = Border();
    // One quad does the work of nine here. It also means that centerType has no say without
    // borders: an Invisible centre still draws the whole sprite.
    if (border.x == 0.0f && border.y == 0.0f && border.z == 0.0f && border.w == 0.0f) {
        SimpleFill(geometry);
        return;
    }
    const Vector4 v = DrawingDimensions();
    const auto xs = GridLines(v.x, v.z, border.x, border.z);
    const auto ys = GridLines(v.y, v.w, border.y, border.w);
    const Edges outer = UVEdges(OuterUV());
    const Edges inner = UVEdges(InnerUV());
    // Grid column x pairs with texture column x, so squeezed borders still show their whole part
    // of the texture, only smaller.
    const std::array<float, 4> us{outer.left, inner.left, inner.right, outer.right};
    const std::array<float, 4> vs{outer.bottom, inner.bottom, inner.top, outer.top};
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            if (x == 1 && y == 1 && centerType == AdvancedType::Invisible) {
                continue;
            }
            AddQuad(geometry, {xs[x], ys[y], xs[x + 1], ys[y + 1]}, {us[x], vs[y], us[x + 1], vs[y + 1]},
                    [this](float at) { return VertexColor(at); });
        }
    }
}

void UISprite::TiledFill(UIGeometry& geometry) const {
    const UISpriteData* sprite = GetAtlasSprite();
    const Vector4 v = DrawingDimensions();
    const Rect inner = InnerUV();
    const float size = PixelSize();
    // Only the part inside the borders is repeated; the borders themselves are not drawn. Without
    // a sprite one tile fills the widget, and borders that leave nothing between them give a size
    // of zero, for which Tile draws nothing.
    const float tileWidth = sprite ? (sprite->width - sprite->borderLeft - sprite->borderRight) * size : v.z - v.x;
    const float tileHeight = sprite ? (sprite->height - sprite->borderBottom - sprite->borderTop) * size : v.w - v.y;
    Tile({v.x, v.y, v.z, v.w}, UVEdges(inner), tileWidth, tileHeight, [&](const Edges& area, const Edges& uv) {
        AddQuad(geometry, area, uv, [this](float) { return GetColor(); });
    });
}

void UISprite::FilledFill(UIGeometry& geometry) const {
    if (fillAmount <= 0.001f) {
        return;
    }
    const Vector4 v = DrawingDimensions();
    const Edges area{v.x, v.y, v.z, v.w};
    const Edges uv = UVEdges(OuterUV());
    auto colour = [this](float) { return GetColor(); };
    if (fillDirection == FillDirection::Horizontal || fillDirection == FillDirection::Vertical) {
        // One edge moves and the opposite one stays. At 0.25 on a widget 200 wide, 50 units show
        // at the left, or at the right when inverted. Mapping the moved edge against the full area
        // cuts the texture instead of squeezing it into the smaller quad.
        Edges shown = area;
        if (fillDirection == FillDirection::Horizontal) {
            const float width = (area.right - area.left) * fillAmount;
            (invert ? shown.left = area.right - width : shown.right = area.left + width);
        } else {
            const float height = (area.top - area.bottom) * fillAmount;
            (invert ? shown.bottom = area.top - height : shown.top = area.bottom + height);
        }
        const Vector2 low = MapUV({shown.left, shown.bottom}, area, uv);
        const Vector2 high = MapUV({shown.right, shown.top}, area, uv);
        AddQuad(geometry, shown, {low.x, low.y, high.x, high.y}, colour);
        return;
    }
    // Radial fills sweep clockwise through quarter turns around a centre: each quarter is (origin, first axis,
    // second axis), the sweep going from the first axis towards the second.
    struct Quarter {
        Vector2 origin;
        Vector2 first;
        Vector2 second;
    };
    // The axes below carry lengths, not just directions: each reaches from the origin to the edge
    // of its quarter, so the unit square of RadialQuadrant maps exactly onto that quarter.
    const Vector2 centre{(area.left + area.right) * 0.5f, (area.bottom + area.top) * 0.5f};
    const Vector2 halfX{(area.right - area.left) * 0.5f, 0.0f};
    const Vector2 halfY{0.0f, (area.top - area.bottom) * 0.5f};
    std::vector<Quarter> quarters;
    switch (fillDirection) {
    case FillDirection::Radial90:
        // The whole widget is one quarter around its bottom-left corner, swept from the left edge
        // down to the bottom edge.
        quarters = {{{area.left, area.bottom}, halfY * 2.0f, halfX * 2.0f}};
        break;
    case FillDirection::Radial180: {
        const Vector2 bottomCentre{centre.x, area.bottom};
        // Two quarters around the middle of the bottom edge: from the left up to the vertical,
        // then down to the right.
        quarters = {{bottomCentre, -halfX, halfY * 2.0f}, {bottomCentre, halfY * 2.0f, halfX}};
        break;
    }
    default:
        // Four quarters around the centre, starting straight up and going on through right, down
        // and left.
        quarters = {{centre, halfY, halfX}, {centre, halfX, -halfY}, {centre, -halfY, -halfX}, {centre, -halfX, halfY}};
        break;
    }
    if (invert) {
        // The other way round: the quarters in reverse order, each swept from its second axis.
        std::reverse(quarters.begin(), quarters.end());
        // Swapping the axes as well as the order keeps the sweep continuous: an inverted Radial360
        // still starts straight up, but turns left first.
        for (Quarter& quarter : quarters) {
            std::swap(quarter.first, quarter.second);
        }
    }
    const float count = static_cast<float>(quarters.size());
    for (size_t q = 0; q < quarters.size(); ++q) {
        // Each quarter takes its share of the fill in turn. At 0.6 with four quarters the product
        // is 2.4: two full quarters, then 0.4 of the third. The fourth gets zero, and as no later
        // quarter could get more, the loop ends there.
        const float fraction = math::Clamp01(fillAmount * count - static_cast<float>(q));
        if (fraction <= 0.0f) {
            break;
        }
        const Quarter& quarter = quarters[q];
        const auto unit = RadialQuadrant(fraction);
        for (const Vector2& point : unit) {
            const Vector2 position = quarter.origin + quarter.first * point.x + quarter.second * point.y;
            geometry.verts.emplace_back(position.x, position.y);
            // Mapped from the final position over the full area, so the sweep uncovers the sprite
            // in place without turning or distorting it.
            geometry.uvs.push_back(MapUV(position, area, uv));
            geometry.cols.push_back(GetColor());
        }
    }
}

void UISprite::AdvancedFill(UIGeometry& geometry) const {
    const Vector4 border = Border();
    const Vector4 v = DrawingDimensions();
    const auto xs = GridLines(v.x, v.z, border.x, border.z);
    const auto ys = GridLines(v.y, v.w, border.y, border.w);
    const Edges outer = UVEdges(OuterUV());
    const Edges inner = UVEdges(InnerUV());
    const std::array<float, 4> us{outer.left, inner.left, inner.right, outer.right};
    const std::array<float, 4> vs{outer.bottom, inner.bottom, inner.top, outer.top};
    // The middle entries only fill the place: cells in the middle row or column take their style
    // from the other array or from centerType.
    const std::array<AdvancedType, 3> columnEdge{leftType, AdvancedType::Sliced, rightType};
    const std::array<AdvancedType, 3> rowEdge{bottomType, AdvancedType::Sliced, topType};
    auto colour = [this](float) { return GetColor(); };
    const UISpriteData* sprite = GetAtlasSprite();
    // The part between the borders at its own size, which is the repeat step for tiled cells.
    const float innerWidth = sprite ? (sprite->width - sprite->borderLeft - sprite->borderRight) * PixelSize() : 0.0f;
    const float innerHeight = sprite ? (sprite->height - sprite->borderBottom - sprite->borderTop) * PixelSize() : 0.0f;
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            AdvancedType cell;
            // The centre has to be tested first, as it lies in both the middle column and the
            // middle row.
            if (x == 1 && y == 1) {
                cell = centerType;
            } else if (x == 1) {
                cell = rowEdge[y];
            } else if (y == 1) {
                cell = columnEdge[x];
            } else {
                // A corner shows while both borders it joins show.
                cell = columnEdge[x] != AdvancedType::Invisible && rowEdge[y] != AdvancedType::Invisible
                           ? AdvancedType::Sliced
                           : AdvancedType::Invisible;
            }
            const Edges area{xs[x], ys[y], xs[x + 1], ys[y + 1]};
            const Edges uv{us[x], vs[y], us[x + 1], vs[y + 1]};
            // Cells are empty where a border is zero or where squeezed borders meet; skipping them
            // avoids quads without area.
            if (cell == AdvancedType::Invisible || area.right <= area.left || area.top <= area.bottom) {
                continue;
            }
            if (cell == AdvancedType::Sliced) {
                AddQuad(geometry, area, uv, colour);
                continue;
            }
            // Tiled cells repeat their part of the sprite at its own size along the directions they stretch in.
            const float partWidth = x == 1 ? innerWidth : area.right - area.left;
            // A border cell is one tile thick and repeats only along its length. A left border 10
            // wide and 100 high with an inner height of 40 gets tiles of 40, 40 and a cut one of
            // 20.
            const float partHeight = y == 1 ? innerHeight : area.top - area.bottom;
            Tile(area, uv, partWidth, partHeight,
                 [&](const Edges& tileArea, const Edges& tileUV) { AddQuad(geometry, tileArea, tileUV, colour); });
        }
    }
}

} // namespace engine
