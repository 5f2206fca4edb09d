#include "data/settings/DefaultSettings.h"

#include "foundation/utils/ThreadSafeRandom.h"

std::string DefaultSettings::GenerateDefaultUsername() {
    return "Roruz Urera " + std::to_string(OstrelLib::Utils::ThreadSafeRandom::Next(1, 999));
}

bool DefaultSettings::Deserialize(const engine::Json& data) {
    RecordIo::Read(data, *this);
    return true;
}
