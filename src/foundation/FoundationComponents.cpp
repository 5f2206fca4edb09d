#include "foundation/FoundationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "foundation/time/UTCTime.h"

namespace OstrelLib {

void RegisterFoundationComponents() {
    engine::ComponentRegistry::Register<UTCTime>(UTCTime::TypeName);
}

} // namespace OstrelLib
