/*
 * Checks who owns a component name after it is registered twice, replaced, or forgotten by a
 * shutdown. The tests create a component by name and use dynamic_cast to see which type the name
 * now stands for.
 */
#include "engine/core/ComponentRegistry.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using engine::ComponentRegistry;

class First : public engine::Component {};
class Second : public engine::Component {};

class ComponentRegistryTest : public testing_support::EngineTest {};

TEST_F(ComponentRegistryTest, ASecondRegistrationOfANameIsRefusedAndTheFirstStays) {
    testing_support::LogCapture log;
    EXPECT_TRUE(ComponentRegistry::Register<First>("Twice"));
    EXPECT_FALSE(ComponentRegistry::Register<Second>("Twice"));
    EXPECT_TRUE(log.Contains("'Twice' is registered already"));
    // A refusal is also recorded by name, so it can be found after the log line has gone by.
    EXPECT_EQ(ComponentRegistry::Refused(), std::vector<std::string>{"Twice"});
    EXPECT_NE(dynamic_cast<First*>(ComponentRegistry::Create("Twice").get()), nullptr);
}

TEST_F(ComponentRegistryTest, AnExplicitReplaceTakesOverAndSaysSo) {
    ComponentRegistry::Register<First>("Replaced");
    // The capture starts after the first registration, so it holds just what Replace logs.
    testing_support::LogCapture log;
    ComponentRegistry::Replace<Second>("Replaced");
    EXPECT_TRUE(log.Contains("'Replaced' is replaced"));
    EXPECT_NE(dynamic_cast<Second*>(ComponentRegistry::Create("Replaced").get()), nullptr);
}

TEST_F(ComponentRegistryTest, TheEnginesShutdownForgetsTheRegisteredTypesAndTheRefusals) {
    ComponentRegistry::Register<First>("Forgotten");
    ComponentRegistry::Register<Second>("Forgotten");
    engine::Engine::Shutdown();
    engine::Engine::Boot();
    EXPECT_FALSE(ComponentRegistry::IsRegistered("Forgotten"));
    EXPECT_TRUE(ComponentRegistry::Refused().empty());
    // The new boot registers the engine's own types again, so just the names added by the test are
    // gone.
    EXPECT_TRUE(ComponentRegistry::IsRegistered("BoxCollider"));
}

} // namespace
