#!/usr/bin/env python3
"""Writes assets/Prefabs/Level/Finish.json, the finish section every level ends in.

The route runs along +z on the line x = ROUTE_X: a platform, then a one-turn helix ramp around a
multiplier column, then the next (longer) platform on top of that column, and so on; the last
helix winds around the chest tower and the last platform carries the chest. Platform lengths
decide which multiplier a snake reaches (it stops on the first platform that holds it), so
they grow from one column to the next. Run it again after changing the numbers below.

    python3 tools/make_finish_prefab.py
"""
import json
import math
import os

ROUTE_X = -1.2          # x of the straight stretches
RADIUS = 1.6            # helix radius; the columns stand at ROUTE_X + RADIUS
COLUMN_RADIUS = 0.85
STEP = 2.2              # rise of each helix (one turn)
BASE_HEIGHT = 0.75      # route height over the finish floor on the first platform
DROP = 0.45             # route height over a platform's surface (the body rides on it)
ROUTE_START_Z = 5.0     # where the first platform begins
ENTRY_Z = 2.5           # the finish entry volume (the finish line is at z = 0)
# Platform lengths: multiplier 1, 2, 3, 4, 5, then the chest platform.
PLATFORMS = [3.0, 5.5, 8.0, 10.5, 13.0, 4.0]
COLUMN_COLOURS = 5      # columns x1 … x5
PLATFORM_WIDTH = 1.5
PLATFORM_THICKNESS = 0.3

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Prefabs", "Level", "Finish.json")


def mesh(primitive, material, **shape):
    desc = {"type": "MeshFilter", "primitive": primitive}
    desc.update(shape)
    return [desc, {"type": "MeshRenderer", "materials": [material]}]


def label(text, position, size=1.0):
    return {
        "name": "Label", "position": position, "scale": 0.012 * size,
        "components": [
            {"type": "RectTransform", "SizeDelta": [220, 140]},
            {"type": "Canvas", "RenderMode": "WorldSpace"},
        ],
        "children": [{
            "name": "Text",
            "components": [
                {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1],
                 "SizeDelta": [0, 0]},
                {"type": "UIText", "Text": text, "FontSize": 120, "Color": [1, 1, 1, 1],
                 "Outline": True, "OutlineColor": [0.12, 0.14, 0.24, 1], "OutlineWidth": 7},
            ],
        }],
    }


def burst(name, position, colour, count=40, speed=(3, 6), size=(0.15, 0.3), active=True,
          cone=35, lifetime=(0.8, 1.4), gravity=0.6, looping=False, rate=0):
    return {
        "name": name, "position": position, "active": active,
        "components": [
            {"type": "ParticleSystem", "Duration": 1.0, "Looping": looping, "PlayOnAwake": True,
             "MaxParticles": 160, "StartLifetime": list(lifetime), "StartSpeed": list(speed),
             "StartSize": list(size), "StartColor": colour, "EmitDirection": [0, 1, 0],
             "ConeAngle": cone, "EmitRadius": 0.4, "RateOverTime": rate,
             "Bursts": [{"Time": 0, "Count": count}] if count else [],
             "GravityModifier": gravity,
             "SizeOverLifetime": {"keys": [[0, 0.6, 0, 0], [0.2, 1, 0, 0], [1, 0.2, 0, 0]]},
             "ColorOverLifetimeStart": [1, 1, 1, 1], "ColorOverLifetimeEnd": [1, 1, 1, 0]},
            {"type": "MeshFilter"},
            {"type": "MeshRenderer", "materials": ["Materials/Effects/Particle"]},
        ],
    }


def camera(name, position, look):
    return {
        "name": name, "position": position, "active": False,
        "components": [{"type": "VirtualCamera", "Priority": 20, "Aim": "LookAt",
                        "LookAt": look, "FieldOfView": 55, "BlendInTime": 0.9}],
    }


def build():
    heights = [BASE_HEIGHT + j * STEP for j in range(len(PLATFORMS))]
    path_nodes, visuals, columns, fx, fx_points = [], [], [], [], []
    cameras, end_cameras, looks = [], [], []
    elements = []
    z = ROUTE_START_Z
    column_z = []
    for j, length in enumerate(PLATFORMS):
        h = heights[j]
        # The platform: from the end of the ramp before it (or its own start) to the start of
        # the ramp after it (or its own length).
        first = ({"_fromComponent": f"Path/Ramp{2 * j - 1}:ScrewPathElement", "_type": "End"}
                 if j > 0 else {"_localPoint": [0, 0, 0]})
        second = ({"_fromComponent": f"Path/Ramp{2 * j + 1}:ScrewPathElement", "_type": "Start"}
                  if j + 1 < len(PLATFORMS) else {"_localPoint": [0, 0, length]})
        name = f"Platform{2 * j}"
        path_nodes.append({"name": name, "position": [ROUTE_X, h, z],
                           "components": [{"type": "LinePathElement", "_firstBasePoint": first,
                                           "_secondBasePoint": second}]})
        elements.append(f"Path/{name}")
        top = h - DROP
        visuals.append({
            "name": f"Deck{2 * j}", "position": [ROUTE_X, top - PLATFORM_THICKNESS / 2,
                                                 z + length / 2],
            "components": mesh("Box", "Materials/Finish/Inactive",
                               size=[PLATFORM_WIDTH, PLATFORM_THICKNESS, length])
            + [{"type": "CustomizableFinishPlatform"}],
        })
        z += length
        if j + 1 < len(PLATFORMS):
            centre = [ROUTE_X + RADIUS, h, z]
            ramp = f"Ramp{2 * j + 1}"
            path_nodes.append({
                "name": ramp, "position": centre,
                "components": [
                    {"type": "ScrewPathElement", "_radius": RADIUS, "_startPointAngle": 180,
                     "_verticalStep": STEP, "_turnCount": 1, "_direction": -1},
                    {"type": "ScrewRampMesh", "_width": 1.3, "_thickness": 0.22, "_drop": DROP},
                    {"type": "MeshFilter"},
                    {"type": "MeshRenderer", "materials": ["Materials/Finish/Inactive"]},
                    {"type": "CustomizableFinishPlatform"},
                ],
            })
            elements.append(f"Path/{ramp}")
            column_z.append(z)

    # Columns: x1 is the plinth under the first platform, x2 … x5 stand inside the ramps, the
    # chest tower inside the last ramp.
    plinth_len = PLATFORMS[0] + 1.0
    columns.append({
        # A plinth a little lower than the first platform's deck, so the two never fight.
        "name": "Column1", "position": [ROUTE_X + 0.3, (heights[0] - DROP - 0.02) / 2,
                                        ROUTE_START_Z + plinth_len / 2 - 0.5],
        "components": mesh("Box", "Materials/Finish/ColumnUnlit",
                           size=[PLATFORM_WIDTH + 1.6, heights[0] - DROP - 0.02, plinth_len])
        + [{"type": "CustomizableFinishCylinder", "_index": 0}],
        "children": [label("x1", [0, 0.1, -plinth_len / 2 - 0.05])],
    })
    for m in range(2, COLUMN_COLOURS + 2):
        cz = column_z[m - 2]
        top = heights[m - 1] - DROP
        is_tower = m == COLUMN_COLOURS + 1
        name = "ChestTower" if is_tower else f"Column{m}"
        node = {
            "name": name, "position": [ROUTE_X + RADIUS, top / 2, cz],
            "components": mesh("Cylinder",
                               "Materials/Finish/Inactive" if is_tower
                               else "Materials/Finish/ColumnUnlit",
                               radius=COLUMN_RADIUS, height=top, segments=28),
        }
        if is_tower:
            node["components"].append({"type": "CustomizableFinishPlatform"})
        else:
            node["components"].append({"type": "CustomizableFinishCylinder", "_index": m - 1})
            node["children"] = [label(f"x{m}", [0, top / 2 - 0.9, -COLUMN_RADIUS - 0.05], 1.1)]
        columns.append(node)

    # Where the celebration and the column effects go: the top of each column.
    tops = [[ROUTE_X, heights[0], ROUTE_START_Z + PLATFORMS[0] / 2]]
    for m in range(2, COLUMN_COLOURS + 1):
        tops.append([ROUTE_X + RADIUS, heights[m - 1] + 0.2, column_z[m - 2]])
    for i, p in enumerate(tops):
        fx_points.append({"name": f"FxPoint{i + 1}", "position": p})
        colour = [[0.24, 0.86, 0.52, 1], [0.18, 0.72, 1, 1], [0.7, 0.42, 1, 1],
                  [1, 0.37, 0.64, 1], [1, 0.69, 0.13, 1]][i]
        fx.append({
            "name": f"MultiplierFx{i + 1}", "position": p, "active": False,
            "children": [
                {"name": "Ring", "position": [0, -DROP + 0.05, 0],
                 "components": mesh("Torus", "Materials/Effects/Particle", radius=1.25,
                                    tubeRadius=0.08, segments=40, rings=8)},
                burst("Sparks", [0, 0, 0], colour, count=36, speed=(3, 5.5)),
            ],
        })

    # Cameras: one per stage (the first platform, each ramp, the chest), behind and to the
    # right of the snake, looking at where the stage's climb is.
    chest_z = column_z[-1] + PLATFORMS[-1] + 1.7
    chest_top = heights[-1] - DROP
    last = len(PLATFORMS) - 1
    for s in range(len(PLATFORMS)):
        if s == 0:
            look = [ROUTE_X, heights[0], ROUTE_START_Z + 3.0]
        elif s == last:
            # The chest stage: the chest and the snake arriving at it, from ahead and above.
            look = [ROUTE_X, chest_top + 0.6, chest_z - 0.6]
        else:
            look = [ROUTE_X + RADIUS * 0.5, heights[s] - STEP * 0.3, column_z[s - 1] + 1.5]
        looks.append({"name": f"Look{s}", "position": look})
        # Past the finish arch for the first stage; behind and to the right of the others.
        offset = [8.5, 5.5, 0.5] if s == last else [7.0, 5.5, -6.0] if s == 0 else [8.0, 5.0, -10.0]
        cameras.append(camera(f"Stage{s}", [look[i] + offset[i] for i in range(3)],
                              f"Cameras/Look{s}"))
        end_cameras.append(camera(f"End{s}", [look[0] + 9.5, look[1] + 6.5, look[2] - 6.0],
                                  f"Cameras/Look{s}"))

    tower_deck_len = PLATFORMS[-1] + 3.7
    visuals.append({
        "name": "ChestDeck", "position": [ROUTE_X + 0.5, chest_top - PLATFORM_THICKNESS / 2,
                                          column_z[-1] + tower_deck_len / 2 - 0.4],
        "components": mesh("Box", "Materials/Finish/Inactive",
                           size=[PLATFORM_WIDTH + 2.4, PLATFORM_THICKNESS, tower_deck_len])
        + [{"type": "CustomizableFinishPlatform"}],
    })
    fx_points.append({"name": "FxPointChest", "position": [ROUTE_X, chest_top + 1.2, chest_z]})
    chest = {
        "name": "Chest", "position": [ROUTE_X, chest_top, chest_z],
        "components": [
            {"type": "FinishChestController", "_animator": "Chest:Animator",
             "_animationDuration": 0.45},
            {"type": "Animator", "Speed": 1, "Controller": {
                "Parameters": [{"Name": "Open", "Type": "Trigger"}],
                "DefaultState": "Closed",
                "States": [
                    {"Name": "Closed", "Motion": {"Name": "Closed", "Length": 1.6, "Loop": True,
                                                   "Channels": [{"Path": "Lid",
                                                                 "Property": "RotationX",
                                                                 "LinearKeys": [[0, 0], [1.6, 0]]}]},
                     "Transitions": [{"Destination": "Open", "Duration": 0.0,
                                      "Conditions": [{"Mode": "If", "Parameter": "Open"}]}]},
                    {"Name": "Open", "Motion": {"Name": "Open", "Length": 0.45, "Loop": False,
                                                 "Channels": [
                                                     {"Path": "Lid", "Property": "RotationX",
                                                      "LinearKeys": [[0, 0], [0.3, -125],
                                                                     [0.45, -110]]},
                                                     {"Path": "Gold", "Property": "PositionY",
                                                      "LinearKeys": [[0, 0.55], [0.45, 0.78]]}]}},
                ]}},
            {"type": "MoneyParticles", "_moneyTemplate": "Chest/CoinTemplate",
             "_settings": {"ParticlesCount": 12, "GenerationPoint": "Chest/Gold",
                           "LaunchDelay": 0.06, "PhasesDelay": 0.05, "JumpHeight": 2.4,
                           "MinJumpHeightCoeff": 0.55, "JumpDuration": 0.4, "JumpEase": "OutQuad",
                           "FallOffset": 0.6, "FallDuration": 0.2, "FallEase": "InQuad",
                           "ToCounterDuration": 0.55, "ToCounterEase": "InCubic"}},
        ],
        "children": [
            {"name": "Body", "position": [0, 0.33, 0],
             "components": mesh("Box", "Materials/Finish/ChestWood", size=[1.5, 0.66, 1.0])},
            {"name": "Band", "position": [0, 0.33, -0.51],
             "components": mesh("Box", "Materials/Finish/ChestGold", size=[0.26, 0.5, 0.04])},
            {"name": "Gold", "position": [0, 0.55, 0],
             "components": mesh("Box", "Materials/Finish/ChestGold", size=[1.3, 0.2, 0.8])},
            {"name": "Lid", "position": [0, 0.66, 0.5],
             "children": [
                 {"name": "LidMesh", "position": [0, 0.16, -0.5],
                  "components": mesh("Box", "Materials/Finish/ChestWood",
                                     size=[1.56, 0.32, 1.04])},
                 {"name": "Lock", "position": [0, 0.1, -1.03],
                  "components": mesh("Box", "Materials/Finish/ChestGold", size=[0.3, 0.3, 0.06])},
             ]},
            {"name": "CoinTemplate", "active": False,
             "components": mesh("Cylinder", "Materials/Finish/ChestGold", radius=0.26,
                                height=0.07, segments=18)},
        ],
    }

    complete_fx = {
        "name": "CompleteFx", "active": False,
        "components": [{"type": "FinishCompleteFXController",
                        "_mainLeft": "CompleteFx/MainLeft:ParticleSystem",
                        "_mainRight": "CompleteFx/MainRight:ParticleSystem",
                        "_left": "CompleteFx/Left:ParticleSystem", "_right": "CompleteFx/Right:ParticleSystem"}],
        "children": [
            burst("MainLeft", [-1.2, 0, 0], [1, 0.85, 0.25, 1], count=70, speed=(6, 10),
                  cone=25, gravity=1.0),
            burst("MainRight", [1.2, 0, 0], [0.35, 0.85, 1, 1], count=70, speed=(6, 10),
                  cone=25, gravity=1.0),
            burst("Left", [-1.6, 0, 0], [1, 0.4, 0.65, 1], count=40, speed=(4, 7), cone=50),
            burst("Right", [1.6, 0, 0], [0.45, 1, 0.55, 1], count=40, speed=(4, 7), cone=50),
        ],
    }

    end_z = chest_z + 2.0
    floor_len = end_z + 1.0
    finish_line = {
        "name": "FinishLine",
        "components": [
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0.5], "size": [6, 3, 1]},
            {"type": "CollisionHandler"},
        ],
        "children": [
            {"name": "Stripe", "position": [0, 0.0, 0.6],
             "components": mesh("Box", "Materials/Level/Finish", size=[5.7, 0.06, 1.2])},
            {"name": "PillarLeft", "position": [-3.35, 2.1, 0.6],
             "components": mesh("Cylinder", "Materials/Level/Arch", radius=0.28, height=4.2,
                                segments=16)},
            {"name": "PillarRight", "position": [3.35, 2.1, 0.6],
             "components": mesh("Cylinder", "Materials/Level/Arch", radius=0.28, height=4.2,
                                segments=16)},
            {"name": "Banner", "position": [0, 4.1, 0.6],
             "components": mesh("Box", "Materials/Level/Finish", size=[7.3, 0.9, 0.3])},
        ],
    }
    line_fx = {
        "name": "LineFx", "position": [0, 0.2, 0.6], "active": False,
        "children": [
            burst("ConfettiLeft", [-3.2, 3.8, 0], [1, 0.8, 0.2, 1], count=60, speed=(4, 8),
                  cone=40, gravity=0.8),
            burst("ConfettiRight", [3.2, 3.8, 0], [0.3, 0.8, 1, 1], count=60, speed=(4, 8),
                  cone=40, gravity=0.8),
        ],
    }
    entry = {
        "name": "Entry", "position": [0, 0, ENTRY_Z],
        "components": [
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0.5], "size": [6, 3, 1]},
            {"type": "CollisionHandler"},
        ],
    }
    floor = {
        # Just under the road surface: where a level's road runs on under the finish, the road shows.
        "name": "Floor", "position": [0, -0.26, floor_len / 2 - 0.5], "layer": "Ground",
        "components": mesh("Box", "Materials/Level/Road", size=[6, 0.5, floor_len])
        + [{"type": "BoxCollider", "size": [6, 0.5, floor_len]}],
    }

    n = len(PLATFORMS) * 2 - 1
    root = {
        "name": "Finish",
        "components": [{
            "type": "LevelFinishController",
            "_lastParticlasDelay": 1.2, "_moneyEffectDelay": 0.5, "_moneyEffectTimeout": 8,
            "_finishHandler": "Entry:CollisionHandler",
            "_finishPath": "Path:FinishPath",
            "_camerasController": "Cameras:FinishCamerasController",
            "_chestController": "Chest:FinishChestController",
            "_finishCylinders": [f"Columns/Column{m}:CustomizableFinishCylinder"
                                 for m in range(1, COLUMN_COLOURS + 1)],
            "_completeFX": "CompleteFx:FinishCompleteFXController",
            # The top multiplier celebrates at the chest, the last point.
            "_fxPoints": [f"FxPoints/FxPoint{i}" for i in range(1, COLUMN_COLOURS + 1)]
            + ["FxPoints/FxPointChest"],
            "_finishLineFX": "LineFx",
            "_finishLineFXTrigger": "FinishLine:CollisionHandler",
            "_multilpiersFX": [f"MultiplierFx/MultiplierFx{i}"
                               for i in range(1, COLUMN_COLOURS + 1)],
            "_moneyParticles": "Chest:MoneyParticles",
            "_maxMultiplier": COLUMN_COLOURS,
        }],
        "children": [
            floor, finish_line, line_fx, entry,
            {"name": "Path",
             "components": [{"type": "FinishPath", "_elements": elements}],
             "children": path_nodes},
            {"name": "Decks", "children": visuals},
            {"name": "Columns", "children": columns},
            {"name": "FxPoints", "children": fx_points},
            {"name": "MultiplierFx", "children": fx},
            chest, complete_fx,
            {"name": "Cameras",
             "components": [{"type": "FinishCamerasController",
                             "_cameras": [f"Cameras/Stage{s}" for s in range(len(PLATFORMS))],
                             "_endCameras": [f"Cameras/End{s}" for s in range(len(PLATFORMS))]}],
             "children": looks + cameras + end_cameras},
        ],
    }
    assert len(elements) == n
    return root


def main():
    with open(OUT, "w") as f:
        json.dump(build(), f, indent=1)
        f.write("\n")
    print(f"wrote {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
