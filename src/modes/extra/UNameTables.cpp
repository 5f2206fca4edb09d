/*
 * Fills the rival-name tables from JSON through one list that pairs each key with its member, so a
 * new table needs a row there as well as its field.
 */
#include "modes/extra/UNameTables.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <utility>

bool UNameTables::Deserialize(const engine::Json& data) {
    const std::pair<const char*, Table*> tables[] = {
        {"japaneseNames", &japaneseNames},
        {"koreanNames", &koreanNames},
        {"germanNames", &germanNames},
        {"latinNames", &latinNames},
        {"italianNames", &italianNames},
        {"scandinavianNames", &scandinavianNames},
        {"generalNames", &generalNames},
        {"name1", &name1},
        {"name2", &name2},
        {"name3", &name3},
        {"name4", &name4},
        {"name5", &name5},
        {"nonEnglishCountries", &nonEnglishCountries},
        {"germanConutries", &germanConutries},
        {"latinCountries", &latinCountries},
        {"scandinavianCountries", &scandinavianCountries},
        {"primary", &primary},
        {"secondary", &secondary},
    };
    // Every listed table is replaced whole, so a repeated load keeps no words of the one before.
    for (const auto& [key, table] : tables) {
        *table = engine::JsonValue(data, key, Table{});
        if (table->empty()) {
            engine::Log::Warning("UNameTables: the table \"{}\" is missing or empty", key);
        }
    }
    // An absent table only logs a warning; the load still succeeds with that table empty.
    return true;
}
