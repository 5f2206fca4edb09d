/*
 * Keeps a table of component factories by type name, and a list of the names refused as
 * duplicates. Register leaves an existing entry alone, Replace overwrites it, and Create runs the
 * factory found.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Log.h"

#include <map>

namespace engine {

namespace {
// Built on first use, so it is ready however early a registration runs. `std::less<>` lets a
// string_view be looked up without building a string.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    return factories;
}

std::vector<std::string>& RefusedNames() {
    static std::vector<std::string> refused;
    return refused;
}
} // namespace

bool ComponentRegistry::Register(std::string typeName, Factory factory) {
    if (IsRegistered(typeName)) {
        Log::Error("The component type '{}' is registered already; the second registration is refused", typeName);
        // The name is moved only after the log line has used it.
        RefusedNames().push_back(std::move(typeName));
        return false;
    }
    Factories().emplace(std::move(typeName), std::move(factory));
    return true;
}

void ComponentRegistry::Replace(std::string typeName, Factory factory) {
    // Logged before the insertion, while IsRegistered still tells a replacement from a first
    // registration.
    Log::Warning("The component type '{}' is {}", typeName,
                 IsRegistered(typeName) ? "replaced by a new factory" : "registered through a replace");
    Factories()[std::move(typeName)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) {
    auto it = Factories().find(typeName);
    // An unknown name gives null, which callers must check for.
    return it == Factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::IsRegistered(std::string_view typeName) {
    return Factories().contains(typeName);
}

const std::vector<std::string>& ComponentRegistry::Refused() {
    return RefusedNames();
}

void ComponentRegistry::Clear() {
    Factories().clear();
    RefusedNames().clear();
}

} // namespace engine
