/*
 * Decides whether a tutorial hint is still required or highlighted by comparing its limits with
 * the count in the player's misc record, which Done raises.
 */
#include "data/settings/RequiredAction.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/RecordIo.h"
#include "engine/core/StaticState.h"

const RequiredAction* RequiredAction::current = nullptr;

namespace {

[[maybe_unused]] const bool currentReset = engine::StaticState::AddReset([] { RequiredAction::current = nullptr; });

} // namespace

int RequiredAction::DoneTimes() const {
    std::int32_t done = 0;
    // Only the count passed back through done is used here; the call's own answer is ignored.
    PlayerDB::Misc().IsRequiredAction(static_cast<std::int32_t>(action), requireTimes, done);
    return done;
}

bool RequiredAction::IsRequired() const {
    if (requireTimes == 0) {
        return true;
    }
    return requireTimes > 0 && DoneTimes() < requireTimes;
}

bool RequiredAction::ShouldHighlightAction() const {
    if (showTimes == 0 || requireTimes == 0) {
        return true;
    }
    // The larger limit wins: with requireTimes 1 and showTimes 3, it highlights until the third
    // doing. With a negative requireTimes, showTimes alone decides.
    return IsRequired() || DoneTimes() < showTimes;
}

void RequiredAction::Done() const {
    if (requireTimes > 0 || showTimes != 0) {
        // Clears the current hint even when it belongs to another rule.
        current = nullptr;
        PlayerDB::Misc().RequiredActionDone(static_cast<std::int32_t>(action));
    }
}

void to_json(engine::Json& json, const RequiredAction& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, RequiredAction& record) {
    RecordIo::Read(json, record);
}
