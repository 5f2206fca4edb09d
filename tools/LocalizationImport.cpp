// Rebuilds the language tables in content/ from the shared spreadsheet: downloads its export (the address is
// "exportUrl" in the LocalizationUpdate asset) into the data folder as Localization.csv, then imports it.
// With --offline it imports the file an earlier download left there.

#include "engine/time/GameFrame.h"
#include "game/BootGame.h"
#include "ui/localization/LocalizationUpdate.h"
#include "ui/localization/Manager.h"

#include <cstdio>
#include <string>

namespace {

// Thirty seconds of game frames.
constexpr int MaximumSeconds = 30;

bool Import(bool offline) {
    using Module::Localization::Manager;
    if (offline) {
        return Manager::Instance().ReadCSV();
    }
    engine::Task<bool> import = Manager::ImportFromSheet();
    for (int frame = 0; frame < MaximumSeconds * engine::GameFrame::PerSecond() && !import.IsCompleted(); ++frame) {
        engine::GameFrame::Run();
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
    BootGame();
    const bool imported = Import(option == "--offline");
    std::printf("%s\n", imported ? "The language tables were rebuilt." : "Nothing was imported; see the log above.");
    ShutdownGame();
    return imported ? 0 : 1;
}
