/*
 * Clears Current on destruction, but only while it points to this racer.
 */
#include "cars/race/RacerPlayer.h"

namespace Module::Core {

RacerPlayer::~RacerPlayer() {
    if (Current == this) {
        Current = nullptr;
    }
}

} // namespace Module::Core
