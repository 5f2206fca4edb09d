#pragma once

#include "engine/core/JsonFwd.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// A map that keeps its entries in the order they were added, as the game's saved maps do: several rules take "the
// first entry in map order" (the first car of the garage, the first car with new poster parts). Saved as a list of
// [key, value] pairs in that order, whatever the key type (OrderedMapJson.h). The maps are small, so lookups walk the
// list.
template <typename K, typename V> class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) {
        for (const Entry& entry : entries) {
            (*this)[entry.first] = entry.second;
        }
    }

    bool empty() const { return entries.empty(); }
    std::size_t size() const { return entries.size(); }
    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

    bool contains(const K& key) const { return Find(key) != nullptr; }
    // The value under the key, or null.
    V* Find(const K& key) {
        auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
        return it == entries.end() ? nullptr : &it->second;
    }
    const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    // The value under the key; a new default value is appended when the key is missing.
    V& operator[](const K& key) {
        if (V* value = Find(key)) {
            return *value;
        }
        entries.emplace_back(key, V{});
        return entries.back().second;
    }
    // True when the key was there.
    bool erase(const K& key) {
        return std::erase_if(entries, [&](const Entry& e) { return e.first == key; }) > 0;
    }
    void clear() { entries.clear(); }

    bool operator==(const OrderedMap& other) const = default;

    template <typename Key, typename Value> friend void to_json(engine::Json& json, const OrderedMap<Key, Value>& map);

private:
    std::vector<Entry> entries;
};
