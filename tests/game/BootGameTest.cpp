#include "game/BootGame.h"

#include "cars/controller/CarController.h"
#include "cars/race/GameManagerServices.h"
#include "data/services/CarCatalogueServices.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/math/Random.h"
#include "foundation/time/UTCTime.h"

#include <gtest/gtest.h>

namespace {

void Listener() {}

TEST(BootGameTest, AShutdownLeavesNothingOfTheRunForTheNextBoot) {
    BootGame();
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

} // namespace
