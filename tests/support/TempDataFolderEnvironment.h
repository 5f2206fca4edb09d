#pragma once

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace testing_support {

// The user data folder of a whole test binary: a temporary folder, named before anything resolves the data
// folder. Register it once per binary with testing::AddGlobalTestEnvironment.
class TempDataFolderEnvironment : public testing::Environment {
public:
    TempDataFolderEnvironment() { environment.Set("TRELUNE_DATA_DIR", folder.Path().c_str()); }

private:
    TempFolder folder;
    ScopedEnvironment environment;
};

} // namespace testing_support
