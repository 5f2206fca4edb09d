// Rebuilds the language tables in content/ from the shared spreadsheet: downloads its export (the address is
// "exportUrl" in the LocalizationUpdate asset) into the data folder as Localization.csv, then imports it.
// With --offline it imports the file an earlier download left there.

#include "data/services/EngineDeviceServices.h"
#include "engine/core/Engine.h"
#include "engine/time/FrameLoop.h"
#include "ui/localization/LocalizationService.h"
#include "ui/localization/LocalizationUpdate.h"
#include "ui/localization/Manager.h"

#include <cstdio>
#include <string>

namespace {

constexpr float FrameTime = 1.0f / 60.0f;
constexpr int MaximumFrames = 60 * 30;

bool Import(bool offline) {
    using Module::Localization::Manager;
    if (offline) {
        return Manager::Instance().ReadCSV();
    }
    engine::Task<bool> import = Manager::ImportFromSheet();
    for (int frame = 0; frame < MaximumFrames && !import.IsCompleted(); ++frame) {
        engine::FrameLoop::RunFrame(FrameTime);
    }
    return import.IsCompleted() && !import.IsFaulted() && import.Result();
}

} // namespace

int main(int argc, char** argv) {
    const std::string option = argc > 1 ? argv[1] : "";
    if (argc > 2 || (!option.empty() && option != "--offline")) {
        std::fprintf(stderr, "usage: localization-import [--offline]\n");
        return 2;
    }
    engine::Engine::Boot();
    EngineDeviceServices::Install();
    Module::Localization::LocalizationService::Install();
    const bool imported = Import(option == "--offline");
    std::printf("%s\n", imported ? "The language tables were rebuilt." : "Nothing was imported; see the log above.");
    engine::Engine::Shutdown();
    return imported ? 0 : 1;
}
