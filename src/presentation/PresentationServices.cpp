#include "presentation/PresentationServices.h"

namespace Module::Presentation {

void PresentationServices::Install() {}

} // namespace Module::Presentation
