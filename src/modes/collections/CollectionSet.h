#pragma once

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/ui/UIWidget.h"
#include "modes/collections/ICollectable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Module::Collections {

// The items of one kind of collectible in display order, as a set asset holds them. An item entry that is null
// in the asset is kept as a gap.
template <typename T> class CollectionSet {
public:
    engine::UIWidget::AspectRatioSource aspect = engine::UIWidget::AspectRatioSource::Free;
    std::vector<std::unique_ptr<T>> items;

    virtual ~CollectionSet() = default;

    virtual std::string Title() const = 0;

    std::vector<ICollectable*> Collectables() const {
        std::vector<ICollectable*> collectables;
        collectables.reserve(items.size());
        for (const std::unique_ptr<T>& item : items) {
            collectables.push_back(item.get());
        }
        return collectables;
    }
    std::int32_t GetTotalCollectedNum() const {
        std::int32_t total = 0;
        for (const std::unique_ptr<T>& item : items) {
            total += item ? item->GetCollectedNum() : 0;
        }
        return total;
    }
    std::type_index CollectionType() const { return typeid(T); }
    std::int32_t GetTotalItemsNum() const {
        std::int32_t total = 0;
        for (const std::unique_ptr<T>& item : items) {
            total += item ? item->MaxCount() : 0;
        }
        return total;
    }
    // The item at the index; null outside the list or for a gap.
    T* ItemAt(std::size_t index) const { return index < items.size() ? items[index].get() : nullptr; }
    // The first item with the id; null when none has it.
    T* FindById(std::int32_t id) const {
        for (const std::unique_ptr<T>& item : items) {
            if (item && item->Id() == id) {
                return item.get();
            }
        }
        return nullptr;
    }
    // Forgets every completion the items saw (the player data was reloaded, reset or migrated).
    void ResetCompletion() {
        for (const std::unique_ptr<T>& item : items) {
            if (item) {
                item->ResetCache();
            }
        }
    }

protected:
    using MakeItem = std::unique_ptr<T> (*)(const engine::Json& item);

    // Reads "aspect" and "items"; an entry `make` cannot use is a gap, logged.
    void ReadSet(const engine::Json& data, const char* setName, MakeItem make) {
        const int storedAspect = engine::JsonValue(data, "aspect", 0);
        aspect =
            storedAspect >= 0 && storedAspect <= static_cast<int>(engine::UIWidget::AspectRatioSource::BasedOnHeight)
                ? static_cast<engine::UIWidget::AspectRatioSource>(storedAspect)
                : engine::UIWidget::AspectRatioSource::Free;
        items.clear();
        const engine::Json stored = engine::JsonValue(data, "items", engine::Json::array());
        if (!stored.is_array()) {
            engine::Log::Warning("{}: \"items\" is no list; the set is empty", setName);
            return;
        }
        for (const engine::Json& entry : stored) {
            std::unique_ptr<T> item = entry.is_object() ? make(entry) : nullptr;
            if (item) {
                item->Read(entry);
            } else if (!entry.is_null()) {
                engine::Log::Warning("{}: item {} is no item of the set; it is left empty", setName, items.size());
            }
            items.push_back(std::move(item));
        }
    }
};

} // namespace Module::Collections
