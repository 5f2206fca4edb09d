/*
 * Decides when to ask for a rating, records applied operations by version, and moves the tutorial
 * and its hint counters forward. The rating delay is kept as an absolute time that is compared
 * with the UTC clock, while the race counter it also depends on is static and shared by all
 * instances.
 */
#include "data/records/PlayerMiscData.h"

#include "data/records/RecordIo.h"
#include "foundation/time/UTCTime.h"

#include <limits>

bool PlayerMiscData::ShouldAskRateUs() const {
    return feedbackStars == 0 && rateCounter >= 2 && (askFeedbackTime == 0 || askFeedbackTime < UTCTime::Time());
}

void PlayerMiscData::FeedbackRejected() {
    // The old value is read before the assignment; 0 marks that nothing was postponed yet and
    // picks the shorter delay.
    askFeedbackTime = UTCTime::Time() + (askFeedbackTime == 0 ? FirstFeedbackDelay : LaterFeedbackDelay);
}

void PlayerMiscData::SetModifiedOperationDone(std::int32_t op, std::int32_t ver) {
    modOpVer[op] = ver;
}

bool PlayerMiscData::IsModifiedOperationDone(const std::pair<std::int32_t, std::int32_t>& operation) const {
    const std::int32_t* version = modOpVer.Find(operation.first);
    // Versions must match exactly: an operation stored under 12 is not done for 13.
    return version != nullptr && *version == operation.second;
}

void PlayerMiscData::TutorialProgressComplete() {
    const auto progress = static_cast<std::int32_t>(tutorialProgress);
    // Step 2 moves to 3, which has no enumerator but fits the enum's fixed underlying type; 3
    // stays 3.
    if (progress <= 2) {
        tutorialProgress = static_cast<TutorialProgress>(progress + 1);
    }
}

void PlayerMiscData::RequiredActionDone(std::int32_t actionId) {
    std::uint8_t& count = requiredActions[actionId];
    // A count that wrapped to 0 would make a hint done 256 times required again.
    if (count < std::numeric_limits<std::uint8_t>::max()) {
        ++count;
    }
}

bool PlayerMiscData::IsRequiredAction(std::int32_t actionId, std::int8_t times, std::int32_t& shownTimes) const {
    if (const std::uint8_t* count = requiredActions.Find(actionId)) {
        shownTimes = *count;
        return shownTimes < times;
    }
    shownTimes = 0;
    return true;
}

void PlayerMiscData::Reset() {
    tutorialProgress = TutorialProgress::Cinematic;
    tutorialLivery = false;
    tutorialPathToGlory = false;
}

void to_json(engine::Json& json, const PlayerMiscData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerMiscData& record) {
    RecordIo::Read(json, record);
}
