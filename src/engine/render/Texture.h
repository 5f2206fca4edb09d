#pragma once

#include "engine/resources/Asset.h"

namespace engine {

// A texture as game code holds it: a named handle. Pixels live in the drawing back end, which headless has none.
class Texture : public Asset {};

} // namespace engine
