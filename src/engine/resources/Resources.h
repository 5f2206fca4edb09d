#pragma once

#include "engine/resources/Asset.h"

#include <map>
#include <memory>
#include <optional>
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
        return static_cast<T*>(LoadOrCached({std::type_index(typeid(T)), std::string(name)},
                                            [] { return std::unique_ptr<Asset>(std::make_unique<T>()); }));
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
    // Unloads every asset that no Ref holds (an asset only other unused assets hold goes too); answers how many.
    // Game code keeps what it still needs in Ref fields, as components and assets do.
    static int UnloadUnusedAssets();
    static int LoadedCount();

private:
    using Key = std::pair<std::type_index, std::string>;
    static Asset* Cached(const Key& key);
    // The cached asset, or one made and read from its file.
    static Asset* LoadOrCached(const Key& key, std::unique_ptr<Asset> (*make)());
    static Asset* Store(const Key& key, std::unique_ptr<Asset> asset, const Json& data);
    static void StoreWithoutData(const Key& key, std::unique_ptr<Asset> asset);
};

} // namespace engine
