"""The designer tables the simulated players read to decide (the game itself reads the same files)."""

import json
from pathlib import Path


class Tables:
    def __init__(self, data_dir):
        data_dir = Path(data_dir)

        def load(name):
            return json.loads((data_dir / f"{name}.json").read_text())

        self.config = load("GameConfig")
        self.levels = {row["level"]: row for row in load("LevelData")["_LevelProperties"]}
        self.tasks = load("TaskData")["_TaskProperties"]
        self.work = load("WorkData")["_WorkProperties"]
        assistants = load("AssistantData")
        self.assistants = assistants["properties"]
        self.skills = assistants["skills"]
        self.rewards = assistants["rewards"]
        self.max_level = int(self.config.get("MaxLevel", 25))
        self.places = int(self.config.get("TotalPlaces", 12))
        self.track_size = int(self.config.get("MaxEffectiveAmount", 6))
        self.rate = float(self.config.get("MoneyToDiamondRate", 150000))
        self.price_scale = float(self.config.get("PriceScaleSecond", 1.175))
        self.lucky_total = int(self.config.get("TotalLuckyTimes", 10))
        self.lucky_free = int(self.config.get("FreeLuckyTimes", 2))

    def daily(self):
        return [t for t in self.tasks if t["taskType"] == 1]

    def achievements(self):
        return [t for t in self.tasks if t["taskType"] == 2]

    def diamond_price(self, level, bought):
        row = self.levels.get(level)
        if row is None or row["buyCost2"] <= 0:
            return None
        return row["buyCost2"] * self.price_scale ** bought
