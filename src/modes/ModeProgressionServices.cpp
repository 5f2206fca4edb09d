#include "modes/ModeProgressionServices.h"

#include "modes/ModeDB.h"

namespace Module::Core {

void ModeProgressionServices::ResetModeCache() {
    ModeDB::ResetCache();
}

} // namespace Module::Core
