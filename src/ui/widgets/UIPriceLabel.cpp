#include "ui/widgets/UIPriceLabel.h"

#include "engine/ui/UIFont.h"

void UIPriceLabel::OnCreate() {
    UIOstrelLabel::OnCreate();
    // A template font that did not come from the system's fonts names no families to build from.
    const std::vector<std::string>& families = Font()->FamilyNames();
    if (!families.empty()) {
        PriceFont() = engine::UIFont::FromSystemFonts(families, FontSize());
    }
}

void UIPriceLabel::OnDestroy() {
    PriceFont().reset();
    UIOstrelLabel::OnDestroy();
}
