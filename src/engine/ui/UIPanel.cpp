/*
 * Turns a panel's widgets into textured batches of world-space quads and keeps them until
 * something they show changes. Refresh drives this: it collects and sorts the widgets when their
 * order was marked changed, compares panel and widget states with those remembered from the last
 * build, and calls Build only on a difference. Build fills the visible widgets first, then appends
 * their quads. Alpha and clip rectangles are worked out through the parent panels, so a change to
 * either in a parent rebuilds nested panels too. Anchors set the clip region and leave the
 * transform alone.
 */
#include "engine/ui/UIPanel.h"

#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace engine {

namespace {

// Widgets this faint are not drawn at all.
constexpr float InvisibleAlpha = 0.001f;

Rect BoundsOf(const std::array<Vector3, 4>& corners) {
    float left = corners[0].x;
    float right = corners[0].x;
    float bottom = corners[0].y;
    float top = corners[0].y;
    for (const Vector3& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    return Rect::MinMaxRect(left, bottom, right, top);
}

// Takes the corners by value because it transforms them in place. The result is axis-aligned, so a
// rotated rectangle yields the larger box around it.
Rect BoundsOf(std::array<Vector3, 4> corners, const Matrix4x4& toWorld) {
    for (Vector3& corner : corners) {
        corner = toWorld.MultiplyPoint3x4(corner);
    }
    return BoundsOf(corners);
}

// Rectangles that do not meet give a zero size, never a negative one: x ranges 0 to 10 and 20 to
// 30 give left 20 and right max(20, 10) = 20.
Rect Intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::max(left, std::min(a.x + a.width, b.x + b.width));
    const float top = std::max(bottom, std::min(a.y + a.height, b.y + b.height));
    return Rect::MinMaxRect(left, bottom, right, top);
}

// World matrices of one build, each transform's computed once from its parent's: widgets of a panel share most of
// their ancestors.
class WorldMatrices {
public:
    // Recurses up to the first ancestor already cached. The returned reference stays valid while
    // more matrices are added, as unordered_map does not move its elements, but it must not
    // outlive this object.
    const Matrix4x4& Of(const Transform& transform) {
        if (auto known = cache.find(&transform); known != cache.end()) {
            return known->second;
        }
        const Matrix4x4 local =
            Matrix4x4::TRS(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
        const Transform* parent = transform.Parent();
        const Matrix4x4 world = parent ? Of(*parent) * local : local;
        return cache.emplace(&transform, world).first->second;
    }

private:
    std::unordered_map<const Transform*, Matrix4x4> cache;
};

// Edges that merely meet count as touching.
bool Touches(const Rect& area, const Rect& bounds) {
    return bounds.x <= area.x + area.width && bounds.x + bounds.width >= area.x && bounds.y <= area.y + area.height &&
           bounds.y + bounds.height >= area.y;
}

} // namespace

void UIPanel::SetDepth(int value) {
    if (value != depth) {
        depth = value;
        if (UIRoot* root = Root()) {
            root->MarkPanelOrderChanged();
        }
    }
}

// Alphas multiply up the chain of panels: 0.5 inside a parent at 0.5 gives 0.25.
float UIPanel::FinalAlpha() const {
    const UIPanel* parent = ParentPanel();
    return alpha * (parent ? parent->FinalAlpha() : 1.0f);
}

// With the default region (0, 0, 300, 200) and an offset of (10, 0), the centre is (10, 0) and the
// result (-140, -100, 160, 100).
Vector4 UIPanel::FinalClipRegion() const {
    const float centreX = baseClipRegion.x + clipOffset.x;
    const float centreY = baseClipRegion.y + clipOffset.y;
    const float halfWidth = baseClipRegion.z * 0.5f;
    const float halfHeight = baseClipRegion.w * 0.5f;
    return {centreX - halfWidth, centreY - halfHeight, centreX + halfWidth, centreY + halfHeight};
}

// A panel that does not clip passes its parent's rectangle on unchanged, so an outer clip reaches
// through it. Empty means no panel in the chain clips, which is not the same as a rectangle of
// zero size.
std::optional<Rect> UIPanel::WorldClipRect() const {
    std::optional<Rect> inherited;
    if (const UIPanel* parent = ParentPanel()) {
        inherited = parent->WorldClipRect();
    }
    if (!HasClipping()) {
        return inherited;
    }
    const Rect own = BoundsOf(WorldCorners());
    return inherited ? Intersect(own, *inherited) : own;
}

// Corners run bottom-left, top-left, top-right, bottom-right. Without a root to give the screen,
// an unclipped panel falls back to its clip region.
std::array<Vector3, 4> UIPanel::WorldCorners() const {
    if (clipping == Clipping::None) {
        if (const UIRoot* root = Root()) {
            return root->ScreenCorners();
        }
    }
    const Vector4 region = FinalClipRegion();
    const Transform& transform = GetTransform();
    return {transform.TransformPoint({region.x, region.y}), transform.TransformPoint({region.x, region.w}),
            transform.TransformPoint({region.z, region.w}), transform.TransformPoint({region.z, region.y})};
}

bool UIPanel::IsVisible(const UIWidget& widget) const {
    if (!widget.IsActiveAndEnabled() || widget.FinalAlpha() < InvisibleAlpha) {
        return false;
    }
    const auto clip = WorldClipRect();
    return !clip || Touches(*clip, BoundsOf(widget.WorldCorners()));
}

bool UIPanel::IsVisible(const Vector3& worldPoint) const {
    const auto clip = WorldClipRect();
    return !clip || (worldPoint.x >= clip->x && worldPoint.x <= clip->x + clip->width && worldPoint.y >= clip->y &&
                     worldPoint.y <= clip->y + clip->height);
}

// Works on each axis alone. In an area from 0 to 20, bounds from -5 to 5 fit and move by 5. Bounds
// from 5 to 35 are larger and move by -5 to close the gap at the low end, while -20 to 10 move by
// 10 to close the one at the high end.
Vector2 UIPanel::CalculateConstrainOffset(Vector2 boundsMin, Vector2 boundsMax) const {
    const Vector4 area = FinalClipRegion();
    auto axis = [](float low, float high, float areaLow, float areaHigh) {
        if (high - low <= areaHigh - areaLow) {
            // Fits: anywhere inside.
            return low < areaLow ? areaLow - low : high > areaHigh ? areaHigh - high : 0.0f;
        }
        // Larger: it must cover the area, leaving no gap at either end.
        return low > areaLow ? areaLow - low : high < areaHigh ? areaHigh - high : 0.0f;
    };
    return {axis(boundsMin.x, boundsMax.x, area.x, area.z), axis(boundsMin.y, boundsMax.y, area.y, area.w)};
}

std::vector<UIWidget*> UIPanel::Widgets() {
    if (orderChanged) {
        CollectWidgets();
    }
    std::vector<UIWidget*> live;
    for (const Ref<UIWidget>& widget : widgets) {
        if (UIWidget* alive = widget.Get()) {
            live.push_back(alive);
        }
    }
    return live;
}

void UIPanel::CollectWidgets() {
    widgets.clear();
    // The search also meets widgets that belong to nested panels; comparing Panel() leaves those
    // to their own panel.
    for (UIWidget* widget : GetSceneObject().FindAllInChildren<UIWidget>()) {
        if (widget->IsEnabled() && widget->Panel() == this) {
            widgets.emplace_back(widget);
        }
    }
    // Stable, so widgets of equal depth keep the order in which they were found.
    std::stable_sort(widgets.begin(), widgets.end(),
                     [](const Ref<UIWidget>& a, const Ref<UIWidget>& b) { return a->Depth() < b->Depth(); });
    orderChanged = false;
    // The remembered states are matched to widgets by index, so they no longer fit the new list.
    // Dropping the cache keeps Refresh from comparing them before the next build.
    cacheValid = false;
}

// Holds what the batches take from the panel itself. Depth belongs here because it is stored
// beside each batch.
UIPanel::PanelState UIPanel::CurrentState() const {
    return {depth, FinalAlpha(), WorldClipRect(), clipSoftness};
}

UIPanel::WidgetState UIPanel::StateOf(const UIWidget& widget) const {
    // A static panel's widgets are taken not to move.
    return {widgetsAreStatic ? 0 : widget.GetTransform().WorldChanges(), widget.GeometryChanges(),
            widget.IsActiveAndEnabled()};
}

// Relies on widgetsBuiltFrom having an entry for each widget, which holds only while the cache is
// valid. A widget that no longer exists counts as a change, so its quads are dropped.
bool UIPanel::AnyWidgetChanged() const {
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const UIWidget* widget = widgets[i].Get();
        if (!widget || !(StateOf(*widget) == widgetsBuiltFrom[i])) {
            return true;
        }
    }
    return false;
}

void UIPanel::RememberWidgets() {
    widgetsBuiltFrom.clear();
    for (const Ref<UIWidget>& widget : widgets) {
        // A widget that is gone still gets an entry, to keep both lists in step.
        widgetsBuiltFrom.push_back(widget ? StateOf(*widget) : WidgetState{});
    }
}

bool UIPanel::Refresh() {
    if (orderChanged) {
        CollectWidgets();
    }
    const PanelState state = CurrentState();
    // The order of the tests matters: AnyWidgetChanged may run only after cacheValid is known to
    // be true.
    if (cacheValid && state == builtFor && !AnyWidgetChanged()) {
        return false;
    }
    cachedBatches.Clear();
    Build(cachedBatches);
    builtFor = state;
    // Read after Build, so counters that move while the widgets fill themselves do not by
    // themselves cause another build.
    RememberWidgets();
    cacheValid = true;
    return true;
}

// Changes are noticed only when this is called: several between two calls raise the count once.
// The screen counts only for an unclipped panel, whose corners come from it.
std::uint64_t UIPanel::ShapeRevision() const {
    const UIRoot* root = clipping == Clipping::None ? Root() : nullptr;
    const ClipShape now{clipping, baseClipRegion, clipOffset, root ? root->ScreenRevision() : 0};
    if (!(now == clipShape)) {
        clipShape = now;
        ++clipShapeChanges;
    }
    return clipShapeChanges;
}

void UIPanel::Build(UIDrawList& into) {
    const float panelAlpha = FinalAlpha();
    // Leaves the batches empty. Refresh still remembers this state, so the panel is built again
    // once its alpha changes.
    if (panelAlpha < InvisibleAlpha) {
        return;
    }
    const std::optional<Rect> clip = WorldClipRect();
    // Every shown widget is filled before any is batched: a label's fill may add glyphs to its font's atlas, whose
    // texture is then brought up to date once rather than once a label.
    struct Shown {
        UIWidget* widget;
        const Matrix4x4* toWorld;
    };
    std::vector<Shown> shown;
    WorldMatrices matrices;
    for (const Ref<UIWidget>& ref : widgets) {
        UIWidget* widget = ref.Get();
        if (!widget || !widget->IsActiveAndEnabled() || widget->GetColor().a * panelAlpha < InvisibleAlpha) {
            continue;
        }
        const Matrix4x4& toWorld = matrices.Of(widget->GetTransform());
        // Tested before Geometry() is asked for, so widgets outside the clip are not filled.
        if (clip && !Touches(*clip, BoundsOf(widget->LocalCorners(), toWorld))) {
            continue;
        }
        if (widget->Geometry().HasVertices()) {
            shown.push_back({widget, &toWorld});
        }
    }
    for (const Shown& each : shown) {
        AppendWidget(*each.widget, *each.toWorld, panelAlpha, clip, into);
    }
}

void UIPanel::AppendWidget(UIWidget& widget, const Matrix4x4& toWorld, float panelAlpha,
                           const std::optional<Rect>& clip, UIDrawList& into) const {
    const Texture* texture = widget.MainTexture();
    // Batches of earlier panels are never joined: their clip or order differ.
    if (into.batches.empty() || into.batches.back().texture != texture) {
        // Only the last batch can be joined, since reaching further back would change the draw
        // order: textures A, B, A make three batches.
        UiBatch& batch = into.batches.emplace_back();
        // One depth is added per batch, so both lists share their indices.
        into.panelDepths.push_back(depth);
        batch.texture = texture;
        batch.clipped = clip.has_value();
        if (clip) {
            batch.clipRect = *clip;
            batch.clipSoftness = clipSoftness;
        }
    }
    UiBatch& batch = into.batches.back();
    const UIGeometry& geometry = widget.Geometry();
    auto vertex = [&](size_t i) {
        // Geometry may carry fewer colours or UVs than vertices; the rest take the widget's colour
        // and a zero UV.
        Color colour = i < geometry.cols.size() ? geometry.cols[i] : widget.GetColor();
        colour.a *= panelAlpha;
        const Vector2 uv = i < geometry.uvs.size() ? geometry.uvs[i] : Vector2{};
        return UiVertex{toWorld.MultiplyPoint3x4(geometry.verts[i]), uv, Color32(colour)};
    };
    // Vertices come in fours, and a remainder is ignored: 10 vertices make 2 quads.
    const size_t quads = geometry.verts.size() / 4;
    for (size_t q = 0; q < quads; ++q) {
        const std::array<UiVertex, 4> corners = {vertex(q * 4), vertex(q * 4 + 1), vertex(q * 4 + 2),
                                                 vertex(q * 4 + 3)};
        // A quad that is clear at every corner, or clipped away whole, draws nothing.
        const bool clear =
            std::all_of(corners.begin(), corners.end(), [](const UiVertex& v) { return v.color.a == 0; });
        if (clear || (clip && !Touches(*clip, BoundsOf({corners[0].position, corners[1].position, corners[2].position,
                                                        corners[3].position})))) {
            continue;
        }
        batch.AddQuad(corners[0], corners[1], corners[2], corners[3]);
    }
}

void UIPanel::OnEnable() {
    UIRect::OnEnable();
    // Coming back after being switched off: everything below is collected and filled afresh.
    orderChanged = true;
    cacheValid = false;
    // Not filtered by panel as in CollectWidgets: widgets under nested panels are reset too, as
    // their parents may also have changed.
    for (UIWidget* widget : GetSceneObject().FindAllInChildren<UIWidget>(true)) {
        widget->ResetParents();
        widget->MarkAsChanged();
    }
    if (UIRoot* root = Root()) {
        root->MarkPanelOrderChanged();
    }
}

void UIPanel::OnDisable() {
    UIRect::OnDisable();
    if (UIRoot* root = Root()) {
        root->MarkPanelOrderChanged();
    }
}

// A NaN edge is not anchored and keeps its current place. The edges include the panel's position
// and clip offset, so both are taken off again: left 100 and right 300 with position 50 and offset
// 10 give centre 200 - 50 - 10 = 140 and width 200.
void UIPanel::ApplyAnchors(float left, float bottom, float right, float top) {
    const auto current = LocalEdges();
    left = std::isnan(left) ? current[0] : left;
    bottom = std::isnan(bottom) ? current[1] : bottom;
    right = std::isnan(right) ? current[2] : right;
    top = std::isnan(top) ? current[3] : top;
    const Vector3 position = GetTransform().LocalPosition();
    baseClipRegion = {(left + right) * 0.5f - position.x - clipOffset.x,
                      (bottom + top) * 0.5f - position.y - clipOffset.y, right - left, top - bottom};
}

// The inverse of ApplyAnchors: feeding these edges back leaves the clip region as it was, apart
// from rounding.
std::array<float, 4> UIPanel::LocalEdges() const {
    const Vector3 position = GetTransform().LocalPosition();
    const Vector4 region = FinalClipRegion();
    return {position.x + region.x, position.y + region.y, position.x + region.z, position.y + region.w};
}

void UIPanel::Deserialize(const Json& data) {
    // Read before the panel joins its object: there is no root to tell of the order yet.
    depth = JsonValue(data, "depth", depth);
    alpha = JsonValue(data, "alpha", alpha);
    static constexpr std::array<const char*, 3> clippings = {"None", "SoftClip", "ConstrainButDontClip"};
    clipping = ReadEnum(data, "clipping", clippings, clipping);
    const auto region = data.find("clipRegion");
    // Taken whole or not at all: anything but an array of exactly four numbers leaves the region
    // as it was. The type and size are checked before the elements are read.
    if (region != data.end() && region->is_array() && region->size() == 4 &&
        std::all_of(region->begin(), region->end(), [](const Json& value) { return value.is_number(); })) {
        baseClipRegion = {(*region)[0].get<float>(), (*region)[1].get<float>(), (*region)[2].get<float>(),
                          (*region)[3].get<float>()};
    }
}

} // namespace engine
