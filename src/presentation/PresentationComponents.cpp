#include "presentation/PresentationComponents.h"

namespace Module::Presentation {

void RegisterPresentationComponents() {}

} // namespace Module::Presentation
