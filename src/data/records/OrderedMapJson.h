#pragma once

#include "data/records/OrderedMap.h"
#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"

#include <utility>
#include <vector>

// The saved form of an OrderedMap, for the files that read and write records: the list of [key, value] pairs.
template <typename K, typename V> void to_json(engine::Json& json, const OrderedMap<K, V>& map) {
    json = map.entries;
}

// Every pair is read strictly (engine::ReadJson); one that does not fit fails the whole read.
template <typename K, typename V> void from_json(const engine::Json& json, OrderedMap<K, V>& map) {
    std::vector<std::pair<K, V>> stored;
    engine::ReadJson(json, stored);
    map.clear();
    for (auto& entry : stored) {
        map[entry.first] = std::move(entry.second);
    }
}
