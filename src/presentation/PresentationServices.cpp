/*
 * Builds the four service objects of the race presentation and installs a pointer to each in its
 * slot.
 */
#include "presentation/PresentationServices.h"

#include "presentation/services/PresentationCarServices.h"
#include "presentation/services/PresentationModesServices.h"
#include "presentation/services/PresentationRaceServices.h"
#include "presentation/services/PresentationUiServices.h"

namespace Module::Presentation {

// The objects are function-local statics: built on the first call and kept until program exit, so
// the installed pointers outlive Install.
void PresentationServices::Install() {
    static PresentationCarServices cars;
    Cars::CarPresentationServices::Install(&cars);
    static PresentationRaceServices race;
    Core::RacePresentationServices::Install(&race);
    static PresentationModesServices modes;
    Core::ModesPresentationServices::Install(&modes);
    static PresentationUiServices ui;
    UiPresentationServices::Install(&ui);
}

} // namespace Module::Presentation
