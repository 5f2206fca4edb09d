/*
 * Hands out small integer ids for shader property names. A table shared by the whole process maps
 * names to ids and back, and both directions take the same mutex.
 */
#include "engine/render/Shader.h"

#include <map>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct PropertyTable {
    std::mutex mutex;
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};

PropertyTable& Table() {
    static PropertyTable table;
    return table;
}

} // namespace

int Shader::PropertyToID(std::string_view name) {
    PropertyTable& table = Table();
    std::lock_guard lock(table.mutex);
    if (auto it = table.ids.find(name); it != table.ids.end()) {
        return it->second;
    }
    // Ids are indices into names, so the first name gets 0 and the third 2. Entries are never
    // removed, which keeps old ids valid.
    const int id = static_cast<int>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(std::string(name), id);
    return id;
}

// Returns a copy, because names may reallocate once the lock is released.
std::string Shader::PropertyName(int id) {
    PropertyTable& table = Table();
    std::lock_guard lock(table.mutex);
    return id >= 0 && id < static_cast<int>(table.names.size()) ? table.names[static_cast<std::size_t>(id)]
                                                                : std::string{};
}

} // namespace engine
