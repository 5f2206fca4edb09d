#include "engine/core/Log.h"

int main() {
    engine::Log::Info("Trelune");
    return 0;
}
