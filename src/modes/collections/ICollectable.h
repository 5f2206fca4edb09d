#pragma once

#include <cstdint>
#include <string>

namespace Module::Collections {

// Anything the player collects, counted per id in the player's collections record.
class ICollectable {
public:
    virtual ~ICollectable() = default;

    virtual std::int32_t Id() const = 0;
    virtual std::int32_t Index() const = 0;
    virtual std::string RewardDescription() const = 0;
    virtual std::string Information() const = 0;
    virtual std::string SpriteName() const = 0;
    virtual std::string Title() const = 0;
    virtual float YOffset() const = 0;
    virtual std::int32_t MaxCount() const = 0;
    virtual void Collect() = 0;
    virtual std::int32_t GetCollectedNum() const = 0;
    virtual bool IsComplete() = 0;
};

} // namespace Module::Collections
