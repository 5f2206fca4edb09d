#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

class UIWidget;

// Makes its object a target of the UI camera's touches. The touchable area is the widget on the same object, or
// the collider's own size around its centre when there is none. Disabling it makes the object untouchable.
class UICollider : public Component {
public:
    Vector2 center;
    Vector2 size{100.0f, 100.0f};

    bool ContainsWorldPoint(const Vector3& world) const;
    // The widget that decides the area and the depth, if any.
    UIWidget* Widget() const;
    // Orders hits: a higher panel depth wins, then a higher widget depth.
    int PanelDepth() const;
    int WidgetDepth() const;
    // False when the point is clipped away by the panels above.
    bool IsVisibleAt(const Vector3& world) const;

    static const std::vector<UICollider*>& Enabled();

    // Template data: {"center": [x, y], "size": [width, height]}.
    void Deserialize(const Json& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
