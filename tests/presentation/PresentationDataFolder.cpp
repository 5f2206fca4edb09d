#include "support/TempDataFolderEnvironment.h"

namespace {

// The race presentation's tests boot the game on player data in a temporary data folder.
[[maybe_unused]] testing::Environment* const dataFolder =
    testing::AddGlobalTestEnvironment(new testing_support::TempDataFolderEnvironment);

} // namespace
