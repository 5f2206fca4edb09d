/*
 * Decides from the player's stored action counts whether a rule is still required or highlighted,
 * and holds the one current rule until Done or a static-state reset clears it.
 */
#include "ui/services/HudServices.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "engine/core/StaticState.h"

#include <cstdint>

namespace {

const RequiredAction* currentRule = nullptr;
[[maybe_unused]] const bool currentRuleReset = engine::StaticState::AddReset([] { currentRule = nullptr; });

} // namespace

int UiHudServices::ShownTimes(const RequiredAction& rule) {
    std::int32_t shown = 0;
    // Called only for the count it writes to shown; its own answer is ignored.
    PlayerDB::Misc().IsRequiredAction(static_cast<std::int32_t>(rule.action), rule.requireTimes, shown);
    return shown;
}

bool UiHudServices::IsRequired(const RequiredAction& rule) {
    if (rule.requireTimes == 0) {
        return true;
    }
    // With requireTimes 3, counts 0 to 2 are required and 3 is not; a negative value is never
    // required.
    return rule.requireTimes > 0 && ShownTimes(rule) < rule.requireTimes;
}

bool UiHudServices::ShouldHighlightAction(const RequiredAction& rule) {
    if (rule.showTimes == 0 || rule.requireTimes == 0) {
        return true;
    }
    // With requireTimes 1 and showTimes 3, the highlight outlasts the requirement through counts 1
    // and 2.
    return IsRequired(rule) || ShownTimes(rule) < rule.showTimes;
}

void UiHudServices::Done(const RequiredAction& rule) {
    if (rule.requireTimes > 0 || rule.showTimes != 0) {
        currentRule = nullptr;
        PlayerDB::Misc().RequiredActionDone(static_cast<std::int32_t>(rule.action));
    }
}

const RequiredAction* UiHudServices::CurrentRule() {
    return currentRule;
}

void UiHudServices::SetCurrentRule(const RequiredAction* rule) {
    // Only the pointer is kept, so the rule must outlive its use here.
    currentRule = rule;
}
