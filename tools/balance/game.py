"""One run of the real game, headless, driven through its automation driver (one JSON command a
line on standard input, one JSON answer a line on standard output)."""

import json
import subprocess
from datetime import datetime, timedelta

CLOCK_FORMAT = "%Y-%m-%dT%H:%M:%S"
NETWORKS = ("admob", "mopub", "vendor")


class DriverError(RuntimeError):
    pass


class Game:
    """The game process. `advance` moves game time and, unless the game's device clock already
    follows game time by itself, the device clock with it."""

    def __init__(self, binary, data_dir, clock, seed=1, dt=0.5, video_length=30, log=None, clock_follows=None,
                 trace=None, assets=None):
        args = [str(binary), "--headless", "--script", "-", "--data-dir", str(data_dir), "--no-backend",
                "--seed", str(seed), "--dt", str(dt), "--clock", clock.strftime(CLOCK_FORMAT),
                "--set", "ads_interstitial_length=0", "--log-level", "warn"]
        if assets:
            args += ["--assets", assets]
        for net in NETWORKS:
            args += ["--set", f"ads_{net}_latency=0.5", "--set", f"ads_{net}_video_length={video_length}"]
        self.dt = dt
        self.video_length = video_length
        self._log = open(log, "a") if log else subprocess.DEVNULL
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log,
                                     text=True, bufsize=1)
        self.clock_follows = clock_follows
        self.commands = 0
        # Every command and answer but the states, one line each, for a look at what a player did.
        self._trace = open(trace, "a") if trace else None
        self.time = 0.0          # game seconds since the process started
        self._clock_at = 0.0     # game time up to which the device clock has been moved
        if self.clock_follows is None:
            # A device clock that moves with game time needs no help; one that stands still does.
            before = self.now()
            self.do("frames", n=4)
            self.clock_follows = (self.now() - before).total_seconds() >= self.time * 0.5
        self.sync_clock()

    def do(self, cmd, check=True, **fields):
        request = {"cmd": cmd, **fields}
        self.proc.stdin.write(json.dumps(request) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        self.commands += 1
        if not line:
            raise DriverError(f"the game stopped answering at {request}")
        reply = json.loads(line)
        if "time" in reply:
            self.time = float(reply["time"])
        else:
            self.time += self._frames(cmd, fields) * self.dt
        if self._trace and cmd not in ("state", "clock", "find"):
            self._trace.write(f"{self.time:9.1f} {json.dumps(request)} -> {line.strip()[:200]}\n")
        if check and not reply.get("ok"):
            raise DriverError(f"{request} -> {reply}")
        return reply

    @staticmethod
    def _frames(cmd, fields):
        # Frames the pointer commands run (their answers carry no time).
        if cmd == "tap":
            return 2
        if cmd == "drag":
            return int(fields.get("frames", 10)) + 2
        if cmd in ("press", "move", "release"):
            return 1
        return 0

    def try_do(self, cmd, **fields):
        return self.do(cmd, check=False, **fields)

    def state(self):
        return self.do("state")

    def now(self):
        return datetime.strptime(self.do("clock", advance=0)["now"], CLOCK_FORMAT)

    def advance(self, seconds):
        """Runs `seconds` of game time; the device clock follows."""
        if seconds <= 0:
            return
        self.do("wait", seconds=seconds)
        self.sync_clock()

    def sync_clock(self):
        """Moves the device clock by the game time run since it was last moved (taps and drags
        run frames too)."""
        if self.clock_follows:
            self._clock_at = self.time
            return
        debt = self.time - self._clock_at
        if debt > 0:
            self.do("clock", advance=round(debt, 3))
            self._clock_at = self.time

    def visible(self, node):
        reply = self.try_do("find", node=node)
        return reply.get("ok", False) and reply.get("visible", False)

    def find(self, node):
        reply = self.try_do("find", node=node)
        return reply if reply.get("ok") and reply.get("visible") else None

    def tap(self, node):
        return self.try_do("tap", node=node).get("ok", False)

    def drag(self, source, target, frames=2):
        return self.try_do("drag", **{"from": source, "to": target, "frames": frames}).get("ok", False)

    def quit(self):
        try:
            self.do("quit", check=False)
        except (DriverError, BrokenPipeError, ValueError):
            pass
        try:
            self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        if self._log is not subprocess.DEVNULL:
            self._log.close()
        if self._trace:
            self._trace.close()


def start_of(day, hour, minute=0, first=datetime(2027, 3, 1)):
    """The device time of `day` (1 = the first day of play) at hour:minute."""
    return first + timedelta(days=day - 1, hours=hour, minutes=minute)
