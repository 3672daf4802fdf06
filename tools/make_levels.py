#!/usr/bin/env python3
"""Lays out the shipped levels from their compact descriptions in tools/level_designs.py.

Each level is a list of sections, read front to back along the track. A section places its
pieces from its own start (z) and says how long it is; the tool strings them together, adds
the water, camera, player root, finish and scenery, and writes Levels/<List>/<Name>.json.

Every section also names the lane a player takes through it ("L" hugs the left edge, "R" the
right one), and the tool writes that line as a scripted finger under Levels/Proofs/: the
finger sits at one side of the screen or the other, so the snake is held against that edge
of the road, and switches sides where the line does. The line is the proof that the level can
be won; a finger held down the middle never steers, and every level has a hazard on the centre
line so that such a finger loses.

Food rows are laid by build/bin/coilblobs, which the tool runs on each level it wrote (when
coilblobs is not built yet, it prints the commands to run).
"""
import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from level_designs import BASE, LOOP  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SPEED = 11.0  # the snake's forward speed (MovementConfig._forwardSpeed)
START_Z = 3.0  # where the player root stands
EDGE_X = {"L": -2.3, "R": 2.3}  # food rows of a lane run this far out
FINGER = {"L": 30, "R": 510}  # a finger this far to one side holds the snake at that edge
FINGER_Y = 700
TOUCH_AT = 1.0  # the first touch starts the run


class Level:
    def __init__(self, name, style_seed):
        self.name = name
        self.children = []
        self.rows = []
        self.z = 0.0
        self.y = 0.0  # the surface height of the current run
        self.counts = {}
        self.line = []  # (z, lane) from which on the lane holds
        self.extras = []  # (z, seconds) the special movements add (or save) against SPEED
        self.seed = style_seed
        self.pieces = set()
        self.sparse = 1.0  # food spacing is multiplied by this
        self.expect = 1.0  # a cautious guess of the snake's level along the line

    def uid(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return "%s%d" % (kind, self.counts[kind])

    def add(self, prefab, pos, kind=None, **extra):
        node = {"prefab": "Prefabs/" + prefab, "name": self.uid(kind or prefab.split("/")[-1]),
                "position": [round(v, 3) for v in pos]}
        node.update(extra)
        self.children.append(node)
        self.pieces.add(kind or prefab.split("/")[-1])
        return node

    def road(self, z, length, x=0.0, width=6.0, y=None):
        y = self.y if y is None else y
        extra = {}
        if abs(width - 6.0) > 1e-6 or abs(length - 20.0) > 1e-6:
            extra["scale"] = [round(width / 6.0, 4), 1, round(length / 20.0, 4)]
        self.add("Level/RoadBlock", (x, y, z), "Road", **extra)

    def hole(self, z, length, x, width):
        extra = {"scale": [round(width / 6.0, 4), 1, round(length / 6.0, 4)]}
        self.add("Level/Hole", (x, self.y, z), "Hole", **extra)

    def food(self, points, spacing=2.5, big=False):
        spacing = round(spacing * self.sparse, 2)
        self.rows.append((points, spacing, big))
        length = sum(math.dist(a, b) for a, b in zip(points, points[1:]))
        # Half of a row is counted: the line may leave it early.
        self.expect += 0.5 * (length // spacing) * (4 if big else 1)
        self.pieces.add("FoodBig" if big else "Food")

    def gate(self, op, value):
        if op == "Add":
            self.expect += value
        elif op == "Subtract":
            self.expect = max(1.0, self.expect - value)
        elif op == "Multiply":
            self.expect *= value
        else:
            self.expect = max(1.0, self.expect // value)

    def lane(self, z, side):
        if not self.line or self.line[-1][1] != side:
            self.line.append((z, side))


def lane_x(side):
    return EDGE_X[side]


# --- sections: each takes the level and its parameters, places its pieces from lvl.z and
# advances lvl.z past them.


def run(lvl, length, side, food="edge"):
    """Plain road; a food row along the lane (or weaving to it from the other side)."""
    z = lvl.z
    lvl.road(z, length)
    lvl.lane(z + 2, side)
    x = lane_x(side)
    if food == "edge":
        lvl.food([[x, lvl.y, z + 3], [x, lvl.y, z + length - 3]])
    elif food == "weave":
        lvl.food([[-x, lvl.y, z + 2], [0, lvl.y, z + length * 0.5], [x, lvl.y, z + length - 3]])
    elif food == "in":  # from the centre line out to the lane
        lvl.food([[0, lvl.y, z], [x, lvl.y, z + length - 6], [x, lvl.y, z + length - 2]])
    elif food == "none":
        pass
    elif food == "big":
        lvl.food([[x, lvl.y, z + 4], [x, lvl.y, z + length - 4]], spacing=6, big=True)
    lvl.z += length


def gates(lvl, side, good, bad, lead=14):
    """A gate pair: the good gate on the lane's side, the bad one on the other."""
    z = lvl.z
    lvl.road(z, lead + 6)
    lvl.lane(z, side)
    x = lane_x(side)
    lvl.food([[x, lvl.y, z + 2], [x, lvl.y, z + lead - 3]], spacing=3)
    left, right = (good, bad) if side == "L" else (bad, good)
    lvl.add("Level/GatePair", (0, lvl.y, z + lead), "GatePair",
            overrides={"Left": {"ScaleTrigger": {"_type": left[0], "_level": left[1]}},
                       "Right": {"ScaleTrigger": {"_type": right[0], "_level": right[1]}}})
    lvl.pieces.update(["Gate" + left[0], "Gate" + right[0]])
    lvl.gate(*good)
    lvl.z += lead + 6


def gate_wall(lvl, side, kind, value, lead=12):
    """One gate on the lane's side; a wall blocks the other half beside it. Food leads to the
    gate, so that a snake taking it is never at level 1 (where a bad gate kills), and there is
    road after it to get to the next lane."""
    z = lvl.z
    lvl.road(z, lead + 10)
    lvl.lane(z, side)
    x = 1.5 if side == "R" else -1.5
    lvl.food([[x, lvl.y, z + 1], [x, lvl.y, z + lead - 2]], spacing=2.5)
    lvl.add("Level/Gate", (x, lvl.y, z + lead), "Gate",
            overrides={".": {"ScaleTrigger": {"_type": kind, "_level": value}}})
    lvl.add("Level/WallBlock", (-x, lvl.y, z + lead), "Wall", scale=[1.4, 1.4, 1])
    lvl.pieces.update(["Gate" + kind])
    lvl.gate(kind, value)
    lvl.z += lead + 10


def centre_hole(lvl, side, length=10, width=2.0):
    """A hole down the middle with a lane on each side: a finger never steering drowns."""
    z = lvl.z
    side_w = (6.0 - width) / 2
    lvl.road(z, 4)
    lvl.hole(z + 4, length, 0.0, width)
    lvl.road(z + 4, length, -3 + side_w / 2, side_w)
    lvl.road(z + 4, length, 3 - side_w / 2, side_w)
    lvl.road(z + 4 + length, 4)
    lvl.lane(z, side)
    x = lane_x(side)
    lvl.food([[x, lvl.y, z + 2], [x, lvl.y, z + length + 6]], spacing=2.5)
    lvl.pieces.add("HoleCentre")
    lvl.z += length + 8


def side_hole(lvl, side, length=12, road_w=2.4):
    """The road narrows to the lane's side; the rest is a hole."""
    z = lvl.z
    hole_w = 6.0 - road_w
    lvl.road(z, 4)
    lvl.lane(z, side)
    if side == "L":
        lvl.road(z + 4, length, -3 + road_w / 2, road_w)
        lvl.hole(z + 4, length, 3 - hole_w / 2, hole_w)
    else:
        lvl.road(z + 4, length, 3 - road_w / 2, road_w)
        lvl.hole(z + 4, length, -3 + hole_w / 2, hole_w)
    lvl.road(z + 4 + length, 4)
    x = lane_x(side)
    lvl.food([[x, lvl.y, z + 5], [x, lvl.y, z + length + 2]], spacing=2.5)
    lvl.pieces.add("HoleSide")
    lvl.z += length + 8


def walls(lvl, side, count=2, gap=8):
    """Walls standing on the side away from the lane, one after another."""
    z = lvl.z
    length = count * gap + 6
    lvl.road(z, length)
    lvl.lane(z, side)
    far = 1.6 if side == "L" else -1.6
    for i in range(count):
        lvl.add("Level/WallBlock", (far if i % 2 == 0 else far * 0.5, lvl.y, z + 4 + i * gap),
                "Wall", scale=[1.2, 1, 1])
    x = lane_x(side)
    lvl.food([[x, lvl.y, z + 2], [x, lvl.y, z + length - 2]], spacing=3)
    lvl.z += length


def saws(lvl, side, count=2, gap=7):
    """Saws rising from slots across the centre and the far side."""
    z = lvl.z
    length = count * gap + 6
    lvl.road(z, length)
    lvl.lane(z, side)
    far = 1.3 if side == "L" else -1.3
    for i in range(count):
        lvl.add("Level/SawBlade", ((far if i % 2 == 0 else -0.4 * far / 1.3) , lvl.y,
                                   z + 4 + i * gap), "Saw")
    x = lane_x(side)
    lvl.food([[x, lvl.y, z + 2], [x, lvl.y, z + length - 2]], spacing=3)
    lvl.z += length


def slider(lvl, side, reach=0.3, duration=1.4, on_trigger=False):
    """A sliding saw sweeping the far side up to `reach` past the centre."""
    z = lvl.z
    lvl.road(z, 14)
    lvl.lane(z, side)
    if side == "L":
        points = [[-reach, 0, 0], [2, 0, 0]]
    else:
        points = [[-2, 0, 0], [reach, 0, 0]]
    over = {"ObstacleMoveController": {"pointsToMove": points, "moveDuration": duration}}
    if on_trigger:
        over["ObstaclesController"] = {"_shouldEnableOnTrigger": True}
    lvl.add("Level/SlidingBlade", (0, lvl.y, z + 8), "Slider", overrides={".": over})
    x = lane_x(side)
    lvl.food([[x, lvl.y, z + 2], [x, lvl.y, z + 12]], spacing=3)
    lvl.z += 14


def swing(lvl, side):
    """A saw swinging through the middle on its arm."""
    z = lvl.z
    lvl.road(z, 14)
    lvl.lane(z, side)
    lvl.add("Level/SwingBlade", (0, lvl.y, z + 8), "Swing")
    x = lane_x(side)
    lvl.food([[x, lvl.y, z + 2], [x, lvl.y, z + 12]], spacing=3)
    lvl.z += 14


def enemy_body(level):
    """The length of an enemy's body behind its head (SnakeEnemy defaults, capped by
    EnemiesConfig._maxLength)."""
    return min(3.0 + 0.6 * level, 45.0)


def enemies(lvl, side, small, big=None):
    """A smaller enemy crawling down the lane to be eaten, a bigger one on the other side. The
    bigger one's body lies on this section's road behind its head, and it stops well before
    the section ends, so that the road beside it is free when the line changes sides."""
    z = lvl.z
    body = enemy_body(big) if big else 0.0
    length = max(38.0, 4 + body + 6 + 14)
    lvl.road(z, length)
    lvl.lane(z, side)
    x = 1.9 if side == "R" else -1.9
    # Small enough to be eaten by the snake the line brings here.
    small = int(max(1, min(small, lvl.expect // 2)))
    lvl.expect += small
    head = z + max(16.0, enemy_body(small) + 4)
    lvl.add("Game/EnemySnake", (x, lvl.y, head), "Enemy",
            overrides={".": {"SnakeEnemy": {"_snakeLevel": small, "_snakeSpeed": 4}}},
            components=[{"type": "PathSteeringHandler",
                         "_path": {"points": [[x, lvl.y, head], [x, lvl.y, z + length - 2]]}}])
    lvl.pieces.add("EnemySmall")
    if big:
        # Against the road's edge: no gap beside it for a snake to get squeezed into.
        bx = 2.1 if side == "L" else -2.1
        bhead = z + 4 + body
        lvl.add("Game/EnemySnake", (bx, lvl.y, bhead), "Enemy",
                overrides={".": {"SnakeEnemy": {"_snakeLevel": big, "_snakeSpeed": 5}}},
                components=[{"type": "PathSteeringHandler",
                             "_path": {"points": [[bx, lvl.y, bhead], [bx, lvl.y, bhead + 6]]}}])
        lvl.pieces.add("EnemyBig")
    lvl.z += length


def raised(lvl, side, length=30, hole=True):
    """Up a ramp onto a raised run, optionally with a hole on the far side, and back down."""
    z = lvl.z
    lvl.add("Level/Ramp", (0, 0, z), "Ramp")
    lvl.lane(z, side)
    x = lane_x(side)
    lvl.food([[x, 0, z + 1], [x, 2, z + 10]], spacing=3)
    lvl.y = 2.0
    lvl.z += 10
    lvl.road(lvl.z, 6)
    if hole:
        hole_w = 3.4
        road_w = 6 - hole_w
        if side == "L":
            lvl.road(lvl.z + 6, length - 12, -3 + road_w / 2, road_w)
            lvl.hole(lvl.z + 6, length - 12, 3 - hole_w / 2, hole_w)
        else:
            lvl.road(lvl.z + 6, length - 12, 3 - road_w / 2, road_w)
            lvl.hole(lvl.z + 6, length - 12, -3 + hole_w / 2, hole_w)
        lvl.pieces.add("HoleSide")
    else:
        lvl.road(lvl.z + 6, length - 12)
    lvl.road(lvl.z + length - 6, 6)
    lvl.food([[x, 2, lvl.z + 2], [x, 2, lvl.z + length - 2]], spacing=2.5)
    lvl.z += length
    lvl.add("Level/Ramp", (0, 0, lvl.z + 10), "Ramp", rotation=[0, 180, 0])
    lvl.y = 0.0
    lvl.z += 10
    lvl.pieces.add("Ramp")


def jump(lvl, side, gap=8):
    """A pad that throws the snake along a path over open water onto the road beyond."""
    z = lvl.z
    lvl.road(z, 6)
    lvl.lane(z, side)
    x = lane_x(side)
    land = 6 + gap + 4
    lvl.add("Level/JumpPad", (0, lvl.y, z + 3), "JumpPad",
            overrides={"Points/Lift": {"position": [0, 0, 2]},
                       "Points/Land": {"position": [0, 0, land - 3]}})
    # Flat at three times the forward speed along the path: the time it saves.
    lvl.extras.append((z + 4, -(land - 4) / SPEED * (2.0 / 3.0)))
    lvl.road(z + 6 + gap, 10)
    lvl.line.append((z + 6 + gap + 1, "C"))  # the path leaves the snake on the centre line
    lvl.lane(z + 6 + gap + 2, side)
    lvl.food([[x, lvl.y, z + 6 + gap + 3], [x, lvl.y, z + 6 + gap + 9]], spacing=2.5)
    lvl.z += 6 + gap + 10


def pipe(lvl, side, falling=False):
    """A pipe over open water: the snake spirals along it and is let off on the far road."""
    z = lvl.z
    lvl.road(z, 6)
    lvl.lane(z, side)
    lvl.add("Level/FallingPipe" if falling else "Level/Pipe", (0, lvl.y, z + 6),
            "FallingPipe" if falling else "Pipe")
    lvl.road(z + 22, 12)
    # The climb onto the pipe and the drop off it take a little longer than the road would.
    lvl.extras.append((z + 6, 0.25))
    lvl.line.append((z + 27, "C"))
    lvl.lane(z + 28, side)
    x = lane_x(side)
    lvl.food([[x, lvl.y, z + 29], [x, lvl.y, z + 33]], spacing=2.5)
    lvl.z += 34


def hat(lvl, side):
    """The hat pickup standing in the lane."""
    z = lvl.z
    lvl.road(z, 16)
    lvl.lane(z, side)
    lvl.add("Level/HatPromo", (lane_x(side) * 0.85, lvl.y, z + 9), "HatPromo")
    lvl.z += 16


def tutorial(lvl, step, kind, length=30):
    """A tutorial step's zone over the next `length` of track (it does not move lvl.z)."""
    lvl.add("Level/TutorialZone", (0, lvl.y, lvl.z + 1), "TutorialStep",
            scale=[1, 1, round(length / 10.0, 3)],
            overrides={".": {"TutorialElement": {"_step": step, "_type": kind}}})


SECTIONS = {"run": run, "gates": gates, "gate_wall": gate_wall, "centre_hole": centre_hole,
            "side_hole": side_hole, "walls": walls, "saws": saws, "slider": slider,
            "swing": swing, "enemies": enemies, "raised": raised, "jump": jump, "pipe": pipe,
            "hat": hat, "tutorial": tutorial}


def scenery(lvl, length):
    out = []
    k = lvl.seed
    z = 20.0
    i = 0
    while z < length:
        k = (k * 1103515245 + 12345) % 2147483648
        side = -1 if i % 2 == 0 else 1
        dx = 17 + (k % 7)
        rot = (k // 7) % 90
        out.append({"prefab": "Prefabs/Level/Island", "name": "Island%d" % (i + 1),
                    "position": [side * dx, 0, round(z, 1)], "rotation": [0, rot, 0],
                    "scale": [1.2, 1.2, 1.2]})
        out.append({"prefab": "Prefabs/Level/Buoy", "name": "Buoy%d" % (i + 1),
                    "position": [-side * (5.5 + (k % 3) * 0.5), 0, round(z + 25, 1)]})
        z += 55 + (k % 20)
        i += 1
    return out


def build(name, design, tutorial_level, seed, sparse):
    lvl = Level(name, seed)
    lvl.sparse = sparse
    lvl.road(0, 6)  # the start
    lvl.z = 6
    previous = None
    for section in design:
        kind, args = section[0], section[1:]
        # A change of lanes gets a few units of open road first, so that a player who meets
        # the next hazard on the other side has the time to cross.
        side = args[0] if args and args[0] in ("L", "R") else None
        if previous and side and side != previous and kind != "run":
            lvl.road(lvl.z, 4)
            lvl.z += 4
        if side:
            previous = side
        if kind in ("jump", "pipe"):
            previous = None  # they leave the snake on the centre line
        SECTIONS[kind](lvl, *args)
    lvl.road(lvl.z, 10)
    lvl.z += 10
    finish_z = lvl.z
    length = finish_z + 56
    controller = {"type": "LevelController", "deathTrigger": "Water/DeathVolume:CollisionHandler",
                  "finishController": "Finish:LevelFinishController",
                  "levelCamera": "LevelCamera:VirtualCamera", "_playerRoot": "PlayerRoot"}
    if tutorial_level:
        controller["_isTutorialLevel"] = True
    children = [
        {"prefab": "Prefabs/Level/Water", "position": [0, 0, round(length / 2)]},
        {"name": "PlayerRoot", "position": [0, 0, START_Z]},
        {"prefab": "Prefabs/Level/LevelCamera",
         "overrides": {".": {"VirtualCamera": {"Follow": "PlayerRoot"}}}},
    ]
    children += lvl.children
    children.append({"prefab": "Prefabs/Level/Finish", "name": "Finish",
                     "position": [0, 0, round(finish_z, 3)]})
    children += scenery(lvl, finish_z)
    rows = []
    for i, (points, spacing, big) in enumerate(lvl.rows):
        pts = [[round(v, 3) for v in p] for p in points]
        rows.append({"name": "FoodRow%d" % (i + 1),
                     "components": [{"type": "BlobsPathGenerator", "_path": {"points": pts},
                                     "_blobTemplate": "Prefabs/Level/" +
                                     ("FoodBig" if big else "Food"),
                                     "_distanceBetweenNodes": spacing, "_blobsCount": 0}],
                     "children": []})
    children += rows
    doc = {"name": name, "components": [controller], "children": children}
    return doc, lvl, finish_z


def proof_script(lvl):
    """The finger for the level's line: it goes down on the first lane's side and moves to
    the other side a little before the line changes lanes, so the snake has moved over by the
    time the hazard comes. A path or a pipe leaves the snake on the centre line with the
    finger already at one side; the finger is lifted there and put down on the other side,
    so that its move to the lane's side steers again."""
    def when(z):
        t = TOUCH_AT + max(0.0, z - START_Z) / SPEED
        return t + sum(extra for at, extra in lvl.extras if at < z)

    other = {"L": "R", "R": "L"}
    first = lvl.line[0][1] if lvl.line else "L"
    # A finger put down does not steer; its first move to the lane's side does.
    lines = ["%.2f down %d %d" % (TOUCH_AT, FINGER[other[first]], FINGER_Y),
             "%.2f move %d %d" % (TOUCH_AT + 0.1, FINGER[first], FINGER_Y)]
    finger = first
    centred = False
    line = lvl.line[1:]
    for i, (z, side) in enumerate(line):
        if side == "C":
            centred = True
            continue
        if centred:
            # Twice, unless the line moves on first: should the first come while the snake
            # is still on its way, the second steers; at the edge already, it only holds the
            # snake there.
            t = when(z)
            upcoming = [when(nz - 4.0) for nz, ns in line[i + 1:] if ns != "C"]
            retouch = [t] + ([t + 0.35] if not upcoming or upcoming[0] > t + 0.5 else [])
            for at in retouch:
                lines.append("%.2f up" % at)
                lines.append("%.2f down %d %d" % (at + 0.04, FINGER[other[side]], FINGER_Y))
                lines.append("%.2f move %d %d" % (at + 0.08, FINGER[side], FINGER_Y))
            finger = side
            centred = False
        elif side != finger:
            lines.append("%.2f move %d %d" % (when(z - 4.0), FINGER[side], FINGER_Y))
            finger = side
    return "\n".join(lines) + "\n"


def main():
    commands = []
    for list_name, designs in (("Base", BASE), ("Loop", LOOP)):
        for i, entry in enumerate(designs):
            name = ("Level%02d" if list_name == "Base" else "Loop%02d") % (i + 1)
            doc, lvl, finish_z = build(name, entry["sections"], entry.get("tutorial", False),
                                       i * 7 + (0 if list_name == "Base" else 101),
                                       entry.get("sparse", 1.6))
            path = os.path.join(ROOT, "Levels", list_name, name + ".json")
            with open(path, "w") as f:
                f.write(json.dumps(doc, indent=1) + "\n")
            proofs = os.path.join(ROOT, "Levels", "Proofs", list_name)
            os.makedirs(proofs, exist_ok=True)
            with open(os.path.join(proofs, name + ".txt"), "w") as f:
                f.write(proof_script(lvl))
            commands.append("build/bin/coilblobs Levels/%s/%s" % (list_name, name))
            print("%s/%s: track %.0f, pieces %s" % (list_name, name, finish_z,
                                                    " ".join(sorted(lvl.pieces))))
    # The food rows are laid by coilblobs (it rewrites each level with its rows filled in).
    coilblobs = os.path.join(ROOT, "..", "build", "bin", "coilblobs")
    if os.path.exists(coilblobs):
        for command in commands:
            level = command.split()[-1]
            subprocess.run([coilblobs, level], check=True, stdout=subprocess.DEVNULL,
                           cwd=os.path.join(ROOT, ".."))
    else:
        print("Lay the food rows once coilblobs is built:")
        print("\n".join(commands))


if __name__ == "__main__":
    main()
