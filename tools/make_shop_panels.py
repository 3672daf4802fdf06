#!/usr/bin/env python3
"""Writes the shop's UI prefabs: the shop panel (Prefabs/UI/ShopPanel), its grid and item cell
templates (Prefabs/UI/Shop/), the hat promotion panel (Prefabs/UI/HatsPromoPanel) and the gift
prize panel that lives inside the level-complete panel (Prefabs/UI/PrizePanel).

Layouts are in the 1080x1920 reference canvas. Run it again after changing the numbers.

    python3 tools/make_shop_panels.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets", "Prefabs", "UI")
SPRITES = "Prefabs/UI/Sprites/"

CELL = 250           # an item cell
CELL_STEP = 280      # cell to cell
GRID_SPACING = 1100  # grid to grid and page to page: the next one starts off screen
PAGE_W, PAGE_H = 880, 900

GREEN = "#1FA85A"
ORANGE = "#FF9F1C"
INK = "#33405C"
WHITE = "#FFFFFF"


def rect(pos=(0, 0), size=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=None):
    r = {"type": "RectTransform", "AnchorMin": list(anchor),
         "AnchorMax": list(anchor_max or anchor), "AnchoredPosition": list(pos),
         "SizeDelta": list(size)}
    if pivot:
        r["Pivot"] = list(pivot)
    return r


def stretch():
    return {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}


def image(color, sprite=None, raycast=False, **extra):
    c = {"type": "UIImage", "Color": color, "RaycastTarget": raycast}
    if sprite:
        c["Sprite"] = SPRITES + sprite
    c.update(extra)
    return c


def text(value, size, color=WHITE, outline=None, align="MiddleCenter"):
    c = {"type": "UIText", "Text": value, "FontSize": size, "Alignment": align, "Color": color}
    if outline:
        c.update({"Outline": True, "OutlineColor": outline, "OutlineWidth": 4})
    return c


def click(method, target="."):
    return {"type": "UIButton", "OnClickActions": [{"Target": target, "Method": method}]}


def node(name, components, children=None, active=True):
    n = {"name": name, "components": components}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def label(name, value, size, color=WHITE, outline=None, pos=(0, 0), box=None, anchor=(0.5, 0.5)):
    comps = [stretch()] if box is None else [rect(pos, box, anchor)]
    return node(name, comps + [text(value, size, color, outline)])


def pill_button(name, pos, size, color, method, caption, caption_size=64, anchor=(0.5, 0.5),
                children=None, target="."):
    kids = [label("Label", caption, caption_size, WHITE, [0, 0, 0, 0.35])] + (children or [])
    return node(name, [rect(pos, size, anchor), image(color, "Pill", True), click(method, target)],
                kids)


def round_button(name, pos, size, color, method, caption, anchor=(0.5, 0.5), target="."):
    return node(name, [rect(pos, size, anchor), image(color, "Circle", True), click(method, target)],
                [label("Label", caption, int(size[0] * 0.5), WHITE, [0, 0, 0, 0.3])])


def card(name, pos, size, children, anchor=(0.5, 0.5)):
    return node(name, [rect(pos, size, anchor)], [
        node("Shadow", [rect((0, -14), size), image([0.02, 0.03, 0.1, 0.35], "Panel")]),
        node("Face", [stretch(), image(WHITE, "Panel")]),
    ] + children)


def coin(name, pos, size):
    return node(name, [rect(pos, size), image("#F5B700", "Circle")], [
        node("Inner", [rect((0, 0), (size[0] * 0.72, size[1] * 0.72)), image("#FFD43B", "Circle")]),
    ])


# --- templates ---

def grid():
    slots = []
    for k in range(9):
        row, col = divmod(k, 3)
        slots.append(node("Slot%d" % k, [rect(((col - 1) * CELL_STEP, (1 - row) * CELL_STEP),
                                                (CELL, CELL))]))
    return node("Grid", [rect((0, 0), (PAGE_W, PAGE_H))], slots)


def item(kind):
    back = "#E9F7EF" if kind == "skin" else "#EAF2FD"
    return {
        "name": "Item",
        "components": [
            stretch(),
            image(back, "Card", True),
            {"type": "UIShopItemView", "ActiveView": "Active", "SelectionView": "Selection",
             "Lockedview": "Locked", "LockIcon": "Locked/Lock:UIImage",
             "HighLight": "#FFD43B", "Normal": "#5B6478", "Icon": "Icon:UIImage"},
            click("G_Pick"),
        ],
        "children": [
            node("Icon", [rect((0, 4), (CELL - 30, CELL - 30)), image(WHITE)]),
            node("Active", [stretch()]),
            node("Locked", [stretch(), image([0.12, 0.15, 0.24, 0.72], "Card")], [
                node("Lock", [rect((0, 0), (110, 110)), image("#5B6478", "Circle")], [
                    label("Mark", "?", 72, WHITE),
                ]),
            ]),
            node("Selection", [stretch(), image([0.12, 0.66, 0.35, 0.28], "Card")], [
                node("Check", [rect((-24, -24), (70, 70), (1, 1)), image(GREEN, "Circle")], [
                    label("Mark", "✓", 46, WHITE),
                ]),
            ]),
        ],
    }


def page(name, kind, x):
    return node(name, [rect((x, 0), (PAGE_W, PAGE_H)),
                       {"type": "UISwipeGalleryPage", "PageTypeID": kind,
                        "SmallGallery": "Grids:UISwipeGallery", "GridsContainer": "Grids/Content",
                        "GridSpacing": GRID_SPACING}], [
        node("Grids", [stretch(), image([1, 1, 1, 0], raycast=True),
                       {"type": "UISwipeGallery", "Content": "Grids/Content:RectTransform"}], [
            node("Content", [stretch()]),
        ]),
    ])


def shop_panel():
    panel = "ShopPanel"
    pages = node("Pages", [rect((0, -40), (PAGE_W, PAGE_H)),
                           {"type": "UISwipeGallery", "Content": "Root/Card/Pages/Content:RectTransform"}], [
        node("Content", [stretch()], [
            page("SkinsPage", "Skin", 0),
            page("HatsPage", "Hats", GRID_SPACING),
        ]),
    ])
    # The gallery's content path above is relative to the panel root (references are).
    pages["components"][1]["Content"] = "Root/Card/Pages/Content:RectTransform"
    for p in pages["children"][0]["children"]:
        base = "Root/Card/Pages/Content/" + p["name"]
        comp = p["components"][1]
        comp["SmallGallery"] = base + "/Grids:UISwipeGallery"
        comp["GridsContainer"] = base + "/Grids/Content"
        p["children"][0]["components"][2]["Content"] = base + "/Grids/Content:RectTransform"
    unlock = pill_button("UnlockItemButton", (0, 200), (560, 150), GREEN, "G_Unlock", "", 60,
                         (0.5, 0), [
                             label("Title", "随机解锁", 52, WHITE, [0, 0.3, 0.1, 0.5], (40, 24),
                                   (300, 70)),
                             coin("Coin", (-60, -30), (54, 54)),
                             label("Price", "0", 54, WHITE, [0, 0.3, 0.1, 0.5], (40, -30),
                                   (200, 70)),
                         ])
    more = pill_button("GetMoreCoinsButton", (0, 60), (420, 100), ORANGE, "G_GetMoreCoins", "", 44,
                       (0.5, 0), [
                           node("Video", [rect((60, 0), (64, 46), (0, 0.5)), image(WHITE, "Card")],
                                [label("Play", "▶", 30, ORANGE)]),
                           coin("Coin", (-10, 0), (50, 50)),
                           label("Amount", "+500", 46, WHITE, [0.5, 0.25, 0, 0.5], (90, 0),
                                 (160, 80)),
                       ])
    root = node("Root", [stretch(), {"type": "Canvas", "SortOrder": 5}], [
        node("Dim", [stretch(), image([0.04, 0.06, 0.16, 0.72], raycast=True)]),
        card("Card", (0, 0), (980, 1560), [
            node("Header", [rect((0, -20), (980, 150), (0.5, 1), pivot=(0.5, 1))], [
                label("Title", "商店", 96, "#FF8A00", [1, 1, 1, 1]),
            ]),
            label("PageTitle", "皮肤", 64, INK, None, (0, -190), (600, 90), (0.5, 1)),
            pages,
            round_button("PrevArrow", (60, -40), (100, 100), "#4D7CFE", "G_Backward", "<",
                         (0, 0.5)),
            round_button("NextArrow", (-60, -40), (100, 100), "#4D7CFE", "G_Forward", ">",
                         (1, 0.5)),
            label("Message", "", 50, "#FF5E5B", None, (0, 370), (800, 70), (0.5, 0)),
            unlock,
            more,
            round_button("ShopCloseButton", (-30, -30), (110, 110), "#FF5E5B", "G_Close", "×",
                         (1, 1)),
        ]),
    ])
    return {
        "name": panel,
        "components": [
            stretch(),
            {"type": "UIShopPanel", "Root": "Root", "PrevArrow": "Root/Card/PrevArrow",
             "NextArrow": "Root/Card/NextArrow", "GridTemplate": "Prefabs/UI/Shop/Grid",
             "ItemTemplate": "Prefabs/UI/Shop/SkinItem",
             "ItemHatsTemplate": "Prefabs/UI/Shop/HatItem",
             "SwipeGallery": "Root/Card/Pages:UISwipeGallery",
             "Pages": ["Root/Card/Pages/Content/SkinsPage:UISwipeGalleryPage",
                       "Root/Card/Pages/Content/HatsPage:UISwipeGalleryPage"],
             "UnlockPrice": ["Root/Card/UnlockItemButton/Price:UIText"],
             "RewardedAmount": "Root/Card/GetMoreCoinsButton/Amount:UIText",
             "UnlockItemButton": "Root/Card/UnlockItemButton:UIButton",
             "GetMoreCoinsButton": "Root/Card/GetMoreCoinsButton:UIButton",
             "Message": "Root/Card/Message:UIText",
             "PageTitle": "Root/Card/PageTitle:UIText"},
        ],
        "children": [root],
    }


def hats_promo_panel():
    return {
        "name": "HatsPromoPanel",
        "components": [
            stretch(),
            {"type": "UIHatsPromoPanel", "_Root": "Root", "PanelCanvas": "Root:Canvas",
             "PanelType": "HATS_PROMO", "RewardedButton": "Root/Card/KeepHatButton:UIButton",
             "HatRenderIcon": "Root/Card/Showcase/HatIcon:UIImage",
             "NoThanksButton": "Root/SkipHatButton"},
        ],
        "children": [node("Root", [stretch(), {"type": "Canvas"}], [
            node("Dim", [stretch(), image([0.04, 0.06, 0.16, 0.62], raycast=True)]),
            card("Card", (0, 40), (860, 1000), [
                label("Title", "新帽子！", 104, "#FF8A00", [1, 1, 1, 1], (0, -110), (800, 150),
                      (0.5, 1)),
                label("Subtitle", "看视频，永久拥有它", 52, "#5B6478", None, (0, -220), (800, 80),
                      (0.5, 1)),
                node("Showcase", [rect((0, 30), (440, 440)), image("#EAF2FD", "Circle")], [
                    node("Rays", [rect((0, 0), (400, 400)), image([1, 0.85, 0.3, 0.55], "Ring")]),
                    node("HatIcon", [rect((0, 0), (360, 360)), image(WHITE)]),
                ]),
                pill_button("KeepHatButton", (0, 80), (580, 160), GREEN, "G_GetHat", "", 60,
                            (0.5, 0), [
                                node("Video", [rect((70, 0), (80, 58), (0, 0.5)),
                                               image(WHITE, "Card")],
                                     [label("Play", "▶", 36, GREEN)]),
                                label("Caption", "保留帽子", 64, WHITE, [0, 0.3, 0.1, 0.5], (40, 0),
                                      (360, 120)),
                            ]),
            ]),
            node("SkipHatButton", [rect((0, -620), (360, 90)), image([1, 1, 1, 0], raycast=True),
                                   click("G_NoThanks")],
                 [label("Label", "不用了", 56, WHITE, [0, 0, 0, 0.4])], active=False),
        ])],
    }


def prize_panel():
    # References are relative to this prefab's root, which the level-complete panel names
    # "PrizePanel" under its Root.
    return {
        "name": "PrizePanel",
        "components": [
            stretch(),
            {"type": "UIPrizeUnlockPanel", "SkipButton": "Root/SkipPrizeButton", "Root": "Root",
             "GetRewardButton": "Root/Card/TakePrizeButton:UIButton",
             "GiftIcon": "Root/Card/Showcase/GiftIcon:UIImage"},
        ],
        "children": [node("Root", [stretch()], [
            node("Dim", [stretch(), image([0.04, 0.06, 0.16, 0.8], raycast=True)]),
            card("Card", (0, 40), (860, 1000), [
                label("Title", "礼物到了！", 104, "#FF4FA3", [1, 1, 1, 1], (0, -110), (800, 150),
                      (0.5, 1)),
                label("Subtitle", "看视频，领取新皮肤", 52, "#5B6478", None, (0, -220), (800, 80),
                      (0.5, 1)),
                node("Showcase", [rect((0, 30), (440, 440)), image("#FDEBF4", "Circle")], [
                    node("Rays", [rect((0, 0), (400, 400)), image([1, 0.5, 0.75, 0.5], "Ring")]),
                    node("GiftIcon", [rect((0, 0), (360, 360)), image(WHITE)]),
                ]),
                pill_button("TakePrizeButton", (0, 80), (580, 160), GREEN, "G_TakeGift", "", 60,
                            (0.5, 0), [
                                node("Video", [rect((70, 0), (80, 58), (0, 0.5)),
                                               image(WHITE, "Card")],
                                     [label("Play", "▶", 36, GREEN)]),
                                label("Caption", "领取", 64, WHITE, [0, 0.3, 0.1, 0.5], (40, 0),
                                      (360, 120)),
                            ], target="."),
            ]),
            node("SkipPrizeButton", [rect((0, -620), (360, 90)), image([1, 1, 1, 0], raycast=True),
                                     click("G_Skip")],
                 [label("Label", "不用了", 56, WHITE, [0, 0, 0, 0.4])], active=False),
        ], active=False)],
    }


def write(path, document):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(document, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    write("Shop/Grid.json", grid())
    write("Shop/SkinItem.json", item("skin"))
    write("Shop/HatItem.json", item("hat"))
    write("ShopPanel.json", shop_panel())
    write("HatsPromoPanel.json", hats_promo_panel())
    write("PrizePanel.json", prize_panel())


if __name__ == "__main__":
    main()
