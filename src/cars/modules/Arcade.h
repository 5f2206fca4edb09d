#pragma once

#include "cars/modules/SubModule.h"

namespace Module::Cars {

// Arcade body motion: leans and shakes the visual body pivots; it never moves the rigid body.
class Arcade : public SubModule {};

} // namespace Module::Cars
