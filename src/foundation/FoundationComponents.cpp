/*
 * Registers the game clock and the swipe detector with the engine's component registry, each under
 * its own TypeName constant.
 */
#include "foundation/FoundationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "foundation/input/SwipeInput.h"
#include "foundation/time/UTCTime.h"

namespace OstrelLib {

void RegisterFoundationComponents() {
    engine::ComponentRegistry::Register<UTCTime>(UTCTime::TypeName);
    engine::ComponentRegistry::Register<SwipeInput>(SwipeInput::TypeName);
}

} // namespace OstrelLib
