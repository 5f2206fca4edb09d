#pragma once

namespace Module::Store {

// Installs what the store provides to the subsystems below it, and the desktop's store sandbox as the platform's
// store when no other store is installed.
void InstallStoreServices();

} // namespace Module::Store
