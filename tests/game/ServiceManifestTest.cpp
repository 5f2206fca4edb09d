/*
 * Checks the list of service slots from two sides: against the slot classes declared in the source
 * headers, and against what is installed after a full boot. One table pairs each slot's name with
 * a function that tells whether it is installed, and a second map names the slots expected to be
 * still empty. The source comparison keeps the table complete, which matters because the boot test
 * looks only at slots in that table. A new slot class therefore fails the second test until it is
 * listed, and then the first until it is installed or marked as waiting.
 */
#include "cars/presentation/CarPresentationServices.h"
#include "cars/services/CarModeServices.h"
#include "cars/services/CarOnlineServices.h"
#include "cars/services/CarRaceServices.h"
#include "cars/services/CarStoreServices.h"
#include "cars/services/CarUiServices.h"
#include "cars/services/GameManagerServices.h"
#include "cars/services/GameModeServices.h"
#include "data/services/AdServices.h"
#include "data/services/AvatarServices.h"
#include "data/services/BonusSpinServices.h"
#include "data/services/CarCatalogueServices.h"
#include "data/services/DeviceServices.h"
#include "data/services/LeaderboardServices.h"
#include "data/services/LocalizationServices.h"
#include "data/services/MigrationDialogServices.h"
#include "data/services/OnlineServices.h"
#include "data/services/ProfileCatalogueServices.h"
#include "data/services/ProgressionServices.h"
#include "data/services/StoreServices.h"
#include "data/services/TrophyServices.h"
#include "foundation/services/ConnectivityCheck.h"
#include "foundation/services/InputSettings.h"
#include "game/BootGame.h"
#include "garage/services/GarageStoreServices.h"
#include "modes/services/ModesGarageServices.h"
#include "modes/services/ModesHudServices.h"
#include "modes/services/ModesOnlineServices.h"
#include "modes/services/ModesPresentationServices.h"
#include "modes/services/ModesProgressionServices.h"
#include "modes/services/ModesStoreServices.h"
#include "online/services/OnlineProgressionServices.h"
#include "online/services/OnlineStoreServices.h"
#include "race/services/GameModeFactory.h"
#include "race/services/RaceHudServices.h"
#include "race/services/RaceModeServices.h"
#include "race/services/RaceOnlineServices.h"
#include "race/services/RacePresentationServices.h"
#include "race/services/RaceProgressionServices.h"
#include "race/services/RaceStoreServices.h"
#include "ui/services/GarageServices.h"
#include "ui/services/HudServices.h"
#include "ui/services/ModeServices.h"
#include "ui/services/OnlineServices.h"
#include "ui/services/PresentationServices.h"
#include "ui/services/ProgressionServices.h"
#include "ui/services/StoreServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Module::Core;

// Holds services of unrelated types in one list by keeping just a name and a function pointer.
struct Slot {
    std::string name;
    // A plain function pointer, so IsInstalled has to be a static function without parameters that
    // returns bool. It is called inside the test and so answers for that moment, not for the
    // moment the table was built.
    bool (*installed)();
};

// The name is written by hand and has to equal the class name without its namespace, because the
// source scan captures that bare word. Module::Online::OnlineStoreServices, for example, is listed
// as "OnlineStoreServices".
template <typename Service> Slot SlotOf(std::string name) {
    return {std::move(name), &Service::IsInstalled};
}

// Every slot through which a subsystem reaches a service of one built above it. A new slot goes in here.
const std::vector<Slot>& AllSlots() {
    // Built on the first call and shared by later ones. Only names and function addresses are
    // stored, so the table can be built before or after the boot.
    static const std::vector<Slot> slots = {
        SlotOf<InputSettings>("InputSettings"),
        SlotOf<OstrelLib::Utils::ConnectivityCheck>("ConnectivityCheck"),
        SlotOf<AdServices>("AdServices"),
        SlotOf<AvatarServices>("AvatarServices"),
        SlotOf<BonusSpinServices>("BonusSpinServices"),
        SlotOf<CarCatalogueServices>("CarCatalogueServices"),
        SlotOf<DeviceServices>("DeviceServices"),
        SlotOf<LeaderboardServices>("LeaderboardServices"),
        SlotOf<LocalizationServices>("LocalizationServices"),
        SlotOf<MigrationDialogServices>("MigrationDialogServices"),
        SlotOf<OnlineServices>("OnlineServices"),
        SlotOf<ProfileCatalogueServices>("ProfileCatalogueServices"),
        SlotOf<ProgressionServices>("ProgressionServices"),
        SlotOf<StoreServices>("StoreServices"),
        SlotOf<TrophyServices>("TrophyServices"),
        SlotOf<Module::Cars::CarPresentationServices>("CarPresentationServices"),
        SlotOf<GameManagerServices>("GameManagerServices"),
        SlotOf<GameModeServices>("GameModeServices"),
        SlotOf<CarModeServices>("CarModeServices"),
        SlotOf<CarOnlineServices>("CarOnlineServices"),
        SlotOf<CarRaceServices>("CarRaceServices"),
        SlotOf<CarStoreServices>("CarStoreServices"),
        SlotOf<CarUiServices>("CarUiServices"),
        SlotOf<UiGarageServices>("UiGarageServices"),
        SlotOf<UiHudServices>("UiHudServices"),
        SlotOf<UiModeServices>("UiModeServices"),
        SlotOf<UiOnlineServices>("UiOnlineServices"),
        SlotOf<UiPresentationServices>("UiPresentationServices"),
        SlotOf<UiProgressionServices>("UiProgressionServices"),
        SlotOf<UiStoreServices>("UiStoreServices"),
        SlotOf<GameModeFactory>("GameModeFactory"),
        SlotOf<ModesGarageServices>("ModesGarageServices"),
        SlotOf<ModesHudServices>("ModesHudServices"),
        SlotOf<ModesOnlineServices>("ModesOnlineServices"),
        SlotOf<ModesPresentationServices>("ModesPresentationServices"),
        SlotOf<ModesProgressionServices>("ModesProgressionServices"),
        SlotOf<ModesStoreServices>("ModesStoreServices"),
        SlotOf<RaceHudServices>("RaceHudServices"),
        SlotOf<RaceModeServices>("RaceModeServices"),
        SlotOf<RaceOnlineServices>("RaceOnlineServices"),
        SlotOf<RacePresentationServices>("RacePresentationServices"),
        SlotOf<RaceProgressionServices>("RaceProgressionServices"),
        SlotOf<RaceStoreServices>("RaceStoreServices"),
        SlotOf<Module::Online::OnlineProgressionServices>("OnlineProgressionServices"),
        SlotOf<Module::Online::OnlineStoreServices>("OnlineStoreServices"),
        SlotOf<Module::Garage::GarageStoreServices>("GarageStoreServices"),
    };
    return slots;
}

// The slots whose providing subsystem is not built yet, each with the folder of the subsystem that will install it.
// A subsystem that lands installs its slots from its one install point and takes its rows off here.
const std::map<std::string, std::string>& WaitingSlots() {
    // The key has to match a name in AllSlots exactly. The folder is used only in the failure
    // messages.
    static const std::map<std::string, std::string> waiting = {
        {"AdServices", "store"},
        {"BonusSpinServices", "modes"},
        {"ModesGarageServices", "garage"},
        {"ModesProgressionServices", "progression"},
        {"OnlineProgressionServices", "progression"},
        {"RaceProgressionServices", "progression"},
        {"UiGarageServices", "garage"},
        {"UiProgressionServices", "progression"},
    };
    return waiting;
}

// The slot classes the sources declare, by name.
std::set<std::string> DeclaredSlots() {
    // The sources are expected next to the content folder, so the variable has to be set and to
    // end without a slash: /work/content gives /work/src, while /work/content/ would give
    // /work/content/src.
    const std::filesystem::path sources =
        std::filesystem::path(std::getenv("TRELUNE_CONTENT_DIR")).parent_path() / "src";
    // The \1 demands that the template argument repeats the class name, as in "class AdServices :
    // public ServiceSlot<AdServices>". The spacing has to match too, and a class marked final or
    // given a namespace-qualified argument is not found.
    const std::regex declaration(R"(class (\w+) : public ServiceSlot<\1>)");
    std::set<std::string> declared;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
        // Only .h files are read, so a slot class declared in a .cpp file does not count as
        // declared.
        if (entry.path().extension() != ".h") {
            continue;
        }
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        // The text is kept in a named string because the regex iterators point into it and it has
        // to outlive the loop below.
        const std::string content = text.str();
        // The default-constructed iterator, end, marks the end of the matches, so a header without
        // a slot runs the loop zero times.
        for (std::sregex_iterator it(content.begin(), content.end(), declaration), end; it != end; ++it) {
            // Group 1 is the bare class name. The set drops repeats, so equal names in two
            // namespaces count as one.
            declared.insert((*it)[1].str());
        }
    }
    return declared;
}

// Boots once and compares each slot with the waiting map in both directions. StoreServices has no
// row there and has to be installed; AdServices has one and has to be empty, so the day its
// subsystem installs it this test fails until the row is removed.
TEST(ServiceManifestTest, AFullBootInstallsEverySlotButThoseWaitingForTheirSubsystem) {
    BootGame();
    for (const Slot& slot : AllSlots()) {
        const auto waiting = WaitingSlots().find(slot.name);
        if (waiting == WaitingSlots().end()) {
            EXPECT_TRUE(slot.installed()) << slot.name << " is installed by no subsystem at boot";
        } else {
            EXPECT_FALSE(slot.installed())
                << slot.name << " is installed now: take it off the slots waiting for " << waiting->second;
        }
    }
    // The loop uses EXPECT, which carries on after a failure, so one run reports every wrong slot
    // and still gets to this shutdown.
    ShutdownGame();
}

// Needs no boot: it compares names only, the table's against those found in the headers.
TEST(ServiceManifestTest, TheManifestNamesEverySlotTheSourcesDeclareAndNoOther) {
    std::set<std::string> listed;
    for (const Slot& slot : AllSlots()) {
        listed.insert(slot.name);
    }
    std::set<std::string> declared = DeclaredSlots();
    // These two are listed in the table and added here by hand, so the comparison does not depend
    // on the scan finding them. Inserting a name that is already in the set changes nothing.
    declared.insert({"InputSettings", "ConnectivityCheck"});
    // Equality fails both for a declared slot that is not listed and for a listed name that no
    // header declares.
    EXPECT_EQ(listed, declared);
    // The boot test looks up only names from the table, so a misspelt row in the waiting map would
    // never be reached there. This loop catches it.
    for (const auto& [name, subsystem] : WaitingSlots()) {
        EXPECT_TRUE(listed.contains(name)) << name << " waits for " << subsystem << " but is no slot";
    }
}

} // namespace
