#pragma once

#include "engine/core/JsonFwd.h"

#include <memory>

namespace Module::Core {

class RewardPack;

// The stored form of the reward packs and rewards in the saved queue: an object of the fields by name, with the
// class under "$type". Only the classes of a closed table are read back; anything else is dropped and logged.
class RewardSaveForm {
public:
    // Null (logged) for a class outside the table.
    static engine::Json Write(const RewardPack& pack);
    // The pack, or null (logged) when the stored class is unknown or the entry malformed. An unknown or malformed
    // reward inside the pack is dropped (logged) and sets `dropped`.
    static std::shared_ptr<RewardPack> Read(const engine::Json& stored, bool& dropped);
};

} // namespace Module::Core
