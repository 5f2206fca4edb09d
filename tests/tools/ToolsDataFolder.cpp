#include "support/TempDataFolderEnvironment.h"

namespace {

// The drives and races read and write player data in a temporary data folder.
[[maybe_unused]] testing::Environment* const dataFolder =
    testing::AddGlobalTestEnvironment(new testing_support::TempDataFolderEnvironment);

} // namespace
