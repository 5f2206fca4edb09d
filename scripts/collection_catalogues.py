#!/usr/bin/env python3
"""Writes the collection catalogues and their pictures; the output is the same bytes every time.

  trophies   content/collections/TrophySet.json: the twelve trophies the game awards by role, in slot order, and
             the time-trial cup
  car parts  content/collections/CarPartSet.json: the parts won in bonus races
  pictures   content/ui/atlases/TrophyAtlas.{json,svg}: a cup per trophy and a drawing per car part
  texts      the kind names "CarPart" and "Trophy" in every localization table

Run it alone, or call write_collections() from another catalogue script.
"""

import json
import math
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
ATLAS = "TrophyAtlas"

# Slot order; a trophy's id is its slot + 1, its index the same number. (kind, maximum count, metal).
TROPHIES = [
    ("LevelUpTrophy", 90, "silver"),  # 0 level-up, silver
    ("CollectorTrophy", 28, "gold"),  # 1 collector
    ("UpgradeTrophy", 60, "silver"),  # 2 car upgrade, silver
    ("LevelUpTrophy", 10, "gold"),  # 3 level-up, gold
    ("ModeTrophy", 50, "bronze"),  # 4 drift cup
    ("UpgradeTrophy", 28, "gold"),  # 5 car upgrade, gold
    ("ModeTrophy", 50, "blue"),  # 6 versus event cup
    ("ModeTrophy", 50, "green"),  # 7 endurance cup
    ("ModeTrophy", 50, "red"),  # 8 rallycross cup
    ("ModeTrophy", 50, "gold"),  # 9 championship cup
    ("ProgressTrophy", 14, "blue"),  # 10 all versus races of a car won
    ("ProgressTrophy", 4, "purple"),  # 11 all bonus races of a car done
    ("ModeTrophy", 50, "silver"),  # 12 time-trial cup (found by id 13)
]
CAR_PART_COUNT = 24
CAR_PART_FIRST_ID = 101

METALS = {
    "gold": ("#f2c94c", "#b8860b"),
    "silver": ("#d9dde2", "#8a939c"),
    "bronze": ("#d99a5b", "#8c5a2b"),
    "blue": ("#6fa8dc", "#2f5f8a"),
    "green": ("#7bc47f", "#2e7d32"),
    "red": ("#e57373", "#a52a2a"),
    "purple": ("#b39ddb", "#5e35b1"),
}

# The kind names in every language's table.
TEXTS = {
    "CarPart": {"EN": "Car Part", "DE": "Autoteil", "ES": "Pieza", "FR": "Pièce", "PT": "Peça", "ID": "Suku Cadang",
                "IT": "Ricambio", "TR": "Parça"},
    "Trophy": {"EN": "Trophy", "DE": "Trophäe", "ES": "Trofeo", "FR": "Trophée", "PT": "Troféu", "ID": "Trofi",
               "IT": "Trofeo", "TR": "Kupa"},
}

CELL = 128
COLUMNS = 8
HEADER = "Made for this project by scripts/collection_catalogues.py; see content/ui/LICENSE.md."


def write_json(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(data, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")


def trophy_sprite(slot):
    return f"Trophy{slot + 1:02d}"


def car_part_sprite(number):
    return f"CarPart{number:02d}"


def trophies():
    items = []
    for slot, (kind, max_count, _) in enumerate(TROPHIES):
        item = {"type": kind, "spriteName": trophy_sprite(slot), "index": slot + 1, "id": slot + 1, "yOffset": 0,
                "maxCount": max_count}
        if kind == "LevelUpTrophy":
            item["Decimal"] = slot == 3
        if kind == "UpgradeTrophy":
            item["maxUpgradeLevel"] = 3
        items.append(item)
    write_json(CONTENT / "collections" / "TrophySet.json", {"aspect": 0, "items": items})


def car_parts():
    items = [{"spriteName": car_part_sprite(n), "index": n, "id": CAR_PART_FIRST_ID + n - 1, "yOffset": 0,
              "maxCount": 1 + (n * 7) % 3} for n in range(1, CAR_PART_COUNT + 1)]
    write_json(CONTENT / "collections" / "CarPartSet.json", {"aspect": 0, "items": items})


def cup_svg(metal, slot):
    light, dark = METALS[metal]
    handles = 'fill="none" stroke="{0}" stroke-width="8"'.format(dark)
    star = "" if slot % 3 else f'<circle cx="64" cy="46" r="10" fill="{dark}"/>'
    return (f'<path d="M34 18 H94 V44 A30 30 0 0 1 34 44 Z" fill="{light}" stroke="{dark}" stroke-width="4"/>'
            f'<path d="M34 26 H20 A14 14 0 0 0 40 58" {handles}/>'
            f'<path d="M94 26 H108 A14 14 0 0 1 88 58" {handles}/>'
            f'<rect x="58" y="74" width="12" height="18" fill="{dark}"/>'
            f'<rect x="40" y="92" width="48" height="16" rx="3" fill="{light}" stroke="{dark}" stroke-width="4"/>'
            f"{star}")


def gear_svg(number):
    """A toothed wheel whose tooth count, colour and hub differ from part to part."""
    teeth = 6 + number % 7
    light, dark = list(METALS.values())[number % len(METALS)]
    points = []
    for i in range(teeth * 2):
        radius = 50 if i % 2 == 0 else 38
        angle = math.pi * i / teeth
        points.append(f"{64 + radius * math.cos(angle):.1f},{64 + radius * math.sin(angle):.1f}")
    hub = 10 + (number % 4) * 4
    return (f'<polygon points="{" ".join(points)}" fill="{light}" stroke="{dark}" stroke-width="3"/>'
            f'<circle cx="64" cy="64" r="{hub}" fill="{dark}"/>')


def pictures():
    cells = [(trophy_sprite(slot), cup_svg(metal, slot)) for slot, (_, _, metal) in enumerate(TROPHIES)]
    cells += [(car_part_sprite(n), gear_svg(n)) for n in range(1, CAR_PART_COUNT + 1)]
    rows = (len(cells) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * CELL, rows * CELL
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f"<!-- The trophies' cups and the car parts. {HEADER} -->",
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">',
    ]
    sprites = []
    for i, (name, body) in enumerate(cells):
        x, y = (i % COLUMNS) * CELL, (i // COLUMNS) * CELL
        lines.append(f'  <g id="{name}" transform="translate({x} {y})">{body}</g>')
        sprites.append({"name": name, "x": x, "y": y, "width": CELL, "height": CELL})
    lines.append("</svg>")
    atlases = CONTENT / "ui" / "atlases"
    (atlases / f"{ATLAS}.svg").write_text("\n".join(lines) + "\n", encoding="utf-8")
    write_json(atlases / f"{ATLAS}.json", {"image": f"ui/atlases/{ATLAS}.svg", "pixelSize": 1, "sprites": sprites})


def texts():
    for language in TEXTS["Trophy"]:
        path = CONTENT / "localization" / f"{language}.json"
        table = json.loads(path.read_text(encoding="utf-8"))
        entries = {entry["key"]: entry["value"] for entry in table["data"]}
        for key, values in TEXTS.items():
            entries[key] = values[language]
        table["data"] = [{"key": key, "value": entries[key]} for key in sorted(entries)]
        write_json(path, table)


def write_collections():
    trophies()
    car_parts()
    pictures()
    texts()


if __name__ == "__main__":
    write_collections()
