#pragma once

#include "data/records/Currency.h"
#include "engine/core/Component.h"
#include "engine/device/Application.h"
#include "online/gameservices/SignInStatus.h"

#include <cstdint>
#include <optional>
#include <string>

class Sku;

namespace Module::Online {

// The analytics facade game code reports notable moments to. Its switch stays off and no analytics client is built,
// so no operation sends anything and nothing leaves the game; what is left is the remembered offer, watch-ad offer
// and race, kept and forgotten as the reports of them would. The component lives in the boot scene and survives
// scene loads. Template data: {"type": "FB"}.
class FB : public engine::Component {
public:
    static constexpr const char* TypeName = "FB";
    static constexpr const char* appName = "TRELUNE";
    static constexpr const char* LAUNCH_SCREEN = "Launch Screen";
    static constexpr const char* NOT_SET = "NOT_SET";
    // The switch: nothing turns it on.
    static constexpr bool googleAnalyticsActive = false;

    // The shared state, one copy for the process.
    struct Remembered {
        std::optional<std::string> lastOfferSku;
        std::optional<std::string> lastOfferLocation;
        std::optional<std::string> lastWatchAdOfferId;
        std::optional<std::string> lastWatchAdOfferLocation;
        std::optional<std::string> lastPlayedMode;
        std::optional<std::string> lastPlayedLevel;
        std::optional<std::string> lastPlayedCar;
        std::optional<std::string> lastPlayedSource;
        std::int32_t lastPlayedTotalNum = 0;
        std::int32_t lastPlayedRaceInd = 0;
    };
    static const Remembered& State();
    static FB* Instance();
    static bool InitRequired();

    // The screen the quit report names: the top menu's analytics title, else its object name, else NOT_SET.
    static std::string ExitScreen();
    bool Quiting() const { return quiting; }

    // Remembered whatever the switch.
    static void LogPresentOffer(const Sku& sku, const std::string& location);
    static void LogAcceptOffer();
    static void LogRejectOffer();
    static void LogWatchAdOfferPresent(const std::string& promoId, const std::string& location);
    static void LogWatchAdOfferAccept();
    static void LogWatchAdOfferReject();
    static void LogRaceStart(const std::string& mode, const std::string& levelName, const std::string& car,
                             std::int32_t raceIndex, std::int32_t totalPlayed, const std::string& playSource);
    static void LogRaceEnd(bool success, std::int32_t score, std::int32_t extraScore);

    // Reports that only send: with the switch off they do nothing.
    static void LogScreen(const std::string& screen) { (void)screen; }
    static void LogAppOpen() {}
    static void LogExitGame(const std::string& screen) { (void)screen; }
    static void LogSignIn(const std::string& method, const std::string& username) { (void)method, (void)username; }
    static void ReportLoginError(const std::string& method, SignInStatus status) { (void)method, (void)status; }
    static void LogProfileCreate(bool remote) { (void)remote; }
    static void LogTutorialBegin() {}
    static void LogTutorialComplete(bool state) { (void)state; }
    static void LogSpendCurrency(FundType type, std::int32_t amount, const std::string& location) {
        (void)type, (void)amount, (void)location;
    }
    static void LogEarnCurrency(FundType type, std::int32_t amount, const std::string& location) {
        (void)type, (void)amount, (void)location;
    }
    static void LogAcceptLuckyTime(bool free, const std::string& location) { (void)free, (void)location; }
    static void LogRejectLuckyTime(bool free, const std::string& location) { (void)free, (void)location; }
    static void LogAcceptGiftBoxOffer(const std::string& location) { (void)location; }
    static void LogRejectGiftBoxOffer(const std::string& location) { (void)location; }
    static void LogInsufficientFunds(FundType type, std::int32_t itemPrice, const std::string& car,
                                     const std::string& location) {
        (void)type, (void)itemPrice, (void)car, (void)location;
    }
    static void LogPresentOffer(FundType type) { (void)type; }
    static void LogPurchaseLivery(const std::string& car, std::int32_t livery) { (void)car, (void)livery; }
    static void LogPurchaseAvatar(const std::string& avatarName, std::int32_t avatar) {
        (void)avatarName, (void)avatar;
    }
    static void LogFuelRefillAll(std::int32_t amount, std::int32_t gold) { (void)amount, (void)gold; }
    static void LogFuelRefillWatchAd(bool rewardedInterstitial) { (void)rewardedInterstitial; }
    static void LogFuelTankUpgrade(std::int32_t level) { (void)level; }
    static void LogLevelUp(std::int32_t level) { (void)level; }
    static void LogNotificationClick(const std::string& category) { (void)category; }
    static void LogPosterComplete(const std::string& car) { (void)car; }
    static void LogCarComplete(const std::string& car, std::int32_t totalPlayed) { (void)car, (void)totalPlayed; }
    static void LogCarUnlock(const std::string& car) { (void)car; }
    static void LogCarRepairStart(const std::string& car, std::int32_t fund, std::int32_t price) {
        (void)car, (void)fund, (void)price;
    }
    static void LogCarRepairTimeUp(const std::string& car) { (void)car; }
    static void LogCarRepairSkipAd(const std::string& car) { (void)car; }
    static void LogCarRepairSkip(const std::string& car, std::int32_t remainingTime, std::int32_t price) {
        (void)car, (void)remainingTime, (void)price;
    }
    static void LogCarUpgrade(const std::string& car, std::int32_t level) { (void)car, (void)level; }
    static void LogLuckyTimeSpinAmount(std::int32_t sessionSpins, std::int32_t totalSpins) {
        (void)sessionSpins, (void)totalSpins;
    }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // The quit report, made once.
    void OnQuit();

    bool quiting = false;
    engine::Application::HandlerId quitHandler = 0;
};

} // namespace Module::Online
