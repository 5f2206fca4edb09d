/*
 * Exercises the analytics facade through what it remembers between calls and through the requests
 * it makes. Presenting an offer or starting a race fills a shared static record; the matching
 * answer or end clears it again. Most tests therefore need no facade object at all and read the
 * record through FB::State(). Two tests create the component itself, to check that reports stay
 * inside the game and how its single instance lives and dies.
 */
#include "online/analytics/FB.h"
#include "data/records/BundleProduct.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/device/Application.h"
#include "support/EngineTest.h"
#include "support/HeldTransport.h"

#include <gtest/gtest.h>

namespace online_tests {

namespace {

using Module::Online::FB;

class FBTest : public testing_support::EngineTest {
protected:
    // The remembered record is static, so the reset keeps one test's offer or race out of the
    // next.
    void TearDown() override {
        EngineTest::TearDown();
        engine::StaticState::ResetAll();
    }
    static FB& MakeFacade() { return engine::SceneObject::Create("Analytics").AddComponent<FB>(); }
    static BundleProduct Pack() {
        BundleProduct pack;
        pack.id = "gold_pack_1";
        return pack;
    }
};

// Accepting and rejecting clear the same two fields, and sku and location go together. The leading
// reject covers an answer that arrives with no offer open.
TEST_F(FBTest, AnOfferIsRememberedUntilItIsAnsweredAndARejectWithoutOneChangesNothing) {
    FB::LogRejectOffer();
    EXPECT_FALSE(FB::State().lastOfferSku.has_value());
    EXPECT_FALSE(FB::State().lastOfferLocation.has_value());

    FB::LogPresentOffer(Pack(), "Store");
    EXPECT_EQ(FB::State().lastOfferSku, "gold_pack_1");
    EXPECT_EQ(FB::State().lastOfferLocation, "Store");
    FB::LogAcceptOffer();
    EXPECT_FALSE(FB::State().lastOfferSku.has_value());
    EXPECT_FALSE(FB::State().lastOfferLocation.has_value());

    FB::LogPresentOffer(Pack(), "Garage");
    FB::LogRejectOffer();
    EXPECT_FALSE(FB::State().lastOfferSku.has_value());
}

TEST_F(FBTest, AWatchAdOfferAcceptedTwiceIsForgottenAtTheFirst) {
    FB::LogWatchAdOfferPresent("fuel_ad", "FuelMenu");
    EXPECT_EQ(FB::State().lastWatchAdOfferId, "fuel_ad");
    EXPECT_EQ(FB::State().lastWatchAdOfferLocation, "FuelMenu");
    FB::LogWatchAdOfferAccept();
    EXPECT_FALSE(FB::State().lastWatchAdOfferId.has_value());
    EXPECT_FALSE(FB::State().lastWatchAdOfferLocation.has_value());
    // With the id already cleared, a second accept finds nothing to answer and must leave the
    // record empty.
    FB::LogWatchAdOfferAccept();
    EXPECT_FALSE(FB::State().lastWatchAdOfferId.has_value());

    FB::LogWatchAdOfferPresent("cash_ad", "Garage");
    FB::LogWatchAdOfferReject();
    EXPECT_FALSE(FB::State().lastWatchAdOfferId.has_value());
}

TEST_F(FBTest, AStartedRaceIsForgottenByItsEnd) {
    FB::LogRaceEnd(true, 10, 0);
    // Zero is the value of a record no race has touched; a race that really ended leaves -1. The 0
    // here thus shows that the unmatched end returned without clearing anything.
    EXPECT_EQ(FB::State().lastPlayedTotalNum, 0) << "no race remembered: nothing changes";

    FB::LogRaceStart("VS", "Dunes", "car_07", 3, 12, "MainMenu");
    // The reference stays bound to the live record, so the checks after LogRaceEnd see the cleared
    // fields and not a copy.
    const FB::Remembered& state = FB::State();
    EXPECT_EQ(state.lastPlayedMode, "VS");
    EXPECT_EQ(state.lastPlayedLevel, "Dunes");
    EXPECT_EQ(state.lastPlayedCar, "car_07");
    EXPECT_EQ(state.lastPlayedSource, "MainMenu");
    EXPECT_EQ(state.lastPlayedRaceInd, 3);
    EXPECT_EQ(state.lastPlayedTotalNum, 12);
    FB::LogRaceEnd(false, 0, 0);
    EXPECT_FALSE(state.lastPlayedMode.has_value());
    EXPECT_FALSE(state.lastPlayedLevel.has_value());
    EXPECT_FALSE(state.lastPlayedCar.has_value());
    EXPECT_FALSE(state.lastPlayedSource.has_value());
    EXPECT_EQ(state.lastPlayedRaceInd, -1);
    EXPECT_EQ(state.lastPlayedTotalNum, -1);
}

TEST_F(FBTest, WithTheSwitchOffNoReportLeavesTheGame) {
    // The transport is in place before the facade exists, so a request made while the component
    // starts would be counted too.
    testing_support::HeldTransport transport;
    FB& facade = MakeFacade();
    FB::LogScreen("Garage");
    FB::LogAppOpen();
    FB::LogSignIn("desktop", "Mira");
    FB::LogProfileCreate(true);
    FB::LogTutorialBegin();
    FB::LogSpendCurrency(FundType::Gold, 10, "Store");
    FB::LogPresentOffer(Pack(), "Store");
    FB::LogAcceptOffer();
    FB::LogPurchaseAvatar("Fox", 4);
    FB::LogRaceStart("VS", "Dunes", "car_07", 1, 1, "MainMenu");
    FB::LogRaceEnd(true, 1, 0);
    FB::LogLevelUp(5);
    FB::LogCarUnlock("car_07");
    engine::Application::Quit(0);
    EXPECT_TRUE(facade.Quiting());
    // Reports may leave on a later frame; the count is read only after ten frames have given them
    // the chance.
    RunFrames(10);
    EXPECT_EQ(transport.Requests(), 0);
}

TEST_F(FBTest, TheBootScenesFacadeOutlivesLaterOnesAndForgetsEverythingWhenDestroyed) {
    EXPECT_TRUE(FB::InitRequired());
    FB& first = MakeFacade();
    EXPECT_EQ(FB::Instance(), &first);
    EXPECT_FALSE(FB::InitRequired());
    // The Ref turns false once its object is destroyed, so it can be tested safely after the frame
    // in which the second facade goes.
    const engine::Ref<FB> second = &MakeFacade();
    RunFrames(1);
    EXPECT_FALSE(second) << "a later boot scene's facade goes";
    EXPECT_EQ(FB::Instance(), &first);
    EXPECT_EQ(FB::ExitScreen(), FB::NOT_SET) << "no menu system";

    FB::LogRaceStart("VS", "Dunes", "car_07", 1, 1, "MainMenu");
    FB::LogWatchAdOfferPresent("fuel_ad", "FuelMenu");
    engine::Destroy(&first.GetSceneObject());
    // Destroy takes effect as frames run, so the instance is checked only after one has passed.
    RunFrames(1);
    EXPECT_EQ(FB::Instance(), nullptr);
    EXPECT_TRUE(FB::InitRequired());
    EXPECT_FALSE(FB::State().lastPlayedMode.has_value());
    EXPECT_FALSE(FB::State().lastWatchAdOfferId.has_value());
    // The record is back at its untouched 0, not the -1 a finished race leaves, so destruction
    // resets it as a whole.
    EXPECT_EQ(FB::State().lastPlayedTotalNum, 0);
}

} // namespace

} // namespace online_tests
