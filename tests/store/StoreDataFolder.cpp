#include "support/TempDataFolderEnvironment.h"

namespace {

// The player data and the sandbox account of the store tests live in a temporary data folder.
[[maybe_unused]] testing::Environment* const dataFolder =
    testing::AddGlobalTestEnvironment(new testing_support::TempDataFolderEnvironment);

} // namespace
