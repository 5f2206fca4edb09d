#pragma once

#include "cars/presentation/CarPresentationServices.h"

namespace Module::Presentation {

// What the cars ask of the race presentation, as far as it is built: the race camera's angle.
class PresentationCarServices : public Cars::CarPresentationServices {
public:
    bool IsFPS() override;
};

} // namespace Module::Presentation
