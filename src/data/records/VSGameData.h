#pragma once

#include "data/records/GameData.h"

// The versus series of one car in older versions; only the save-data migration reads it.
struct VSGameData : GameData {
    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        GameData::Fields(self, visit);
    }
    friend void to_json(engine::Json& json, const VSGameData& record) { RecordIo::Write(json, record); }
    friend void from_json(const engine::Json& json, VSGameData& record) { RecordIo::Read(json, record); }
};
