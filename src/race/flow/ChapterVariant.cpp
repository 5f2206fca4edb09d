#include "race/flow/ChapterVariant.h"

#include "race/flow/Chapter.h"

namespace Module::Core {

int ChapterVariant::GetBestTime(const Cars::CarSpeedGroupSettings& profile, int carLevel) const {
    return main ? main->GetBestTimeScore(profile, carLevel) : FallbackBestTime;
}

int ChapterVariant::GetBestDriftPts(const Cars::Car& car, int carLevel) const {
    return main ? main->GetBestDriftScore(car, carLevel) : FallbackBestDriftPts;
}

float ChapterVariant::GetPenaltyTime(Cars::CarSpeedProfileType type) const {
    return main ? main->GetPenaltyTime(type) : FallbackPenaltyTime;
}

bool ChapterVariant::IsLoop() const {
    return main != nullptr && main->closedCircuit;
}

} // namespace Module::Core
