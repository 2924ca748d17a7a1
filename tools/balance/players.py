"""Simulated players. Each plays the real game through the driver the way a person would: taps,
drags and dialogs, with videos watched to the end where the strategy uses them.

- ModelPlayer: quick-buys the best car, merges at once, keeps the six best cars on the track,
  recycles the lowest car when the board is full and nothing merges, doubles the offline earnings
  with a video, and closes every other dialog.
- FullPlayer: the model player plus everything the game offers: gift boxes, doubled rewards,
  level jumps, video speed-ups, the lucky wheel, work shifts, missions and the sign-in,
  assistants' skills, flowers and intimacy rewards, and cars bought with diamonds.
- Idler: the model player's board rules in short visits, without any video.
"""

from collections import defaultdict
from datetime import datetime

TUTORIAL = [
    ("wait", {"seconds": 0.6}),
    ("tap", {"node": "**/buttonBuy"}),
    ("tap", {"node": "**/buttonBuy"}),
    ("drag", {"from": "**/Place0", "to": "**/Place1", "frames": 4}),
    ("drag", {"from": "**/Place1", "to": "**/Track", "frames": 4}),
    ("until", {"node": "**/RewardDialog", "visible": True, "timeout": 3}),
    ("wait", {"seconds": 2.1}),
    ("tap", {"node": "**/RewardDialog/Frame/buttonClose"}),
    ("frames", {"n": 2}),
]

# Dialog ids as the state names them, and their roots' class names.
DIALOG_ROOTS = {"Reward": "RewardDialog", "Offline": "OfflineDialog", "Upgrade": "UpgradeDialog",
                "FreeCoins": "FreeCoinsDialog", "Accelerate": "AccelarateDialog", "Lucky": "LuckyDialog",
                "Mission": "MissionDialog", "Work": "WorkDialog", "Shop": "ShopDialog",
                "Assistant": "AssistantDialog", "Cash": "CashDialog"}


class Ledger:
    """Diamonds earned and spent, from the balance seen between actions, and videos watched."""

    def __init__(self):
        self.last = None
        self.earned = 0.0
        self.spent = 0.0
        self.videos = 0

    def see(self, diamonds):
        if self.last is not None:
            delta = diamonds - self.last
            if delta > 0:
                self.earned += delta
            else:
                self.spent -= delta
        self.last = diamonds


class ModelPlayer:
    name = "model"
    videos = True          # doubles the offline earnings
    step = 1.0             # seconds of game time between looks at the board

    def __init__(self, game, tables, ledger):
        self.game = game
        self.tables = tables
        self.ledger = ledger
        self.actions_in_step = 0
        self.no_video_until = -1.0
        self.on_tick = None

    # The loop.

    def state(self):
        st = self.game.state()
        self.ledger.see(st.get("diamonds", 0))
        # Every look counts for the minute-by-minute record, long feature visits included.
        if self.on_tick is not None:
            self.on_tick(st)
        return st

    def play_tutorial(self):
        st = self.state()
        if st.get("guideStep", 0) == 0 and st.get("guidePassed"):
            return
        for cmd, fields in TUTORIAL:
            self.game.try_do(cmd, **fields)
        self.game.sync_clock()
        self.state()  # the level-up's diamonds count as earned

    def play(self, seconds, on_tick):
        """Plays `seconds` of game time; `on_tick(state)` at every look at the game."""
        self.on_tick = on_tick
        end = self.game.time + seconds
        while self.game.time < end:
            st = self.state()
            if self.actions_in_step < 40 and self.act(st, end):
                self.actions_in_step += 1
                continue
            self.actions_in_step = 0
            self.game.advance(min(self.step, max(end - self.game.time, 0.01)))

    def act(self, st, end):
        return self.settle_dialogs(st) or self.open_box(st) or self.board_step(st)

    def open_box(self, st):
        # Even a player who ignores the prizes clears the boxes off the places.
        for c in st.get("board") or []:
            if c["placeType"] == 2:
                return self.game.tap(f"**/Box{c['index']}")
        return False

    # Dialogs.

    def watch_video(self, button):
        """Taps a video button with the next video watched to the end; true when one played.
        When none comes (not loaded yet, or the networks' daily limits reached), the player asks
        again a minute later."""
        if self.videos_out or not self.game.visible(button):
            return False
        self.game.try_do("ads", next="reward")
        if not self.game.tap(button):
            return False
        return self.sit_through_video()

    @property
    def videos_out(self):
        return self.game.time < self.no_video_until

    def ad_screen(self):
        return ((self.state().get("ads") or {}).get("simulated") or {}).get("screen")

    def sit_through_video(self):
        # A video may first have to load; none within a few seconds means none for now.
        for _ in range(12):
            self.game.try_do("frames", n=2)
            screen = self.ad_screen()
            if screen:
                break
        if not screen or screen.get("kind") != "video":
            self.no_video_until = self.game.time + 60
            return False
        self.ledger.videos += 1
        self.game.advance(self.game.video_length + 1)
        if self.ad_screen():
            self.game.tap("**/AdScreen/buttonClose")
            self.game.try_do("frames", n=2)
        return True

    def close(self, dialog):
        root = DIALOG_ROOTS.get(dialog, dialog)
        close = f"**/{root}/Frame/buttonClose"
        if dialog in ("Reward", "FreeCoins") and not self.game.visible(close):
            self.game.advance(2.1)   # the close button shows after two seconds
        if not self.game.tap(close):
            self.game.try_do("key", key="Escape")
        self.game.try_do("frames", n=1)

    def settle_ad(self, st):
        """An ad still on the screen (one that waits for its close button): sat out, then closed."""
        screen = ((st.get("ads") or {}).get("simulated") or {}).get("screen")
        if not screen:
            return False
        if screen.get("remaining", 0) > 0:
            self.game.advance(screen["remaining"] + 0.5)
        else:
            self.game.tap("**/AdScreen/buttonClose")
            self.game.try_do("frames", n=2)
        return True

    def settle_dialogs(self, st):
        if self.settle_ad(st):
            return True
        dialogs = st.get("dialogs") or []
        if not dialogs:
            return False
        top = dialogs[-1]
        if top == "Offline":
            if not (self.videos and self.watch_video("**/OfflineDialog/Frame/buttonDouble")):
                self.game.tap("**/OfflineDialog/Frame/buttonCollect")
            self.game.try_do("frames", n=2)
            return True
        self.handle_dialog(top, st)
        return True

    def handle_dialog(self, top, st):
        self.close(top)

    # The board.

    def board_step(self, st):
        game, tables = self.game, self.tables
        board = st.get("board") or []
        cars = [c for c in board if c["placeType"] == 1]
        parked = [c for c in cars if not c["effective"]]
        track = [c for c in cars if c["effective"]]
        by_level = defaultdict(list)
        for c in parked:
            by_level[c["id"]].append(c["index"])

        for level in sorted(by_level):
            places = sorted(by_level[level])
            if level < tables.max_level and len(places) >= 2:
                return game.drag(f"**/Place{places[1]}", f"**/Place{places[0]}")

        track_levels = defaultdict(list)
        for c in track:
            track_levels[c["id"]].append(c["index"])
        for level, places in track_levels.items():
            if level < tables.max_level and (level in by_level or len(places) >= 2):
                return self.cancel(places[0])

        # Cars of the level bought now wait parked for their partner; the best of the others drive.
        quick = st.get("quickBuy") or {}
        drivers = [c for c in parked if c["id"] > quick.get("level", 1)]
        if drivers:
            best = max(drivers, key=lambda c: c["id"])
            if len(track) < tables.track_size:
                return game.drag(f"**/Place{best['index']}", "**/Track")
            worst = min(track, key=lambda c: c["id"])
            if best["id"] > worst["id"]:
                return self.cancel(worst["index"])

        price = quick.get("price", float("inf"))
        occupied = {c["index"] for c in board}
        free = [p for p in range(tables.places) if p not in occupied]
        if free and st.get("coins", 0) >= price:
            return game.tap("**/buttonBuy")
        if not free and st.get("needsRecycle") and parked and st.get("coins", 0) >= price:
            lowest = min(parked, key=lambda c: c["id"])
            return game.drag(f"**/Place{lowest['index']}", "**/recycleArea", frames=3)
        return False

    def cancel(self, place):
        return self.game.tap(f"**/Car{place}/cancelButton")


class Idler(ModelPlayer):
    name = "idler"
    videos = False


class FullPlayer(ModelPlayer):
    """Uses every feature. Diamonds go on cars first, the rest on nothing: speed-ups come from
    videos, spins from the daily allowance."""

    name = "full"
    feature_level = 5  # the first minutes go to the board
    video_level = 10   # below it the rewards are too small to sit through a video for

    def __init__(self, game, tables, ledger):
        super().__init__(game, tables, ledger)
        self.next_look = defaultdict(float)   # feature -> game time of its next look
        self.long_shift = False               # start a long work shift before leaving

    def act(self, st, end):
        # Features come when due, so that a busy board does not starve them.
        return (self.settle_dialogs(st) or self.open_box(st) or self.features(st, end) or
                self.buy_with_diamonds(st) or self.board_step(st))

    def handle_dialog(self, top, st):
        if st.get("level", 1) < self.video_level:
            self.close(top)
            return
        if top == "Reward" and self.watch_video("**/RewardDialog/Frame/buttonDouble"):
            return
        if top == "Upgrade" and self.watch_video("**/UpgradeDialog/Frame/buttonJump"):
            return
        if top == "FreeCoins" and self.watch_video("**/FreeCoinsDialog/Frame/buttonDouble"):
            return
        self.close(top)

    def due(self, feature, every):
        if self.game.time < self.next_look[feature]:
            return False
        self.next_look[feature] = self.game.time + every
        return True

    def buy_with_diamonds(self, st):
        fast, top = st.get("fastLevel", 1), st.get("purchaseLevel", 1)
        occupied = {c["index"] for c in st.get("board") or []}
        if top <= fast or len(occupied) >= self.tables.places:
            return False
        bought = st.get("purchaseRecords") or {}
        diamonds = st.get("diamonds", 0)
        for level in range(top, fast, -1):
            price = self.tables.diamond_price(level, bought.get(str(level), 0))
            if price is not None and price <= diamonds and self.due("shop", 5):
                return self.shop_buy(level)
        return False

    def shop_buy(self, level):
        game = self.game
        if not self.open("**/ToggleShop", "Shop"):
            return False
        row = f"**/ShopDialog/Frame/itemList/Content/ShopItem{level - 1}"
        self.scroll_to("**/ShopDialog/Frame/itemList", row)
        before = game.state().get("purchaseRecords", {}).get(str(level), 0)
        game.tap(row + "/buttonBuy")
        game.try_do("frames", n=1)
        self.close("Shop")
        return game.state().get("purchaseRecords", {}).get(str(level), 0) > before

    def scroll_to(self, list_node, row_node):
        """Drags a scrolling list until the row lies inside it, held still before release."""
        game = self.game
        for _ in range(8):
            view, row = game.find(list_node), game.find(row_node)
            if view is None or row is None:
                return False
            vy, vh = view["rect"][1], view["rect"][3]
            ry, rh = row["rect"][1], row["rect"][3]
            if ry >= vy and ry + rh <= vy + vh:
                return True
            x = view["rect"][0] + view["rect"][2] / 2
            want = vy + vh / 2 - rh / 2
            delta = max(-vh * 0.9, min(vh * 0.9, want - ry))
            y0 = vy + vh / 2 - delta / 2
            game.try_do("press", x=x, y=y0)
            for i in range(1, 4):
                game.try_do("move", x=x, y=y0 + delta * i / 3)
            game.try_do("move", x=x, y=y0 + delta)
            game.try_do("release", x=x, y=y0 + delta)
            game.try_do("frames", n=4)
        return False

    # The features, each looked at now and then.

    def features(self, st, end):
        if st.get("level", 1) < self.feature_level:
            return False
        acted = False
        videos = st.get("level", 1) >= self.video_level
        if videos and st.get("speedupRest", 0) <= 0 and self.due("speedup", 20):
            acted |= self.speed_up()
        if self.due("lucky", 60) and (st.get("luckyTimes") or 0) < self.tables.lucky_total:
            acted |= self.spin_wheel(st)
        if self.due("work", 30):
            acted |= self.work(st, end)
        if self.due("missions", 120):
            acted |= self.missions(st)
        if (st.get("skillRecord") or {}) and self.due("assistant", 600):
            acted |= self.assistants(st)
        return acted

    def open(self, button, dialog):
        """Opens a feature's dialog; true when it shows."""
        self.game.tap(button)
        self.game.try_do("frames", n=2)
        return dialog in (self.state().get("dialogs") or [])

    def speed_up(self):
        if not self.open("**/ToggleAccelerate", "Accelerate"):
            return False
        if not self.watch_video("**/AccelarateDialog/Frame/Video/buttonVideo"):
            self.close("Accelerate")
            return False
        return True

    def spin_wheel(self, st):
        game = self.game
        if not self.open("**/ToggleLucky", "Lucky"):
            return False
        used = st.get("luckyTimes") or 0
        spun = False
        while used < self.tables.lucky_total and game.visible("**/LuckyDialog/Frame/buttonFree"):
            paid = used >= self.tables.lucky_free
            if paid and (self.videos_out or st.get("level", 1) < self.video_level):
                break
            if paid:
                game.try_do("ads", next="reward")
            if not game.tap("**/LuckyDialog/Frame/buttonFree"):
                break
            if paid and not self.sit_through_video():
                break
            spun = True
            # The wheel turns, stops and pays through the reward dialog.
            for _ in range(60):
                game.advance(1)
                now = self.state()
                if "Reward" in (now.get("dialogs") or []):
                    self.handle_dialog("Reward", now)
                    break
            game.advance(1)
            after = self.state().get("luckyTimes") or 0
            if after <= used:
                break
            used = after
        if "Lucky" in (self.state().get("dialogs") or []):
            self.close("Lucky")
        return spun

    def work(self, st, end):
        work = st.get("work") or {"id": -1}
        game = self.game
        shifts = sorted(self.tables.work, key=lambda w: w["duration"])
        if work.get("id", -1) > 0:
            index = work["id"] % 1000 - 1
            row = next((w for w in shifts if w["id"] == work["id"]), None)
            if row is None or not self.shift_done(work, row):
                return False
            if not self.open("**/ToggleWork", "Work"):
                return False
            self.scroll_to("**/WorkDialog/Frame/workList", f"**/workList/Content/WorkItem{index}")
            game.tap(f"**/workList/Content/WorkItem{index}/buttonWork")
            game.try_do("frames", n=2)
            now = self.state()
            if "Reward" in (now.get("dialogs") or []):
                self.handle_dialog("Reward", now)
            if "Work" in (self.state().get("dialogs") or []):
                self.close("Work")
            return True
        left = end - game.time
        fitting = [w for w in shifts if w["duration"] * 60 <= max(left, 0)]
        if self.long_shift and left < 120:
            pick = shifts[-1]
        elif fitting:
            pick = fitting[0]
        else:
            return False
        index = pick["id"] % 1000 - 1
        if not self.open("**/ToggleWork", "Work"):
            return False
        self.scroll_to("**/WorkDialog/Frame/workList", f"**/workList/Content/WorkItem{index}")
        game.tap(f"**/workList/Content/WorkItem{index}/buttonWork")
        game.try_do("frames", n=1)
        self.close("Work")
        return True

    def shift_done(self, work, row):
        try:
            started = datetime.fromisoformat(work["record"].replace(" ", "T"))
        except (KeyError, ValueError):
            return True
        return (self.game.now() - started).total_seconds() >= row["duration"] * 60

    def mission_done(self, task, st):
        kind, target = task["achieveType"], task["achieveValue"]
        received = st.get("receivedRecords") or []
        if task["taskType"] == 1:
            today = st.get("todayRecord") or {}
            value = {1: 1, 4: st.get("todayMaxFill", 0), 5: 0,
                     12: sum(1 for r in received if r < 1999)}.get(kind, today.get(str(kind), 0))
        else:
            value = st.get("level", 1) if kind == 1 else st.get("missionTimes", 0) if kind == 2 else 0
        return task["id"] not in received and value >= target

    def missions(self, st):
        game = self.game
        ready = [t for t in self.tables.tasks if self.mission_done(t, st)]
        if st.get("signedToday") and not ready:
            return False
        if not self.open("**/ToggleMission", "Mission"):
            return False
        if not st.get("signedToday"):
            game.tap("**/MissionDialog/Frame/buttonSign")
            game.try_do("frames", n=2)
        for kind, toggle, list_name in ((1, "toggleDaily", "dailyList"), (2, "toggleAchievement", "achievementList")):
            rows = [t for t in self.tables.tasks if t["taskType"] == kind]
            todo = [i for i, t in enumerate(rows) if t in ready]
            if not todo:
                continue
            game.tap(f"**/MissionDialog/Frame/Tabs/{toggle}")
            game.try_do("frames", n=2)
            for i in todo:
                row = f"**/{list_name}/Content/MissionItem{i}"
                self.scroll_to(f"**/MissionDialog/Frame/{list_name}", row)
                self.collect(row + "/buttonReceive")
        if "Mission" in (self.state().get("dialogs") or []):
            self.close("Mission")
        return True

    def collect(self, button):
        """Taps a collect button and takes the reward dialog it opens."""
        if not self.game.tap(button):
            return False
        self.game.try_do("frames", n=2)
        now = self.state()
        if (now.get("dialogs") or [])[-1:] == ["Reward"]:
            self.handle_dialog("Reward", now)
        return True

    def assistants(self, st):
        game = self.game
        if not self.open("**/buttonAssistant", "Assistant"):
            return False
        game.tap("**/AssistantDialog/Frame/Tabs/toggleSkill")
        game.try_do("frames", n=2)
        unlocked = {int(k) for k in (st.get("skillRecord") or {})}
        for i, skill in enumerate(self.tables.skills):
            if skill["id"] not in unlocked:
                continue
            row = f"**/skillList/Content/SkillItem{i}"
            self.scroll_to("**/AssistantDialog/Frame/skillList", row)
            self.collect(row + "/buttonGet")
        # Flowers for the assistant shown, and the intimacy rewards they open.
        game.tap("**/AssistantDialog/Frame/Tabs/toggleIntimacy")
        for _ in range(40):
            if (self.state().get("flowers") or 0) <= 0 or not game.tap("**/AssistantDialog/Frame/Info/buttonShow"):
                break
        for i in range(8):
            row = f"**/intimacyList/Content/IntimacyItem{i}"
            if game.find(row + "/buttonGet"):
                self.collect(row + "/buttonGet")
        if "Assistant" in (self.state().get("dialogs") or []):
            self.close("Assistant")
        return True


STRATEGIES = {"model": ModelPlayer, "full": FullPlayer, "idler": Idler}
