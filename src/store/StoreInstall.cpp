/*
 * Registers one slot object per subsystem, then provides a sandbox store if none is installed. The
 * slots are static because Install receives their addresses, which must stay valid after the
 * function returns.
 */
#include "store/StoreInstall.h"

#include "engine/device/StoreSandbox.h"
#include "foundation/time/UTCTime.h"
#include "store/services/StoreSlots.h"

#include <memory>

namespace Module::Store {

void InstallStoreServices() {
    static StoreDataSlot data;
    static StoreCarSlot car;
    static StoreRaceSlot race;
    static StoreUiSlot ui;
    static StoreModesSlot modes;
    static StoreGarageSlot garage;
    static StoreOnlineSlot online;
    ::StoreServices::Install(&data);
    CarStoreServices::Install(&car);
    Core::RaceStoreServices::Install(&race);
    UiStoreServices::Install(&ui);
    Core::ModesStoreServices::Install(&modes);
    Garage::GarageStoreServices::Install(&garage);
    Online::OnlineStoreServices::Install(&online);
    if (!engine::Purchasing::IsInstalled()) {
        // Static for the same reason: Install gets the bare pointer. Without sandbox content no
        // store is installed.
        static std::unique_ptr<engine::StoreSandbox> sandbox;
        sandbox = engine::StoreSandbox::FromContent();
        if (sandbox) {
            sandbox->SetClock([] { return UTCTime::TimeMS(); });
            engine::Purchasing::Install(sandbox.get());
        }
    }
}

} // namespace Module::Store
