/*
 * Decides what a layout record does to one button. The checks run in order: an unusable record
 * changes nothing, then an automatic assist hides the button, and only after that is the widget
 * moved and sized.
 */
#include "hud/controls/ButtonPlacement.h"

#include "data/ButtonMap.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIWidget.h"
#include "hud/controls/ISchemeButton.h"

#include <cmath>

namespace Module::UI {

namespace {

constexpr std::int32_t MaxRecordSize = 4096;

// 4096 passes; 0, negative sizes and 4097 do not.
bool SizeInRange(std::int32_t value) {
    return value > 0 && value <= MaxRecordSize;
}

} // namespace

bool IsUsableRecord(const ButtonMap& map) {
    return map.id != 0 && SizeInRange(map.size.x) && SizeInRange(map.size.y) && std::isfinite(map.coord.x) &&
           std::isfinite(map.coord.y);
}

Placement PlaceButton(std::uint8_t key, engine::UIWidget* widget, const ButtonMap& map) {
    if (!IsUsableRecord(map)) {
        return Placement::Unchanged;
    }
    const PlayerSettingsData& settings = PlayerDB::Settings();
    if ((ButtonKeys::IsHandbrake(key) && settings.autoHandbrake) ||
        (ButtonKeys::IsThrottle(key) && settings.IsAutoThrottleActive())) {
        return Placement::Hidden;
    }
    // Without a widget the answer is still Shown, though nothing is placed.
    if (widget != nullptr) {
        widget->GetTransform().SetLocalPosition({map.coord.x, map.coord.y, 0.0f});
        widget->SetDimensions(map.size.x, map.size.y);
    }
    return Placement::Shown;
}

} // namespace Module::UI
