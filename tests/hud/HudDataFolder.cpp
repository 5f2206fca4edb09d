#include "support/TempDataFolderEnvironment.h"

namespace {

// The player data and the control layouts of the HUD tests live in a temporary data folder.
[[maybe_unused]] testing::Environment* const dataFolder =
    testing::AddGlobalTestEnvironment(new testing_support::TempDataFolderEnvironment);

} // namespace
