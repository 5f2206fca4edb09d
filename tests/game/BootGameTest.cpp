/*
 * Boots and shuts down the whole game and checks that global state does not leak from one run to
 * the next, that a normal run logs nothing above Info, and that a duplicate component type stops
 * the boot with a clear error. The tests share static services, events, clock and registry, so
 * each successful boot is paired with a shutdown.
 */
#include "game/BootGame.h"

#include "cars/controller/CarController.h"
#include "cars/services/GameManagerServices.h"
#include "data/services/CarCatalogueServices.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/math/Random.h"
#include "foundation/time/UTCTime.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

void Listener() {}

TEST(BootGameTest, AShutdownLeavesNothingOfTheRunForTheNextBoot) {
    BootGame();
    // Compared with the first draw after the second boot: equal values mean that booting puts the
    // shared generator back to the same state.
    const float firstDraw = engine::Random::Shared().Value();
    Module::Core::GameManagerServices manager;
    Module::Core::GameManagerServices::Install(&manager);
    Module::Cars::CarController::OnHalfPathComplete.Add(&Listener);
    UTCTime::SetTime(1'900'000'000);
    engine::ComponentRegistry::Register("BootGameTest.Extra", [] { return nullptr; });
    ShutdownGame();

    EXPECT_FALSE(Module::Core::GameManagerServices::IsInstalled());
    EXPECT_TRUE(Module::Cars::CarController::OnHalfPathComplete.IsEmpty());
    EXPECT_FALSE(engine::ComponentRegistry::IsRegistered("BootGameTest.Extra"));
    EXPECT_NE(UTCTime::Time(), 1'900'000'000);
    BootGame();
    EXPECT_TRUE(CarCatalogueServices::IsInstalled());
    EXPECT_EQ(engine::Random::Shared().Value(), firstDraw);
    ShutdownGame();
}

TEST(BootGameTest, TheWholeGameBootsWithoutAWarningOrAnError) {
    testing_support::LogCapture log;
    BootGame();
    ShutdownGame();
    // Checked after the shutdown, so the entries it writes count as well.
    for (const testing_support::LogCapture::Entry& entry : log.Entries()) {
        EXPECT_EQ(entry.level, engine::LogLevel::Info) << entry.message;
    }
}

TEST(BootGameTest, AComponentTypeRegisteredTwiceFailsTheBootAndNamesTheType) {
    // Takes the name before the boot does, so the game's own registration is the second one and
    // collides.
    engine::ComponentRegistry::Register("GameManager", [] { return nullptr; });
    try {
        BootGame();
        ADD_FAILURE() << "the boot went on";
    } catch (const BootError& error) {
        EXPECT_STREQ(error.what(), "The game cannot boot: the component type 'GameManager' is registered twice");
    }
    // The failed boot must also empty the registry, including the entry made by this test, which
    // makes no call to ShutdownGame.
    EXPECT_FALSE(engine::ComponentRegistry::IsRegistered("GameManager"));
}

} // namespace
