#pragma once

#include "data/services/LeaderboardServices.h"
#include "engine/device/Culture.h"
#include "foundation/time/UTCTime.h"
#include "modes/ModeDB.h"
#include "modes/ModesFixture.h"
#include "modes/events/EventLayout.h"
#include "modes/events/EventLayouts.h"
#include "modes/leaderboards/LeaderboardRules.h"
#include "support/ScopedService.h"

#include <memory>
#include <vector>

namespace events_test {

// A mode holding a rotation, listed first in the mode database.
class RotationMode : public modes_test::ProbeMode, public Module::Core::EventLayouts {};

// The modes fixture with a rotation of layouts made in the test, in UTC unless a test sets another zone.
class EventsFixture : public modes_test::ModesFixture {
protected:
    static constexpr std::int64_t Day = Module::Core::EventLayout::ONE_DAY;

    void SetUp() override {
        ModesFixture::SetUp();
        engine::Culture::SetTimeZone("UTC");
        auto& modes = Module::Core::ModeDB::Instance().gameModes;
        savedModes = modes;
        modes.insert(modes.begin(), engine::Ref<Module::Core::GameMode>(&rotation));
    }
    void TearDown() override {
        Module::Core::ModeDB::Instance().gameModes = savedModes;
        engine::Culture::SetTimeZone(std::nullopt);
        ModesFixture::TearDown();
    }

    // A layout of the days, with the given id, added to the rotation.
    Module::Core::EventLayout& AddLayout(std::int32_t id, std::int32_t days) {
        layouts.push_back(std::make_unique<Module::Core::EventLayout>());
        Module::Core::EventLayout& layout = *layouts.back();
        layout.id = id;
        layout.activeDays = days;
        rotation.eventLayouts.emplace_back(&layout);
        return layout;
    }
    // An event of the slot with the lifetime, added to the layout.
    static Module::Core::Event& AddEvent(Module::Core::EventLayout& layout, EventSlotType type, std::int32_t id,
                                         std::int64_t lifetime) {
        Module::Core::EventGameSlot& slot = *layout.GetSlot(type);
        Module::Core::Event& ev = slot.events.emplace_back();
        ev.slotType = type;
        ev.layoutId = layout.id;
        ev.id = id;
        ev.lifetime = static_cast<std::int32_t>(lifetime);
        return ev;
    }
    static void Now(std::int64_t seconds) { UTCTime::SetTime(seconds); }
    static std::int64_t Start() { return Module::Core::EventLayouts::EventModeStartDate(); }
    Module::Core::EventLayout* Active() const { return rotation.GetActiveEventLayout(); }

    RotationMode rotation;
    std::vector<std::unique_ptr<Module::Core::EventLayout>> layouts;
    std::vector<engine::Ref<Module::Core::GameMode>> savedModes;
    Module::Core::LeaderboardRules rules;
    testing_support::ScopedService<LeaderboardServices> installedRules{rules};
};

} // namespace events_test
