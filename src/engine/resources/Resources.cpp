/*
 * Keeps one asset per type and name in a process-wide cache that owns them. A load looks there
 * first, then reads the JSON, makes the object through the given factory and stores it only if it
 * accepts its data, so a failed load is tried afresh next time. Assets are marked unloaded before
 * the cache deletes them.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/Content.h"

namespace engine {

namespace {
std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>> cache;
    return cache;
}
} // namespace

std::optional<Json> Resources::ReadAssetData(std::string_view name) {
    auto path = Content::FindAsset(name);
    if (!path) {
        return std::nullopt;
    }
    // An unreadable file and a parse failure share one error. A name without a file returned
    // above, unlogged, so the caller decides whether that matters.
    auto text = Content::ReadText(*path);
    auto data = text ? ParseJson(*text) : std::nullopt;
    if (!data) {
        Log::Error("Asset '{}' at {} could not be read as JSON", name, path->string());
    }
    return data;
}

Asset* Resources::Cached(const Key& key) {
    auto it = Cache().find(key);
    return it == Cache().end() ? nullptr : it->second.get();
}

Asset* Resources::LoadOrCached(const Key& key, std::unique_ptr<Asset> (*make)()) {
    if (Asset* cached = Cached(key)) {
        return cached;
    }
    auto data = ReadAssetData(key.second);
    if (!data) {
        return nullptr;
    }
    return Store(key, make(), *data);
}

Asset* Resources::Store(const Key& key, std::unique_ptr<Asset> asset, const Json& data) {
    asset->SetName(key.second);
    if (!asset->Deserialize(data)) {
        Log::Error("Asset '{}' has data the game cannot use", key.second);
        return nullptr;
    }
    // Taken now, because the move below empties the unique_ptr.
    Asset* stored = asset.get();
    StoreWithoutData(key, std::move(asset));
    return stored;
}

void Resources::StoreWithoutData(const Key& key, std::unique_ptr<Asset> asset) {
    asset->SetName(key.second);
    // Indexing creates a null slot for a new key, so only an asset being replaced is marked; the
    // assignment below then deletes it.
    if (auto& slot = Cache()[key]) {
        slot->MarkUnloaded();
    }
    Cache()[key] = std::move(asset);
}

void Resources::UnloadAsset(Asset* asset) {
    if (!IsAlive(asset)) {
        return;
    }
    asset->MarkUnloaded();
    // Searches by address, since the asset alone does not give its key. Erasing the entry deletes
    // the asset.
    std::erase_if(Cache(), [&](const auto& entry) { return entry.second.get() == asset; });
}

void Resources::UnloadAll() {
    for (auto& [key, asset] : Cache()) {
        asset->MarkUnloaded();
    }
    Cache().clear();
}

int Resources::UnloadUnusedAssets() {
    int unloaded = 0;
    // Unloading one asset drops the references it held, which may leave others unused: repeat until none goes.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto it = Cache().begin(); it != Cache().end();) {
            if (!it->second->IsReferenced()) {
                it->second->MarkUnloaded();
                // Erasing invalidates this iterator, so the walk goes on from the one returned.
                it = Cache().erase(it);
                ++unloaded;
                changed = true;
            } else {
                ++it;
            }
        }
    }
    return unloaded;
}

int Resources::LoadedCount() {
    return static_cast<int>(Cache().size());
}

} // namespace engine
