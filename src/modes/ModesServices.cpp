#include "modes/ModesServices.h"

#include "modes/ModeProgressionServices.h"

namespace Module::Core {

void ModesServices::Install() {
    static ModeProgressionServices progression;
    ProgressionServices::Install(&progression);
}

} // namespace Module::Core
