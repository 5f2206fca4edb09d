#pragma once

#include "engine/core/StaticState.h"

// A static event field (a Callback or CallbackEvent) whose listeners the game's shutdown drops, so listeners of
// one boot never hear the next one's raises.
template <typename Event> class StaticEvent : public Event {
public:
    StaticEvent() {
        engine::StaticState::AddReset([this] { this->Clear(); });
    }
    StaticEvent(const StaticEvent&) = delete;
    StaticEvent& operator=(const StaticEvent&) = delete;
};
