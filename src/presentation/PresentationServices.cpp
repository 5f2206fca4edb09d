#include "presentation/PresentationServices.h"

#include "presentation/services/PresentationCarServices.h"
#include "presentation/services/PresentationRaceServices.h"

namespace Module::Presentation {

void PresentationServices::Install() {
    static PresentationCarServices cars;
    Cars::CarPresentationServices::Install(&cars);
    static PresentationRaceServices race;
    Core::RacePresentationServices::Install(&race);
}

} // namespace Module::Presentation
