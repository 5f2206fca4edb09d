#include "support/TempDataFolderEnvironment.h"

namespace {

// The player database of the cars tests writes into a temporary data folder.
[[maybe_unused]] testing::Environment* const dataFolder =
    testing::AddGlobalTestEnvironment(new testing_support::TempDataFolderEnvironment);

} // namespace
