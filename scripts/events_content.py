#!/usr/bin/env python3
"""Writes the timed events: content/modes/events/EventLayout_<id>.json, one per layout, and the layout list and the
pay tables of content/modes/EventsGameMode.json. Run it directly, or call write_events() from the modes' authoring
script, after changing a table below; the output is deterministic.

The layouts take turns for their run of days. Each has seven slots; a slot's events run back to back and fill the
run: one event for the whole run, two of half a run in the second championship slot, one a day in the daily slot.
Event ids are the layout id times 100 plus the event's number in the layout.
"""

import json
from pathlib import Path

from career_content import TYPES, race, write

ROOT = Path(__file__).resolve().parent.parent
MODES = ROOT / "content" / "modes"
EVENTS = MODES / "events"
ONE_DAY = 86400

# CarGroup and EventSlotType values as the game reads them.
CLASSIC, GRC, LEGEND, GROUP_B, BONUS, RX = 0, 1, 2, 3, 4, 5
CHAMPIONSHIP_1, CHAMPIONSHIP_2, DRIFT, DAILY, RALLYCROSS_1, ENDURANCE, RALLYCROSS_2 = range(7)

# The base pay per race {gold, cash} by race type.
PAY = {
    "championshipRewards": (2, 1000),
    "driftRewards": (2, 900),
    "vsRewards": (1, 800),
    "rxRewaards": (2, 1100),
    "enduranceRewards": (3, 1200),
}

# Each slot: its field, its type, its race type (laps as the career drives them) and its tracks.
SLOTS = [
    ("championship1", CHAMPIONSHIP_1, "championship", [1010, 1020, 1030, 1011, 1022, 1031]),
    ("championship2", CHAMPIONSHIP_2, "championship", [1031, 1011, 1020, 1010, 1030, 1022]),
    ("driftTournament", DRIFT, "drift", [1080, 1070, 1082, 1071]),
    ("daily", DAILY, "versus", [1040, 1090, 1070, 1091]),
    ("rallycross", RALLYCROSS_1, "rallycross", [1050, 1060, 1051, 1061]),
    ("rallycross2", RALLYCROSS_2, "rallycross", [1061, 1051, 1060, 1050]),
    ("endurance", ENDURANCE, "endurance", [1040, 1041]),
]
# The ranking rule of a race by race type: the rank that wins it, the field it draws and how many go after it.
RANKING = {
    "championship": (3, 0, 0),
    "drift": (3, 0, 0),
    "versus": (1, 0, 0),
    "rallycross": (1, 6, 0),
    "endurance": (3, 6, 0),
}

# Each layout: its id, its days, and per slot the car group and level limit of its events in order.
LAYOUTS = [
    (1, 4, {
        "championship1": [(CLASSIC, 1)],
        "championship2": [(GRC, 3), (CLASSIC, 2)],
        "driftTournament": [(CLASSIC, 2)],
        "daily": [(CLASSIC, 1), (GRC, 2), (CLASSIC, 1), (LEGEND, 4)],
        "rallycross": [(RX, 3)],
        "rallycross2": [(RX, 6)],
        "endurance": [(GRC, 5)],
    }),
    (2, 4, {
        "championship1": [(GRC, 2)],
        "championship2": [(LEGEND, 5), (CLASSIC, 1)],
        "driftTournament": [(LEGEND, 4)],
        "daily": [(GRC, 1), (CLASSIC, 1), (GROUP_B, 6), (GRC, 2)],
        "rallycross": [(RX, 2)],
        "rallycross2": [(RX, 8)],
        "endurance": [(LEGEND, 7)],
    }),
    (3, 3, {
        "championship1": [(GROUP_B, 8)],
        "championship2": [(BONUS, 3), (GRC, 4)],
        "driftTournament": [(GROUP_B, 10)],
        "daily": [(LEGEND, 3), (CLASSIC, 1), (GROUP_B, 9)],
        "rallycross": [(RX, 4)],
        "rallycross2": [(RX, 10)],
        "endurance": [(GROUP_B, 9)],
    }),
]
COVERS = {
    "championship": "cover_event_championship",
    "drift": "cover_event_drift",
    "versus": "cover_event_daily",
    "rallycross": "cover_event_rallycross",
    "endurance": "cover_event_endurance",
}


def event(layout_id, number, slot, plan, lifetime):
    _field, slot_type, kind, tracks = slot
    car_group, level = plan
    race_count = 1 + number % 3
    return {
        "slotType": slot_type,
        "layoutId": layout_id,
        "id": layout_id * 100 + number,
        "coverSprite": COVERS[kind],
        "levelLimit": level,
        "lifetime": lifetime,
        "carGroup": car_group,
        "gameType": TYPES[kind][0],
        "races": [race(kind, tracks[(number + index) % len(tracks)], RANKING[kind]) for index in range(race_count)],
    }


def layout(layout_id, days, specs):
    data = {"activeDays": days, "id": layout_id, "uiTemplate": f"layout_Events{layout_id}"}
    number = 1
    for slot in SLOTS:
        field, slot_type, kind, _tracks = slot
        events = specs[field]
        lifetime = days * ONE_DAY // len(events)
        data[field] = {
            "layoutId": layout_id,
            "slotType": slot_type,
            "gameType": TYPES[kind][0],
            "events": [event(layout_id, number + index, slot, plan, lifetime) for index, plan in enumerate(events)],
        }
        number += len(events)
    return data


def write_events():
    EVENTS.mkdir(parents=True, exist_ok=True)
    names = []
    for layout_id, days, specs in LAYOUTS:
        name = f"EventLayout_{layout_id}"
        write(EVENTS / f"{name}.json", layout(layout_id, days, specs))
        names.append(name)
    mode_path = MODES / "EventsGameMode.json"
    mode = json.loads(mode_path.read_text(encoding="utf-8"))
    for field, (gold, cash) in PAY.items():
        mode[field] = {"gold": gold, "cash": cash}
    mode["eventLayouts"] = names
    write(mode_path, mode)


if __name__ == "__main__":
    write_events()
