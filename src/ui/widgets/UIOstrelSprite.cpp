#include "ui/widgets/UIOstrelSprite.h"

#include "engine/core/Json.h"
#include "engine/math/MathFunctions.h"
#include "engine/ui/UIGeometry.h"

#include <array>
#include <utility>

namespace math = engine::math;

void UIOstrelSprite::Deserialize(const engine::Json& data) {
    engine::UISprite::Deserialize(data);
    const int gradient = engine::JsonValue(data, "gradientType", static_cast<int>(gradientType));
    gradientType = gradient >= 0 && gradient <= 2 ? static_cast<Gradient>(gradient) : Gradient::None;
}

bool UIOstrelSprite::IsPlain() const {
    if (GetType() == Type::Simple) {
        return true;
    }
    const engine::Vector4 border = Border();
    return border.x == 0.0f && border.y == 0.0f && border.z == 0.0f && border.w == 0.0f;
}

engine::Color UIOstrelSprite::CornerColor(int x, int y) const {
    const engine::Color colour = GetColor();
    const engine::Color top = colour * gradientTop;
    const engine::Color bottom = colour * gradientBottom;
    if (gradientType == Gradient::Horizontal) {
        // The top colour is the left one; both border columns are solid and the blend spans the centre.
        return x <= 1 ? top : bottom;
    }
    if (IsPlain() || y == 0 || y == 3) {
        return y <= 1 ? bottom : top;
    }
    const engine::Vector4 border = Border();
    const float height = static_cast<float>(Height());
    if (y == 1) {
        return bottom + (top - bottom) * math::Clamp01(border.y / height);
    }
    return top + (bottom - top) * math::Clamp01(border.w / height);
}

void UIOstrelSprite::OnFill(engine::UIGeometry& geometry) {
    const bool gradient =
        applyGradient && gradientType != Gradient::None && (GetType() == Type::Simple || GetType() == Type::Sliced);
    if (gradient) {
        // One colour per corner in the order the kit's fill emits them; the kit takes colours from the start of the
        // list, so these show and its own ones after them do not. A Sliced sprite without borders is drawn by the
        // kit as one Simple quad, so it is coloured as one.
        std::vector<std::pair<int, int>> corners;
        if (IsPlain()) {
            corners = {{1, 1}, {1, 2}, {2, 2}, {2, 1}};
        } else {
            for (int x = 0; x < 3; ++x) {
                for (int y = 0; y < 3; ++y) {
                    if (x == 1 && y == 1 && centerType == AdvancedType::Invisible) {
                        continue;
                    }
                    corners.insert(corners.end(), {{x, y}, {x, y + 1}, {x + 1, y + 1}, {x + 1, y}});
                }
            }
        }
        for (const auto& [x, y] : corners) {
            geometry.cols.push_back(CornerColor(x, y));
        }
    }
    engine::UISprite::OnFill(geometry);
    if (gradient && geometry.cols.size() > geometry.verts.size()) {
        // The kit's colours after ours are never shown; keep the list one colour per vertex.
        geometry.cols.resize(geometry.verts.size());
    }
}
