"""A level's story walks and stations (levels/src/parts/level_NN_paths.json): the named walks
the director queues on its characters, the stations they lead to, and each walker's route.
A recipe places each walker where its route starts, worked back from its station, and writes
the walks into the scene as a StoryPath asset, so that the director and the stations read one
table. A walk is a list of steps as a character plays them: Move holds "Speed_f" := speed for
`time` seconds (metresPerSecond * speed metres a second, straight ahead), Rotate turns `time`
degrees about the up axis in the direction of the speed's sign, every other step stays put.

A route either ends at a station ("station": a station with "at" and "facing"), its start then
worked back from there, or starts where its walker stands ("from" and "facing"). A station is
either a place routes end at ("at", "facing") or placed from a route ("who", "after": the walk
whose end it follows, "" for the route's start, "ahead" and "aside" metres from there)."""
import math

from level_paths import src


class Paths:
    def __init__(self, name):
        self.file = "levels/src/" + name
        self.table = src(name)
        self.walks = {}
        for i, w in enumerate(self.table["walks"]):
            if w["name"] in self.walks:
                raise SystemExit("%s: walks[%d].name: expected a name no other walk has, got %r"
                                 % (self.file, i, w["name"]))
            self.walks[w["name"]] = w["steps"]
        self.stations = {s["name"]: s for s in self.table["stations"]}
        self.routes = {}
        for i, r in enumerate(self.table["routes"]):
            where = "%s: routes[%d]" % (self.file, i)
            for j, name in enumerate(r["walks"]):
                if name not in self.walks:
                    raise SystemExit("%s.walks[%d]: expected one of the walks %s, got %r"
                                     % (where, j, ", ".join(self.walks), name))
            if "station" in r and r["station"] not in self.stations:
                raise SystemExit("%s.station: expected one of the stations %s, got %r"
                                 % (where, ", ".join(self.stations), r["station"]))
            if "station" not in r and ("from" not in r or "facing" not in r):
                raise SystemExit("%s: expected a station to end at, or where it starts (from, facing)" % where)
            self.routes[r["who"]] = r
        for i, st in enumerate(self.table["stations"]):
            if "who" not in st:
                continue
            where = "%s: stations[%d]" % (self.file, i)
            if st["who"] not in self.routes:
                raise SystemExit("%s.who: expected one of the routes %s, got %r"
                                 % (where, ", ".join(self.routes), st["who"]))
            if st["after"] and st["after"] not in self.routes[st["who"]]["walks"]:
                raise SystemExit("%s.after: expected one of %s's walks %s (or \"\"), got %r"
                                 % (where, st["who"], ", ".join(self.routes[st["who"]]["walks"]), st["after"]))

    def _steps(self, route):
        return [s for name in route["walks"] for s in self.walks[name]]

    @staticmethod
    def _turn(step):
        return step["time"] * (1 if step["speed"] >= 0 else -1)

    def walk(self, who, start, yaw, walks=None):
        """Where `who` ends, (x, z) and yaw in degrees, walking its route (or the walks named)
        from start facing yaw."""
        route = self.routes[who]
        x, z = start
        steps = self._steps(route) if walks is None else [s for name in walks for s in self.walks[name]]
        for s in steps:
            if s["act"] == "Move":
                d = s["time"] * s["speed"] * route["metresPerSecond"]
                a = math.radians(yaw)
                x, z = x + math.sin(a) * d, z + math.cos(a) * d
            elif s["act"] == "Rotate":
                yaw += self._turn(s)
        return (x, z), yaw

    def start(self, who):
        """Where `who` starts, (x, z) and yaw in degrees (0 to 360), so that its route ends at
        its station facing the station's way; checked by walking it forward again."""
        route = self.routes[who]
        station = self.stations[route["station"]]
        x, z = station["at"]
        yaw = station["facing"]
        for s in reversed(self._steps(route)):
            if s["act"] == "Move":
                d = s["time"] * s["speed"] * route["metresPerSecond"]
                a = math.radians(yaw)
                x, z = x - math.sin(a) * d, z - math.cos(a) * d
            elif s["act"] == "Rotate":
                yaw -= self._turn(s)
        end, end_yaw = self.walk(who, (x, z), yaw)
        if (math.hypot(end[0] - station["at"][0], end[1] - station["at"][1]) > 1e-6
                or abs((end_yaw - station["facing"] + 180) % 360 - 180) > 1e-6):
            raise SystemExit("%s: %s's route %s ends at %s facing %g, not at its station %s %s facing %g"
                             % (self.file, who, route["walks"], end, end_yaw, station["name"], station["at"],
                                station["facing"]))
        return (x, z), yaw % 360

    def origin(self, who):
        """Where `who`'s route starts, (x, z) and yaw in degrees."""
        r = self.routes[who]
        return self.start(who) if "station" in r else (tuple(r["from"]), r["facing"])

    def steps(self, who):
        """`who`'s route as its list of steps."""
        return self._steps(self.routes[who])

    def place(self, name):
        """Where a station placed from a route stands, (x, z) rounded to the millimetre."""
        st = self.stations[name]
        (x, z), yaw = self.origin(st["who"])
        route = self.routes[st["who"]]
        if st["after"]:
            upto = route["walks"][:route["walks"].index(st["after"]) + 1]
            (x, z), yaw = self.walk(st["who"], (x, z), yaw, upto)
        a = math.radians(yaw)
        fx, fz = math.sin(a), math.cos(a)  # ahead
        x += fx * st["ahead"] + fz * st["aside"]
        z += fz * st["ahead"] - fx * st["aside"]
        return round(x, 3) + 0.0, round(z, 3) + 0.0

    def check_from(self, who, start, yaw, placed_in, tolerance=0.01):
        """Stops the build unless `who`'s route, walked from where `placed_in` puts it (start
        (x, z), facing yaw), ends within `tolerance` metres of its station."""
        route = self.routes[who]
        station = self.stations[route["station"]]
        end, _ = self.walk(who, start, yaw)
        if math.hypot(end[0] - station["at"][0], end[1] - station["at"][1]) > tolerance:
            raise SystemExit("%s: %s at %s facing %g walks %s to (%.3f, %.3f), expected to end at its station %s "
                             "%s of %s" % (placed_in, who, list(start), yaw, ", ".join(route["walks"]), end[0], end[1],
                                           station["name"], station["at"], self.file))

    def asset(self, aid="walks"):
        """The scene's StoryPath asset holding the walks."""
        return {"id": aid, "class": "StoryPath", "fields": {"walks": self.table["walks"]}}
