/*
 * Turns packs and their rewards into JSON objects and back through two tables, each row pairing a
 * class name and type with a read and a write function. Writing finds the row by the object's
 * runtime type; reading finds it by the stored name and builds that class. A pack handles its own
 * fields, then passes its rewards through the reward table, and a double box also carries its two
 * boxes. A bad reward costs only itself, while bad fields of a pack or of an inner box cost the
 * whole pack.
 */
#include "modes/rewards/RewardSaveForm.h"

#include "data/records/RecordIo.h"
#include "engine/core/Log.h"
#include "modes/rewards/AvatarReward.h"
#include "modes/rewards/CarPosterReward.h"
#include "modes/rewards/CollectionReward.h"
#include "modes/rewards/CurrencyReward.h"
#include "modes/rewards/DoubleGiftBox.h"
#include "modes/rewards/GiftBoxPack.h"
#include "modes/rewards/PosterPack.h"
#include "modes/rewards/RewardPack.h"
#include "modes/rewards/SpinReward.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <typeindex>

namespace Module::Core {

namespace {

using engine::Json;

constexpr const char* TypeKey = "$type";
// A stored class name is outside input: the log quotes this much of it.
constexpr std::size_t LoggedNameLength = 100;

template <typename T> void WriteFields(Json& json, const T& record) {
    RecordIo::Writer writer{json};
    T::Fields(record, writer);
}

template <typename T> void ReadFields(const Json& json, T& record) {
    RecordIo::RequireObject(json);
    RecordIo::Reader reader{json};
    T::Fields(record, reader);
}

// The class name an entry is stored under; empty when it names none.
std::string_view StoredName(const Json& stored) {
    if (!stored.is_object()) {
        return {};
    }
    // The returned view points into the JSON's own string, so it is valid only while that value
    // lives unchanged.
    auto type = stored.find(TypeKey);
    return type != stored.end() && type->is_string() ? std::string_view(type->get_ref<const std::string&>())
                                                     : std::string_view();
}

std::string LoggedName(const Json& stored) {
    if (!stored.is_object()) {
        return std::string("a stored ") + stored.type_name();
    }
    const std::string_view name = StoredName(stored);
    if (name.empty()) {
        return "no class";
    }
    // A name of 130 characters is logged as its first 100 followed by dots; one of exactly 100 is
    // quoted whole.
    const std::string quoted(name.substr(0, LoggedNameLength));
    return "\"" + quoted + (name.size() > LoggedNameLength ? "...\"" : "\"");
}

// One table row. `read` sets `dropped` when it lost a part but still returns the rest; `write`
// expects a value of the row's own type, because it casts without a check.
template <typename Base> struct Form {
    const char* name;
    std::type_index type;
    std::shared_ptr<Base> (*read)(const Json& stored, bool& dropped);
    void (*write)(const Base& value, Json& stored);
};

template <typename Base, std::size_t Count>
const Form<Base>* FormNamed(const std::array<Form<Base>, Count>& forms, std::string_view name) {
    auto form = std::find_if(forms.begin(), forms.end(), [&](const Form<Base>& entry) { return entry.name == name; });
    return form != forms.end() ? &*form : nullptr;
}

// Null for a class outside the table.
template <typename Base, std::size_t Count>
const Form<Base>* FormOf(const std::array<Form<Base>, Count>& forms, const Base& value) {
    // Gives the runtime class of the object, and the match is exact: a subclass without its own
    // row is refused rather than stored as its base.
    const std::type_index type(typeid(value));
    auto form = std::find_if(forms.begin(), forms.end(), [&](const Form<Base>& entry) { return entry.type == type; });
    if (form == forms.end()) {
        engine::Log::Error("{} is no class the saved reward queue can store", type.name());
        return nullptr;
    }
    return &*form;
}

template <typename Base, std::size_t Count>
Json WriteStored(const std::array<Form<Base>, Count>& forms, const Base& value) {
    const Form<Base>* form = FormOf(forms, value);
    if (form == nullptr) {
        return Json();
    }
    Json stored = Json::object();
    stored[TypeKey] = form->name;
    form->write(value, stored);
    return stored;
}

template <typename Base, std::size_t Count>
std::shared_ptr<Base> ReadStored(const std::array<Form<Base>, Count>& forms, const Json& stored, const char* kind,
                                 bool& dropped) {
    // An entry that is no object, or has no string under the type key, yields an empty name, which
    // matches no row.
    const Form<Base>* form = FormNamed(forms, StoredName(stored));
    if (form == nullptr) {
        engine::Log::Warning("A saved {} of {} is of no class this game has; it is dropped", kind, LoggedName(stored));
        return nullptr;
    }
    try {
        // Read errors end here. Rewards pass through this function too, so a damaged reward is
        // caught before it reaches the read of its pack, which goes on with the next entry.
        return form->read(stored, dropped);
    } catch (const engine::JsonReadError& error) {
        engine::Log::Warning("A saved {} of {} is damaged and dropped: {}", kind, LoggedName(stored), error.what());
        return nullptr;
    }
}

template <typename T> Form<Reward> RewardForm(const char* name) {
    return {name, typeid(T),
            [](const Json& stored, bool&) -> std::shared_ptr<Reward> {
                auto reward = std::make_shared<T>();
                ReadFields(stored, *reward);
                return reward;
            },
            [](const Reward& reward, Json& stored) { WriteFields(stored, static_cast<const T&>(reward)); }};
}

const std::array<Form<Reward>, 5>& RewardForms() {
    static const std::array<Form<Reward>, 5> forms = {
        RewardForm<CurrencyReward>("Module.Core.CurrencyReward"),
        RewardForm<SpinReward>("Module.Core.SpinReward"),
        RewardForm<AvatarReward>("Module.Core.AvatarReward"),
        RewardForm<CollectionReward>("Module.Core.CollectionReward"),
        RewardForm<CarPosterReward>("Module.Core.CarPosterReward"),
    };
    return forms;
}

Json WriteReward(const Reward& reward) {
    return WriteStored(RewardForms(), reward);
}

std::shared_ptr<Reward> ReadReward(const Json& stored) {
    // No row of the reward table sets the flag; a lost reward shows as the null result instead.
    bool unused = false;
    return ReadStored(RewardForms(), stored, "reward", unused);
}

void WriteRewards(const RewardPack& pack, Json& stored) {
    // A pack without a list is stored as null and one with an emptied list as [], so each reads
    // back as it was.
    if (!pack.rewards) {
        stored["rewards"] = nullptr;
        return;
    }
    Json& list = stored["rewards"] = Json::array();
    for (const std::shared_ptr<Reward>& reward : *pack.rewards) {
        // A reward of an unlisted class also becomes null, which keeps the positions of the
        // others.
        list.push_back(reward ? WriteReward(*reward) : Json());
    }
}

void ReadRewards(const Json& stored, RewardPack& pack, bool& dropped) {
    auto list = stored.find("rewards");
    if (list == stored.end() || list->is_null()) {
        return;
    }
    if (!list->is_array()) {
        engine::json_read::Mismatch("a list", *list);
    }
    pack.rewards.emplace();
    pack.rewards->reserve(list->size());
    for (const Json& entry : *list) {
        // A stored null is a slot written without a reward, so it is kept and not counted as a
        // loss. The entries null, good, unknown end up as null, good, with `dropped` set.
        if (entry.is_null()) {
            pack.rewards->push_back(nullptr);
        } else if (std::shared_ptr<Reward> reward = ReadReward(entry)) {
            pack.rewards->push_back(std::move(reward));
        } else {
            dropped = true;
        }
    }
}

// Declared ahead because the pack templates and the box functions call each other: a double box
// writes its boxes, and each box is written as a pack. The nesting ends there, as a plain gift box
// skips the branch for inner boxes.
void WriteBox(const std::shared_ptr<GiftBoxPack>& box, Json& stored);
std::shared_ptr<GiftBoxPack> ReadBox(const Json& stored, bool& dropped);

template <typename T> void WritePack(const T& pack, Json& stored) {
    WriteFields(stored, pack);
    WriteRewards(pack, stored);
    if constexpr (std::is_same_v<T, DoubleGiftBox>) {
        WriteBox(pack.regular, stored["regular"]);
        WriteBox(pack.premium, stored["premium"]);
    }
}

template <typename T> void ReadPack(const Json& stored, T& pack, bool& dropped) {
    // Has to come first: ReadFields checks for an object, which the lookups by key below rely on.
    ReadFields(stored, pack);
    ReadRewards(stored, pack, dropped);
    if constexpr (std::is_same_v<T, DoubleGiftBox>) {
        try {
            // A box missing from the object is treated like a stored null and leaves the pointer
            // null.
            pack.regular = ReadBox(stored.value("regular", Json()), dropped);
            pack.premium = ReadBox(stored.value("premium", Json()), dropped);
        } catch (const engine::JsonReadError& error) {
            // Passing the error on drops the whole double box, not just the damaged half.
            throw error.Within("box");
        }
    }
}

// The two boxes of a double box are stored as the fields they are, without a class.
void WriteBox(const std::shared_ptr<GiftBoxPack>& box, Json& stored) {
    stored = Json();
    if (box) {
        stored = Json::object();
        WritePack(*box, stored);
    }
}

std::shared_ptr<GiftBoxPack> ReadBox(const Json& stored, bool& dropped) {
    if (stored.is_null()) {
        return nullptr;
    }
    auto box = std::make_shared<GiftBoxPack>();
    ReadPack(stored, *box, dropped);
    return box;
}

template <typename T> Form<RewardPack> PackForm(const char* name) {
    return {name, typeid(T),
            [](const Json& stored, bool& dropped) -> std::shared_ptr<RewardPack> {
                auto pack = std::make_shared<T>();
                ReadPack(stored, *pack, dropped);
                return pack;
            },
            [](const RewardPack& pack, Json& stored) { WritePack(static_cast<const T&>(pack), stored); }};
}

const std::array<Form<RewardPack>, 4>& PackForms() {
    static const std::array<Form<RewardPack>, 4> forms = {
        PackForm<RewardPack>("Module.Core.RewardPack"),
        PackForm<GiftBoxPack>("Module.Core.GiftBoxPack"),
        PackForm<DoubleGiftBox>("Module.Core.DoubleGiftBox"),
        PackForm<PosterPack>("Module.Core.PosterPack"),
    };
    return forms;
}

} // namespace

Json RewardSaveForm::Write(const RewardPack& pack) {
    return WriteStored(PackForms(), pack);
}

std::shared_ptr<RewardPack> RewardSaveForm::Read(const Json& stored, bool& dropped) {
    return ReadStored(PackForms(), stored, "reward pack", dropped);
}

} // namespace Module::Core
