#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class UIFont;
class UILabel;
} // namespace engine

// A developer tool: gives every text label below its object one font.
class ChangeLabelAtlas : public engine::Component {
public:
    std::shared_ptr<engine::UIFont> font;
    std::vector<engine::Ref<engine::UILabel>> labels;

    // Logs that the tool is on the object; with a font, collects the labels below (inactive ones too) and sets it.
    void OnValidate();
};
