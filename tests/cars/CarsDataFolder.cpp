#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The player database of the cars tests writes into a temporary data folder of this test process, named before
// anything resolves the data folder.
class CarsDataFolder : public testing::Environment {
public:
    CarsDataFolder() { environment.Set("TRELUNE_DATA_DIR", folder.Path().c_str()); }

private:
    testing_support::TempFolder folder;
    testing_support::ScopedEnvironment environment;
};

[[maybe_unused]] testing::Environment* const dataFolder = testing::AddGlobalTestEnvironment(new CarsDataFolder);

} // namespace
