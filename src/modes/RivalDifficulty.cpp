/*
 * Picks the rivals' difficulty from tables of rules. Decide chooses the table, Lookup reduces the
 * two car levels to a Relation and takes the first row whose conditions all hold, and that row
 * gives its result. The rows of a relation do not overlap, so their order does not matter; a new
 * row should keep that or be placed with care.
 */
#include "modes/RivalDifficulty.h"

#include <algorithm>
#include <array>
#include <climits>

namespace Module::Core {

namespace {

// How the car's upgrade level u lies against the required level r.
enum class Relation { Above, Equal, OneBelow, FarBelow };

// With required level 4, upgrade 5 is Above, 4 is Equal, 3 is OneBelow and 2 or less is FarBelow.
Relation RelationOf(int upgrade, int required) {
    if (upgrade > required) {
        return Relation::Above;
    }
    if (upgrade == required) {
        return Relation::Equal;
    }
    return upgrade == required - 1 ? Relation::OneBelow : Relation::FarBelow;
}

// Both ends are included, and an end left at its default sets no limit.
struct Range {
    int min = INT_MIN;
    int max = INT_MAX;
    bool Holds(int value) const { return value >= min && value <= max; }
};
constexpr Range Any{};
constexpr Range AtMost(int max) {
    return {INT_MIN, max};
}
constexpr Range AtLeast(int min) {
    return {min, INT_MAX};
}
constexpr Range Exactly(int value) {
    return {value, value};
}

enum class CareerStart { Any, Yes, No };

// One row: when the relation and every condition hold, the difficulty; with a low body part, the second one.
struct Row {
    Relation relation;
    Range required = Any;
    Range upgrade = Any;
    CareerStart careerStart = CareerStart::Any;
    Range streak = Any;
    Range last = Any;
    Difficulty result = Difficulty::Easy;
    // Defaults to the row's result, so a low part changes nothing unless the row says so.
    Difficulty withLowPart = result;

    bool Holds(Relation rel, const DifficultyInputs& in) const {
        // Yes and No must match the input's flag; Any passes either way.
        const bool career = careerStart == CareerStart::Any || (careerStart == CareerStart::Yes) == in.careerStart;
        // The last difficulty is compared by its enum number, so renumbering Difficulty would
        // change which rows match.
        return relation == rel && required.Holds(in.requiredCarLevel) && upgrade.Holds(in.upgradeLevel) && career &&
               streak.Holds(in.winStreak) && last.Holds(static_cast<int>(in.lastDifficulty));
    }
    Difficulty Result(const DifficultyInputs& in) const { return in.lowPart ? withLowPart : result; }
};

constexpr Row Plain(Relation relation, Difficulty result) {
    return {relation, Any, Any, CareerStart::Any, Any, Any, result, result};
}

using enum Difficulty;

const std::array WithoutRivals{
    Plain(Relation::Above, Easy),
    Plain(Relation::Equal, Medium),
    Plain(Relation::OneBelow, Hard),
    Plain(Relation::FarBelow, Imposible),
};

// Example: required 3, upgrade 3, streak 6 is Equal with a level of at least 2 and a streak of at
// least 5, giving Medium, or Hard with a low part. Required 1, upgrade 0, streak 0 is OneBelow at
// level 0 and gives Medium, while required 4, upgrade 3 gives Hard. When splitting a range, cover
// both sides, since a gap falls through to Easy.
const std::array WithRivals{
    Row{Relation::Above, Any, Any, CareerStart::Any, AtLeast(5), Any, Medium, Hard},
    Row{Relation::Above, Any, Any, CareerStart::Any, {2, 4}, Any, Medium, Medium},
    Row{Relation::Above, Any, Any, CareerStart::Any, AtMost(1), AtMost(1), Easy, Easy},
    Row{Relation::Above, Any, Any, CareerStart::Any, AtMost(1), AtLeast(2), Medium, Medium},
    Row{Relation::Equal, AtMost(1), Any, CareerStart::Yes, Any, Any, Easy, Easy},
    Row{Relation::Equal, AtMost(1), Any, CareerStart::No, AtLeast(2), Any, Medium, Medium},
    Row{Relation::Equal, AtMost(1), Any, CareerStart::No, AtMost(1), Any, Easy, Easy},
    Row{Relation::Equal, AtLeast(2), Any, CareerStart::Any, AtMost(0), Any, Easy, Easy},
    Row{Relation::Equal, AtLeast(2), Any, CareerStart::Any, {1, 4}, Any, Medium, Medium},
    Row{Relation::Equal, AtLeast(2), Any, CareerStart::Any, AtLeast(5), Any, Medium, Hard},
    Row{Relation::OneBelow, Any, Exactly(0), CareerStart::Any, AtMost(0), Any, Medium, Medium},
    Row{Relation::OneBelow, Any, Exactly(0), CareerStart::Any, Exactly(1), Any, Hard, Hard},
    Row{Relation::OneBelow, Any, Exactly(0), CareerStart::Any, AtLeast(2), Any, Imposible, Imposible},
    Row{Relation::OneBelow, Any, AtLeast(1), CareerStart::Any, AtMost(0), Any, Hard, Hard},
    Row{Relation::OneBelow, Any, AtLeast(1), CareerStart::Any, AtLeast(1), Any, Imposible, Imposible},
    Plain(Relation::FarBelow, Imposible),
};

template <typename Table> Difficulty Lookup(const Table& table, const DifficultyInputs& inputs) {
    const Relation relation = RelationOf(inputs.upgradeLevel, inputs.requiredCarLevel);
    const auto row = std::find_if(table.begin(), table.end(),
                                  [&](const Row& candidate) { return candidate.Holds(relation, inputs); });
    // Every combination has its row; a car below level 0 is the only way past them.
    return row != table.end() ? row->Result(inputs) : Easy;
}

} // namespace

Difficulty RivalDifficulty::Decide(bool rivalMode, const DifficultyInputs& inputs) {
    // Without rivals the streak, last difficulty, career start and low part have no effect.
    return rivalMode ? Lookup(WithRivals, inputs) : Lookup(WithoutRivals, inputs);
}

} // namespace Module::Core
