#!/usr/bin/env python3
"""Writes the shop's catalogue: the skins' materials, the hats' models and materials, and
assets/Configs/ShopConfig.json (prices, gifts, the order of the pages and of the hat offers).

Icons are pictures of the real models: after running this, build and run
`build/bin/coilicons` to render assets/Shop/Icons/*.png again.

    python3 tools/make_shop_items.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")

# name: (body texture, head colour). The body's stripes run round the tube.
SKINS = [
    ("Meadow", {"pattern": "Stripes", "count": 2, "angle": 90, "softness": 0.22,
                "colorA": "#86E04E", "colorB": "#5CC23A"}, "#7AD949"),
    ("Tiger", {"pattern": "Stripes", "count": 3, "angle": 90, "softness": 0.08,
               "colorA": "#FF9A1F", "colorB": "#2A1A12"}, "#FF9A1F"),
    ("Ocean", {"pattern": "Stripes", "count": 2, "angle": 90, "softness": 0.3,
               "colorA": "#3FA9F5", "colorB": "#1B5FD1"}, "#3FA9F5"),
    ("Candy", {"pattern": "Stripes", "count": 3, "angle": 60, "softness": 0.05,
               "colorA": "#FF6FB1", "colorB": "#FFFFFF"}, "#FF6FB1"),
    ("Zebra", {"pattern": "Stripes", "count": 4, "angle": 90, "softness": 0.04,
               "colorA": "#F4F4F4", "colorB": "#1C1C1C"}, "#F4F4F4"),
    ("Lava", {"pattern": "Noise", "scale": 6, "seed": 7,
              "colorA": "#FFD23F", "colorB": "#D6261C"}, "#E8431F"),
    ("Galaxy", {"pattern": "Noise", "scale": 10, "seed": 3,
                "colorA": "#C77DFF", "colorB": "#240046"}, "#5A189A"),
    ("Checker", {"pattern": "Checker", "count": 4,
                 "colorA": "#FFE347", "colorB": "#7B2FF7"}, "#7B2FF7"),
    ("Gold", {"pattern": "Stripes", "count": 2, "angle": 90, "softness": 0.45,
              "colorA": "#FFE27A", "colorB": "#D9A21B"}, "#F2C230"),
]
DEFAULT_SKIN = "Meadow"
GIFTS = ["Zebra", "Galaxy", "Gold"]

HAT_MATERIALS = {
    "Gold": ("#FFC938", [0.18, 0.12, 0.0]),
    "Jewel": ("#E8335A", [0.2, 0.02, 0.08]),
    "TopHatBand": ("#E63B4A", None),
    "TopHatFelt": ("#2E2A3D", None),
    "CapRed": ("#E53935", None),
    "CapWhite": ("#FAFAFA", None),
    "PartyBlue": ("#29B6F6", None),
    "PartyYellow": ("#FFEB3B", [0.1, 0.09, 0.0]),
    "WoolGreen": ("#43A047", None),
    "WoolWhite": ("#F5F5F5", None),
    "Leather": ("#8D5A2B", None),
    "LeatherDark": ("#5D3A1A", None),
    "WizardBlue": ("#3949AB", None),
    "StarYellow": ("#FFD54F", [0.25, 0.2, 0.02]),
    "HaloLight": ("#FFF59D", [0.6, 0.55, 0.2]),
    "Steel": ("#B0BEC5", None),
    "Horn": ("#FFF3D6", None),
}


def part(name, primitive, position, material, rotation=None, scale=None, **shape):
    node = {"name": name, "position": position}
    if rotation:
        node["rotation"] = rotation
    if scale:
        node["scale"] = scale
    node["components"] = [
        dict({"type": "MeshFilter", "primitive": primitive}, **shape),
        {"type": "MeshRenderer", "materials": ["Materials/Snake/Hats/" + material]},
    ]
    return node


def crown():
    parts = [part("Ring", "Cylinder", [0, 0.09, 0], "Gold", radius=0.27, height=0.18, segments=32)]
    jewels = [("FrontJewel", [0, 0.1, 0.262], [1, 1, 0.6], 0.06),
              ("LeftJewel", [0.262, 0.1, 0], [0.6, 1, 1], 0.045),
              ("RightJewel", [-0.262, 0.1, 0], [0.6, 1, 1], 0.045)]
    for name, pos, scale, radius in jewels:
        parts.append(part(name, "Sphere", pos, "Jewel", scale=scale, radius=radius,
                          segments=16, rings=8))
    points = [[0.0, 0.225], [0.214, 0.0695], [0.1323, -0.182], [-0.1323, -0.182],
              [-0.214, 0.0695]]
    for i, (x, z) in enumerate(points):
        parts.append(part("Point%d" % i, "Cone", [x, 0.27, z], "Gold", radius=0.07, height=0.2,
                          segments=16))
        parts.append(part("Tip%d" % i, "Sphere", [x, 0.385, z], "Gold", radius=0.04,
                          segments=12, rings=6))
    return parts


def top_hat():
    return [
        part("Brim", "Cylinder", [0, 0.025, 0], "TopHatFelt", radius=0.33, height=0.05, segments=32),
        part("Crown", "Cylinder", [0, 0.22, 0], "TopHatFelt", radius=0.215, height=0.34,
             segments=32),
        part("Band", "Cylinder", [0, 0.095, 0], "TopHatBand", radius=0.222, height=0.08,
             segments=32),
    ]


def cap():
    return [
        part("Dome", "Sphere", [0, 0.0, 0], "CapRed", scale=[1, 0.75, 1], radius=0.27,
             segments=24, rings=12),
        part("Visor", "Cylinder", [0, 0.03, 0.24], "CapRed", scale=[1, 1, 0.75], radius=0.22,
             height=0.03, segments=24),
        part("Button", "Sphere", [0, 0.2, 0], "CapWhite", radius=0.04, segments=12, rings=6),
        part("Band", "Cylinder", [0, 0.03, 0], "CapWhite", radius=0.272, height=0.05, segments=24),
    ]


def party_hat():
    return [
        part("Cone", "Cone", [0, 0.25, 0], "PartyBlue", radius=0.2, height=0.5, segments=24),
        part("Stripe", "Cylinder", [0, 0.12, 0], "PartyYellow", radius=0.16, height=0.06,
             segments=24),
        part("Pompom", "Sphere", [0, 0.52, 0], "PartyYellow", radius=0.07, segments=12, rings=6),
    ]


def beanie():
    return [
        part("Wool", "Sphere", [0, 0.02, 0], "WoolGreen", scale=[1, 0.95, 1], radius=0.26,
             segments=24, rings=12),
        part("Cuff", "Torus", [0, 0.04, 0], "WoolWhite", radius=0.25, tubeRadius=0.055,
             segments=32, rings=10),
        part("Pompom", "Sphere", [0, 0.29, 0], "WoolWhite", radius=0.09, segments=14, rings=8),
    ]


def cowboy():
    return [
        part("Brim", "Cylinder", [0, 0.03, 0], "Leather", scale=[1.1, 1, 0.9], radius=0.4,
             height=0.04, segments=32),
        part("Crown", "Capsule", [0, 0.17, 0], "Leather", scale=[1, 1, 0.85], radius=0.2,
             height=0.42, segments=24, rings=6),
        part("Band", "Cylinder", [0, 0.08, 0], "LeatherDark", scale=[1, 1, 0.85], radius=0.205,
             height=0.05, segments=24),
        part("LeftCurl", "Cylinder", [0.38, 0.07, 0], "Leather", rotation=[0, 0, 35],
             radius=0.1, height=0.03, segments=16),
        part("RightCurl", "Cylinder", [-0.38, 0.07, 0], "Leather", rotation=[0, 0, -35],
             radius=0.1, height=0.03, segments=16),
    ]


def wizard():
    return [
        part("Brim", "Cylinder", [0, 0.02, 0], "WizardBlue", radius=0.36, height=0.04, segments=32),
        part("Cone", "Cone", [0, 0.36, -0.03], "WizardBlue", rotation=[-10, 0, 0], radius=0.23,
             height=0.7, segments=24),
        part("Star0", "Sphere", [0.12, 0.25, 0.15], "StarYellow", radius=0.045, segments=10,
             rings=6),
        part("Star1", "Sphere", [-0.08, 0.42, 0.08], "StarYellow", radius=0.035, segments=10,
             rings=6),
        part("Band", "Cylinder", [0, 0.07, 0], "StarYellow", radius=0.222, height=0.05, segments=24),
    ]


def halo():
    return [
        part("Ring", "Torus", [0, 0.32, 0], "HaloLight", radius=0.26, tubeRadius=0.045,
             segments=40, rings=10),
    ]


def viking():
    return [
        part("Helmet", "Sphere", [0, 0.0, 0], "Steel", scale=[1, 0.85, 1], radius=0.28,
             segments=24, rings=12),
        part("Rim", "Torus", [0, 0.02, 0], "LeatherDark", radius=0.27, tubeRadius=0.04,
             segments=32, rings=8),
        part("LeftHorn", "Cone", [0.3, 0.16, 0], "Horn", rotation=[0, 0, -55], radius=0.07,
             height=0.32, segments=16),
        part("RightHorn", "Cone", [-0.3, 0.16, 0], "Horn", rotation=[0, 0, 55], radius=0.07,
             height=0.32, segments=16),
        part("Stud", "Sphere", [0, 0.23, 0], "LeatherDark", radius=0.05, segments=12, rings=6),
    ]


HATS = [
    ("TopHat", top_hat), ("Crown", crown), ("Cap", cap), ("PartyHat", party_hat),
    ("Beanie", beanie), ("Cowboy", cowboy), ("Wizard", wizard), ("Halo", halo),
    ("Viking", viking),
]

SKIN_PRICES = [250, 500, 800, 1200, 1700, 2300, 3000, 3800]
HAT_PRICES = [300, 600, 900, 1300, 1800, 2400, 3100, 3900]


def write(path, document):
    full = os.path.join(ROOT, path)
    if os.path.exists(full):
        with open(full) as f:
            if json.load(f) == document:
                return  # unchanged: keep the file as it is laid out
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(document, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    skins = []
    for name, texture, head in SKINS:
        tex = dict({"width": 64, "height": 64}, **texture)
        write("Materials/Snake/Skins/%sBody.json" % name, {
            "shader": "lit",
            "properties": {"_Color": "#FFFFFF", "_MainTex": tex, "_MainTex_ST": [1, 3, 0, 0]},
        })
        write("Materials/Snake/Skins/%sHead.json" % name,
              {"shader": "lit", "properties": {"_Color": head}})
        skins.append({"Name": name, "Icon": "Shop/Icons/Skin_" + name,
                      "SnakeMaterial": "Materials/Snake/Skins/%sBody" % name,
                      "HeadMaterial": "Materials/Snake/Skins/%sHead" % name})
    for name, (colour, emission) in HAT_MATERIALS.items():
        props = {"_Color": colour}
        if emission:
            props["_EmissionColor"] = emission
        write("Materials/Snake/Hats/%s.json" % name, {"shader": "lit", "properties": props})
    hats = []
    for name, build in HATS:
        write("Prefabs/Snake/Hats/%s.json" % name, {"name": name, "children": build()})
        hats.append({"Name": name, "Icon": "Shop/Icons/Hat_" + name,
                     "Model": "Prefabs/Snake/Hats/" + name})
    write("Configs/ShopConfig.json", {
        "DefaultSkin": DEFAULT_SKIN,
        "Skins": skins,
        "Hats": hats,
        "SkinsGifts": GIFTS,
        "UnlockRandomPrices": SKIN_PRICES,
        "UnlockHatsPrices": HAT_PRICES,
        "MaxUnlockRandomPrice": 4500,
        "VideoCoinsAmount": 500,
        "GiftCompleteLevelsTarget": 5,
    })


if __name__ == "__main__":
    main()
