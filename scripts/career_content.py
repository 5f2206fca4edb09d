#!/usr/bin/env python3
"""Writes the career: content/modes/career/CareerSeason_<n>.json, one per season, and the season list of
content/modes/CareerGameMode.json. Run it directly, or call write_career() from the modes' authoring script, after
changing a table below; the output is deterministic.

The career has four seasons of five events, each event three races of one race type for one car group. The car
level an event asks rises over the career, and so does its pay. Every event has a Position goal; drift events add a
drift-points total, some events a turbo-metres or high-speed-seconds total. Championship and drift races count on
the leaderboard (a race is won at rank 3; the last one is decided by the goals); rallycross races draw six racers
from the board and eliminate one after each of the first two; endurance races draw six; versus and time-trial races
are won at rank 1. Each season's last event offers a car of the next season's group.
"""

import json
import re
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
MODES = ROOT / "content" / "modes"
CAREER = MODES / "career"

# CarGroup, FundType, EventGoalType and RewardType values as the game reads them.
CLASSIC, GRC, LEGEND, GROUP_B, RX = 0, 1, 2, 3, 5
CASH, GOLD, CREDITS = 0, 1, 2
POSITION, DRIFT, TURBO, HISPEED = 0, 1, 2, 3
JACKPOT_GOLD, JACKPOT_CREDITS, JACKPOT_BONUS_GAME, JACKPOT_CASH = 0, 1, 3, 4

# Race type: its asset, its laps and the ranking map of each of its three races.
TYPES = {
    "championship": ("GameType_Championship", 1, [(3, 0, 0)] * 3),
    "drift": ("GameType_Drift", 1, [(3, 0, 0)] * 3),
    "timetrial": ("GameType_TimeTrial", 2, [(1, 0, 0)] * 3),
    "rallycross": ("GameType_Rallycross", 3, [(4, 6, 1), (3, 6, 1), (1, 6, 0)]),
    "endurance": ("GameType_Endurance", 5, [(3, 6, 0)] * 3),
    "versus": ("GameType_VS", 2, [(1, 0, 0)] * 3),
}

# Each season: its car groups, the group of the car its last event offers, its bonus-spin prizes and its events as
# (race type, car group, car level, track variant ids, goals, extra time in ms).
SEASONS = [
    {
        "carGroups": [CLASSIC],
        "offer": GRC,
        "jackpot": [(JACKPOT_CASH, [5000]), (JACKPOT_BONUS_GAME, [])],
        "events": [
            ("championship", CLASSIC, 0, [1010, 1020, 1030], [(POSITION, 3)], 3000),
            ("timetrial", CLASSIC, 0, [1040, 1090, 1070], [(POSITION, 1)], 0),
            ("drift", CLASSIC, 1, [1080, 1070, 1082], [(POSITION, 3), (DRIFT, 6000)], 0),
            ("rallycross", CLASSIC, 1, [1050, 1060, 1051], [(POSITION, 1)], 0),
            ("endurance", CLASSIC, 1, [1040, 1041, 1040], [(POSITION, 3)], 0),
        ],
    },
    {
        "carGroups": [GRC, RX],
        "offer": LEGEND,
        "jackpot": [(JACKPOT_GOLD, [25]), (JACKPOT_BONUS_GAME, []), (JACKPOT_CREDITS, [5])],
        "events": [
            ("championship", GRC, 1, [1011, 1022, 1031], [(POSITION, 2)], 2500),
            ("drift", GRC, 1, [1071, 1082, 1080], [(POSITION, 3), (DRIFT, 8000), (TURBO, 600)], 0),
            ("rallycross", RX, 2, [1060, 1051, 1050], [(POSITION, 1)], 0),
            ("timetrial", GRC, 2, [1091, 1041, 1071], [(POSITION, 1), (HISPEED, 20)], 0),
            ("versus", GRC, 2, [1040, 1090, 1070], [(POSITION, 1)], 0),
        ],
    },
    {
        "carGroups": [LEGEND],
        "offer": GRC,
        "jackpot": [(JACKPOT_CASH, [10000]), (JACKPOT_BONUS_GAME, [])],
        "events": [
            ("championship", LEGEND, 2, [1040, 1050, 1080], [(POSITION, 1), (TURBO, 800)], 2000),
            ("timetrial", LEGEND, 2, [1070, 1040, 1090], [(POSITION, 1)], 0),
            ("drift", LEGEND, 3, [1082, 1071, 1080], [(POSITION, 2), (DRIFT, 10000)], 0),
            ("rallycross", LEGEND, 3, [1051, 1061, 1050], [(POSITION, 1)], 0),
            ("endurance", LEGEND, 3, [1041, 1040, 1041], [(POSITION, 2), (HISPEED, 40)], 0),
        ],
    },
    {
        "carGroups": [GRC, LEGEND],
        "offer": GROUP_B,
        "jackpot": [(JACKPOT_GOLD, [50]), (JACKPOT_CREDITS, [8]), (JACKPOT_BONUS_GAME, [])],
        "events": [
            ("championship", LEGEND, 3, [1061, 1091, 1010], [(POSITION, 1)], 0),
            ("drift", GRC, 3, [1080, 1070, 1082], [(POSITION, 1), (DRIFT, 12000)], 0),
            ("timetrial", LEGEND, 3, [1041, 1071, 1091], [(POSITION, 1), (HISPEED, 30)], 0),
            ("rallycross", GRC, 3, [1050, 1061, 1051], [(POSITION, 1)], 0),
            ("versus", LEGEND, 3, [1091, 1041, 1070], [(POSITION, 1)], 0),
        ],
    },
]

# The pay of the first and the last event of the career; the events between rise evenly.
FIRST_PAY = (4000, 8, 2)
LAST_PAY = (12000, 20, 4)
CASH_STEP = 100


def pay(number, count):
    share = number / (count - 1)
    cash = round((FIRST_PAY[0] + (LAST_PAY[0] - FIRST_PAY[0]) * share) / CASH_STEP) * CASH_STEP
    gold = round(FIRST_PAY[1] + (LAST_PAY[1] - FIRST_PAY[1]) * share)
    credits = round(FIRST_PAY[2] + (LAST_PAY[2] - FIRST_PAY[2]) * share)
    return [
        {"type": CASH, "value": cash, "premiumValue": 0},
        {"type": GOLD, "value": gold, "premiumValue": 0},
        {"type": CREDITS, "value": credits, "premiumValue": 0},
    ]


def race(kind, track, ranking):
    game_type, laps, _maps = TYPES[kind]
    rank, group, eliminate = ranking
    return {
        "gameType": game_type,
        "raceTrack": track,
        "laps": laps,
        "map": {"rank": rank, "group": group, "eliminate": eliminate},
    }


def event(index, plan, number, count, offer):
    kind, car_group, level, tracks, goals, extra_time = plan
    game_type, _laps, maps = TYPES[kind]
    return {
        "index": index,
        "offerCar": offer is not None,
        "offerCarGroup": offer if offer is not None else CLASSIC,
        "gameType": game_type,
        "extraTime": extra_time,
        "carGroup": car_group,
        "requiredCarLevel": level,
        "goals": [{"type": kind_, "value": value} for kind_, value in goals],
        "races": [race(kind, track, ranking) for track, ranking in zip(tracks, maps)],
        "rewards": pay(number, count),
    }


def season(number, plan, first_event, event_count):
    events = plan["events"]
    return {
        "uiLayoutTemplate": f"layout_CareerSeason{number}",
        "carGroups": plan["carGroups"],
        "jackpotRewards": [{"type": kind, "values": values} for kind, values in plan["jackpot"]],
        "events": [
            event(index, ev, first_event + index, event_count, plan["offer"] if index == len(events) - 1 else None)
            for index, ev in enumerate(events)
        ],
    }


# A list of numbers is written on one line, as the other content files have it.
NUMBER_LIST = re.compile(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]")


def write(path, data):
    text = json.dumps(data, indent=2)
    text = NUMBER_LIST.sub(lambda match: "[" + ", ".join(re.split(r",\s*", match.group(1))) + "]", text)
    path.write_text(text + "\n", encoding="utf-8")


def write_career():
    CAREER.mkdir(parents=True, exist_ok=True)
    event_count = sum(len(plan["events"]) for plan in SEASONS)
    names = []
    first_event = 0
    for number, plan in enumerate(SEASONS, start=1):
        name = f"CareerSeason_{number}"
        write(CAREER / f"{name}.json", season(number, plan, first_event, event_count))
        names.append(name)
        first_event += len(plan["events"])
    mode_path = MODES / "CareerGameMode.json"
    mode = json.loads(mode_path.read_text(encoding="utf-8"))
    mode["seasons"] = names
    write(mode_path, mode)


if __name__ == "__main__":
    write_career()
