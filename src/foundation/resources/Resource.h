#pragma once

#include "engine/core/Object.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"

#include <memory>
#include <string>

namespace OstrelLib::ResourceSingleton {

// The base of a named settings singleton: the asset named after the type (T::assetName, the type's simple name) is
// loaded from content/ on first use and initialised once; it can be unloaded and is loaded anew on the next use.
// A missing asset is not an error: a fresh object with the type's defaults stands in, initialised on the next use.
template <typename T> class Resource : public engine::Asset {
public:
    static T& Instance() {
        if (T* live = instance.Get()) {
            if (!live->inited) {
                Initialize(*live);
            }
            return *live;
        }
        if (T* loaded = engine::Resources::Load<T>(AssetName())) {
            instance = loaded;
            Initialize(*loaded);
            return *loaded;
        }
        T* fresh = engine::Resources::Adopt<T>(AssetName(), std::make_unique<T>());
        instance = fresh;
        return *fresh;
    }

    static bool IsLoaded() { return static_cast<bool>(instance); }

    virtual void Unload() {
        if (T* live = instance.Get()) {
            instance = nullptr;
            live->inited = false;
            engine::Resources::UnloadAsset(live);
        }
    }

    static void UnloadStatic() {
        if (T* live = instance.Get()) {
            live->Unload();
        }
    }

    static std::string AssetName() { return T::assetName; }
    bool Inited() const { return inited; }

protected:
    // Types that build derived tables replace this and call the base first.
    virtual void OnInitialize() { inited = true; }

private:
    // Through the base, so a type may keep its replacement hook protected.
    static void Initialize(Resource& resource) { resource.OnInitialize(); }

    bool inited = false;
    static inline engine::Ref<T> instance;
};

} // namespace OstrelLib::ResourceSingleton
