#pragma once

#include "engine/core/Component.h"

// An editor placeholder: a component with no fields and no behaviour that scenes may still name.
class OpenEventsMenuButton : public engine::Component {};
