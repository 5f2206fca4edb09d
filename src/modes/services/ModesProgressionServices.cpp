/*
 * The default shows no reward screens: it reports the end before returning, so a caller must be
 * ready for that callback.
 */
#include "modes/services/ModesProgressionServices.h"

#include "race/services/RaceProgressionServices.h"

namespace Module::Core {

void ModesProgressionServices::OpenForCareer(IRewardSequenceListener& listener, bool showLevelUp,
                                             bool seasonCompleted) {
    (void)showLevelUp;
    (void)seasonCompleted;
    listener.OnRewardSequenceFinish();
}

} // namespace Module::Core
