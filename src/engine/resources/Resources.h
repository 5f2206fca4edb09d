#pragma once

#include "engine/resources/Asset.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace engine {

// Loads named assets from content/ ("<name>.json" anywhere below it) and keeps one instance per type and name.
class Resources {
public:
    // The cached or freshly loaded asset; null (with a logged reason when the file is broken) when there is none.
    template <typename T> static T* Load(std::string_view name) {
        const Key key{std::type_index(typeid(T)), std::string(name)};
        if (Asset* cached = Cached(key)) {
            return static_cast<T*>(cached);
        }
        auto data = ReadAssetData(name);
        if (!data) {
            return nullptr;
        }
        auto asset = std::make_unique<T>();
        return static_cast<T*>(Store(key, std::move(asset), *data));
    }
    // Keeps an asset made in code under the name, as if it had been loaded.
    template <typename T> static T* Adopt(std::string_view name, std::unique_ptr<T> asset) {
        T* adopted = asset.get();
        StoreWithoutData({std::type_index(typeid(T)), std::string(name)}, std::move(asset));
        return adopted;
    }
    static std::optional<Json> ReadAssetData(std::string_view name);
    // Releases the asset: every reference to it turns null.
    static void UnloadAsset(Asset* asset);
    static void UnloadAll();
    static int LoadedCount();

private:
    using Key = std::pair<std::type_index, std::string>;
    static Asset* Cached(const Key& key);
    static Asset* Store(const Key& key, std::unique_ptr<Asset> asset, const Json& data);
    static void StoreWithoutData(const Key& key, std::unique_ptr<Asset> asset);
};

} // namespace engine
