#include "support/TempDataFolderEnvironment.h"

namespace {

// The player data of the game modes' tests lives in a temporary data folder.
[[maybe_unused]] testing::Environment* const dataFolder =
    testing::AddGlobalTestEnvironment(new testing_support::TempDataFolderEnvironment);

} // namespace
