#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Makes components by type name for scenes and prefabs. Each library registers its types once at boot; the
// engine's shutdown forgets them all.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // Refuses, with an error, a name already registered: which class a scene gets must not depend on the order
    // the libraries registered in.
    static bool Register(std::string typeName, Factory factory);
    template <typename T> static bool Register(std::string typeName) {
        return Register(std::move(typeName), [] { return std::make_unique<T>(); });
    }
    // Puts a factory in place of a registered one (or registers it), and logs that it did.
    static void Replace(std::string typeName, Factory factory);
    template <typename T> static void Replace(std::string typeName) {
        Replace(std::move(typeName), [] { return std::make_unique<T>(); });
    }
    static std::unique_ptr<Component> Create(std::string_view typeName);
    static bool IsRegistered(std::string_view typeName);
    // The type names refused since the registry was last cleared, in the order they were refused.
    static const std::vector<std::string>& Refused();

private:
    friend class Engine;
    static void Clear();
};

} // namespace engine
