/*
 * Gathers the inputs for race targets and penalties, with a fallback wherever the player's car,
 * its profile, the mode or the chapter is missing.
 */
#include "race/types/RaceTargets.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarSpeedGroupSettings.h"
#include "race/flow/ChapterVariant.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/RacerPlayer.h"

namespace Module::Core {

const Cars::CarSpeedGroupSettings& RaceTargets::PlayerSpeedProfile() {
    // Static because the function returns a reference: the fallback has to outlive the call, and
    // callers without a profile share this one object.
    static const Cars::CarSpeedGroupSettings fallback;
    const RacerPlayer* player = RacerPlayer::Existing();
    const Cars::CarSpeedGroupSettings* profile = player && player->car ? player->car->GetSpeedProfile() : nullptr;
    return profile ? *profile : fallback;
}

int RaceTargets::RequiredCarLevel() {
    return RaceModeSeam::current ? RaceModeSeam::current->RequiredCarLevel() : -1;
}

void RaceTargets::SetPenaltyTimes(const std::vector<Racer*>& racers, const Chapters::ChapterVariant* chapter) {
    for (Racer* racer : racers) {
        if (racer && racer->car) {
            const Cars::CarSpeedProfileType profile = racer->car->GetSpeedProfileType();
            racer->penaltyTime =
                chapter ? chapter->GetPenaltyTime(profile) : Chapters::ChapterVariant::FallbackPenaltyTime;
        }
    }
}

} // namespace Module::Core
