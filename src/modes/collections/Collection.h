#pragma once

#include "engine/core/JsonFwd.h"
#include "modes/collections/ICollectable.h"

#include <cstdint>
#include <string>

namespace Module::Collections {

// One collectible of a set asset: its picture, number, identity and how many times it can be collected. What the
// player collected lives in the collections record, never here.
class Collection : public ICollectable {
public:
    std::string spriteName;
    std::int32_t index = 0;
    std::int32_t id = 0;
    float yOffset = 0.0f;
    std::int32_t maxCount = 0;
    std::string description;
    std::string information;

    std::int32_t Id() const override { return id; }
    std::int32_t Index() const override { return index; }
    std::string RewardDescription() const override { return description; }
    std::string Information() const override { return information; }
    std::string SpriteName() const override { return spriteName; }
    // The localized kind name and the index in at least two digits: "Trophy 07".
    std::string Title() const override;
    float YOffset() const override { return yOffset; }
    std::int32_t MaxCount() const override { return maxCount; }
    // The saved count, capped at MaxCount.
    std::int32_t GetCollectedNum() const override;
    // Once complete, stays complete until ResetCache, whatever the saved count does.
    bool IsComplete() override;

    virtual void UnCollect() = 0;
    virtual std::string GetTypeName() const = 0;

    // Forgets a completion seen earlier (the player data was reloaded, reset or migrated).
    void ResetCache() { isCollectedCache = false; }
    // The edited fields of the item's stored form, each with its default when missing.
    virtual void Read(const engine::Json& data);

protected:
    virtual std::int32_t GetSavedCount() const = 0;

private:
    bool isCollectedCache = false;
};

} // namespace Module::Collections
