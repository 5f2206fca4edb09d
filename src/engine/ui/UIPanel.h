#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRect.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class UIWidget;

// Draws the widgets below it (down to the next panel) in depth order, optionally clipped to a rectangle with soft
// edges. Its alpha fades its whole subtree; panels themselves are ordered by depth.
class UIPanel : public UIRect {
public:
    enum class Clipping { None, SoftClip, ConstrainButDontClip };

    int Depth() const { return depth; }
    void SetDepth(int value);

    float Alpha() const override { return alpha; }
    void SetAlpha(float value) override { alpha = value; }
    float FinalAlpha() const override;

    // Template data: {"depth", "alpha", "clipping": "None" | "SoftClip" | "ConstrainButDontClip",
    // "clipRegion": [x, y, width, height]}.
    void Deserialize(const Json& data) override;

    // A static panel's widgets do not move: their world geometry is kept until one of them changes.
    bool widgetsAreStatic = false;

    Clipping clipping = Clipping::None;
    // The clip area in the panel's space: centre x, centre y, width, height.
    Vector4 baseClipRegion{0.0f, 0.0f, 300.0f, 200.0f};
    // Shifts the clip area, as a scroll view does while it moves its content the other way.
    Vector2 clipOffset;
    // Width of the faded band inside each clip edge.
    Vector2 clipSoftness{4.0f, 4.0f};
    bool HasClipping() const { return clipping == Clipping::SoftClip; }
    // The clip area in the panel's space as (left, bottom, right, top), clip offset included.
    Vector4 FinalClipRegion() const;
    // The rectangle everything this panel draws is clipped to, in world units, nested panels' clips included.
    std::optional<Rect> WorldClipRect() const;

    // The panel's area: its clip area when it clips, else the screen.
    std::array<Vector3, 4> WorldCorners() const override;

    // False when the widget lies wholly outside the clip area, is inactive or fully transparent.
    bool IsVisible(const UIWidget& widget) const;
    bool IsVisible(const Vector3& worldPoint) const;

    // How far bounds (min and max in the panel's space) must move to lie within the clip area, or, when they are
    // larger than it, to cover it.
    Vector2 CalculateConstrainOffset(Vector2 boundsMin, Vector2 boundsMax) const;

    // The widgets this panel draws, in draw order.
    std::vector<UIWidget*> Widgets();
    // The widgets' order or membership changed: collect and sort them again.
    void MarkOrderChanged() { orderChanged = true; }

    // Builds the panel's batches afresh when anything they show changed since they were built; true when it did.
    bool Refresh();
    // Appends the batches as last built, back to front.
    void AppendBatches(UIDrawList& into) const { into.Append(cachedBatches); }

    std::uint64_t ShapeRevision() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void ApplyAnchors(float left, float bottom, float right, float top) override;
    std::array<float, 4> LocalEdges() const override;

private:
    // What the batches were built from: the panel's own part and each widget's.
    struct PanelState {
        int depth = 0;
        float alpha = 0.0f;
        std::optional<Rect> clip;
        Vector2 softness;
        bool operator==(const PanelState&) const = default;
    };
    struct WidgetState {
        std::uint64_t world = 0;
        std::uint64_t geometry = 0;
        bool shown = false;
        bool operator==(const WidgetState&) const = default;
    };
    // The clip area's inputs as last read, and how often they changed.
    struct ClipShape {
        Clipping clipping = Clipping::None;
        Vector4 region;
        Vector2 offset;
        std::uint64_t screen = 0;
        bool operator==(const ClipShape&) const = default;
    };

    void CollectWidgets();
    void Build(UIDrawList& into);
    void AppendWidget(UIWidget& widget, const Matrix4x4& toWorld, float panelAlpha, const std::optional<Rect>& clip,
                      UIDrawList& into) const;
    PanelState CurrentState() const;
    WidgetState StateOf(const UIWidget& widget) const;
    bool AnyWidgetChanged() const;
    void RememberWidgets();

    int depth = 0;
    float alpha = 1.0f;
    bool orderChanged = true;
    std::vector<Ref<UIWidget>> widgets;
    UIDrawList cachedBatches;
    bool cacheValid = false;
    PanelState builtFor;
    std::vector<WidgetState> widgetsBuiltFrom;
    mutable ClipShape clipShape;
    mutable std::uint64_t clipShapeChanges = 0;
};

} // namespace engine
