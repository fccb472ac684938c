#!/usr/bin/env python3
"""Writes the garage layer: assets/ui/Garage.json (the layer template) and assets/ui/GarageStar.json
(the star that the garage's star rows copy).

The layer holds the lobby strip with the shop and upgrade buttons that open the garage (and the
daily missions' button, hidden until the scene shows it), and the garage itself (switched off until
one of them opens it): the stage with the board and character slots, the top bar with the back
button and the coins, the board details, the three tabs and their contents (the upgrade rows, the
character list, the board list with their row views). The layout is for a 1080 x 1920 portrait
screen. Run it from the repository root after changing the layout below.

What lies outside the layer is left for the scene that places it: the race data center and the
loading screen of the garage controller, and the routing of the screens' requests, pushes and
clicks to the race data center.

    scripts/make_garage_ui.py
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SPRITES = "sprites/garage/"
STAR = "ui/GarageStar.json"

# Colours of the layer.
PANEL = [0.07, 0.08, 0.12, 0.96]
ROW = [0.13, 0.15, 0.22, 1]
DIM = [0, 0, 0, 0.55]
GOLD = [1, 0.78, 0.2, 1]
GREEN = [0.3, 0.85, 0.4, 1]
BLUE = [0.35, 0.75, 1, 1]
GREY = [0.2, 0.22, 0.3, 1]
WHITE = [1, 1, 1, 1]
CLEAR = [1, 1, 1, 0]


class Doc:
    """A template under construction. Objects and components carry keys; ids are given in document
    order once the tree is complete, and references by key are then turned into references by id."""

    def ref(self, key):
        return {"ref": key}

    def number(self, root):
        ids = {}
        counter = [0]

        def take(entry):
            if entry["id"] is None:
                counter[0] += 1
                entry["id"] = counter[0]
            key = entry.pop("_key", None)
            if key:
                assert key not in ids, key
                ids[key] = counter[0]

        def walk(o):
            take(o)
            for c in o.get("components", []):
                take(c)
            for ch in o.get("children", []):
                walk(ch)

        walk(root)
        return self.resolve(root, ids)

    def resolve(self, value, ids):
        if isinstance(value, dict):
            if set(value) == {"ref"} and isinstance(value["ref"], str):
                return {"ref": ids[value["ref"]]}
            return {k: self.resolve(v, ids) for k, v in value.items()}
        if isinstance(value, list):
            return [self.resolve(v, ids) for v in value]
        return value


D = Doc()


def pinned(o, first):
    """Gives a subtree fixed ids from `first` on, so that the ids of the objects numbered after it do
    not move (they are kept out of the document-order numbering)."""
    counter = [first - 1]

    def walk(x):
        counter[0] += 1
        x["id"] = counter[0]
        for c in x.get("components", []):
            counter[0] += 1
            c["id"] = counter[0]
        for ch in x.get("children", []):
            walk(ch)

    walk(o)
    return o


def node_events(first, triggers):
    """A "NodeEvents" child holding one Trigger adapter per (name, adapter type, event name)."""
    return pinned({**entry(None), "name": "NodeEvents", "children": [
        {**entry(None), "name": name, "components": [{**entry(None), "type": type_, "fields": {"eventName": event}}]}
        for name, type_, event in triggers]}, first)


def entry(key):
    e = {"id": None}
    if key:
        e["_key"] = key
    return e


def node(name, key=None, size=None, pos=None, active=True, rect=None, components=(), children=()):
    """An object with a rectangle (sized `size`, or by `rect` fields) and its components."""
    o = {**entry(key), "name": name}
    if not active:
        o["active"] = False
    if pos:
        o["position"] = [pos[0], pos[1], 0]
    rt = dict(rect or {})
    if size:
        rt["sizeDelta"] = size
    comps = [{**entry(key + ".rect" if key else None), "type": "RectTransform", **({"fields": rt} if rt else {})}]
    for c in components:
        comps.append(c)
    o["components"] = comps
    if children:
        o["children"] = list(children)
    return o


def comp(type_, key=None, **fields):
    c = {**entry(key), "type": type_}
    if fields:
        c["fields"] = fields
    return c


def image(key=None, color=WHITE, sprite=None, catch=False, **more):
    fields = {"color": color, "raycastTarget": catch, **more}
    if sprite:
        fields["sprite"] = {"asset": SPRITES + sprite + ".json"}
    return comp("Image", key, **fields)


def text(value, size, key=None, align="MiddleCenter", color=WHITE):
    return comp("Text", key, text=value, fontSize=size, alignment=align, color=color, raycastTarget=False)


def label(name, value, size, box, pos=None, key=None, align="MiddleCenter", color=WHITE):
    return node(name, size=box, pos=pos, components=[text(value, size, key, align, color)])


def click(target, method):
    return [{"target": D.ref(target), "method": method, "mode": "Void"}]


def button(key=None, on_click=None, interactable=True):
    fields = {}
    if not interactable:
        fields["interactable"] = False
    if on_click:
        fields["onClick"] = click(*on_click)
    return comp("Button", key, **fields)


def stars(key, width, count, spacing=8):
    return comp("RatingStars", key, prototypeStar={"asset": STAR}, starCount=count, horizontalSpacing=spacing,
                fixWidth=True, totalWidth=width, alignment="Center")


def stretch():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


# ---------------------------------------------------------------------------------------------
# Star

def star_template():
    # A grey background with the lit part, as RatingStars expects ("bg" holding "value").
    return {"root": {
        "id": 1, "name": "Star",
        "components": [{"id": 2, "type": "RectTransform", "fields": {"sizeDelta": [40, 40]}}],
        "children": [{
            "id": 3, "name": "bg",
            "components": [{"id": 4, "type": "RectTransform", "fields": {"sizeDelta": [40, 40]}},
                           {"id": 5, "type": "Image", "fields": {"color": GREY, "raycastTarget": False}}],
            "children": [{
                "id": 6, "name": "value",
                "components": [{"id": 7, "type": "RectTransform", "fields": {"sizeDelta": [40, 40]}},
                               {"id": 8, "type": "Image", "fields": {"color": GOLD, "raycastTarget": False}}],
            }],
        }],
    }}


# ---------------------------------------------------------------------------------------------
# Lobby: the strip the garage opens from

def open_button(name, key, controller, button_field, title, tab_hint):
    return node(name, key=key, size=[300, 120], pos=[tab_hint, -820], components=[
        image(color=ROW, catch=True),
        button(key + ".button"),
        comp(controller, key + ".controller", **{
            button_field: D.ref(key + ".button"),
            "garage_obj": D.ref("garage"),
            "garage": D.ref("tabs.controller"),
            "obj_to_hide": D.ref("lobby"),
            "new_indicator": D.ref(key + ".badge"),
            **({"garage_Controller": D.ref("garage.controller")} if controller == "bt_upgrade_controller" else {}),
        }),
    ], children=[
        label("Label", title, 40, [280, 100]),
        node("NewBadge", key=key + ".badge", size=[36, 36], pos=[130, 50], active=False,
             components=[image(color=[1, 0.25, 0.25, 1])]),
    ])


def missions_button():
    # The daily missions' screen lies outside the layer: the scene wires the tap that opens it and
    # shows the button once the missions are unlocked.
    return pinned(node("MissionsButton", size=[300, 110], pos=[0, -690], active=False, components=[
        image(color=ROW, catch=True),
        button(),
    ], children=[
        label("Label", "MISSIONS", 36, [280, 100], color=GOLD),
    ]), 820)


def lobby():
    return node("Lobby", key="lobby", rect=stretch(), children=[
        open_button("ShopButton", "shop", "bt_shop_controller", "btn_shop", "SHOP", -180),
        open_button("UpgradeButton", "upgrade", "bt_upgrade_controller", "btn_upgrade", "UPGRADE", 180),
        missions_button(),
    ])


# ---------------------------------------------------------------------------------------------
# Garage: stage, top bar, details

def stage():
    # World-space models in front of the garage camera; the replacers sit on the layer's root.
    return {
        **entry("stage"), "name": "Stage", "position": [0, 0, 0],
        "children": [
            {**entry("boardSlot"), "name": "BoardSlot", "position": [0, 0.1, 3],
             "components": [
                 comp("GarageSkateboardController", "board.controller", childPrefabReplacer=D.ref("board.replacer")),
                 comp("skateboard_highligh_controller"),
             ],
             "children": [{**entry("board.model"), "name": "BoardModel"}]},
            {**entry("charactorSlot"), "name": "CharactorSlot", "position": [0, 0.25, 3],
             "components": [
                 comp("GarageCharactorController", "charactor.controller",
                      childPrefabReplacer=D.ref("charactor.replacer")),
             ],
             "children": [{**entry("charactor.model"), "name": "CharactorModel"}]},
        ],
    }


def top_bar():
    return node("TopBar", size=[1080, 140], pos=[0, 880], components=[image(color=PANEL)], children=[
        node("BackButton", size=[120, 120], pos=[-460, 0], components=[
            image(color=ROW, catch=True), button("back", on_click=("garage.controller", "onBackClick")),
        ], children=[label("Label", "<", 64, [100, 100])]),
        node("Coins", size=[300, 90], pos=[370, 0], components=[
            image(color=[0, 0, 0, 0.35]),
            comp("ui_coin_controller", "coins", txt_coin=D.ref("coins.label")),
        ], children=[
            node("Icon", size=[60, 60], pos=[-105, 0], components=[image(color=GOLD)]),
            label("Label", "0", 44, [200, 80], pos=[35, 0], key="coins.label", align="MiddleLeft"),
        ]),
    ])


def stat_bar(name, key, y):
    return node(name, size=[960, 60], pos=[0, y], children=[
        label("Title", name.upper(), 30, [200, 60], pos=[-370, 0], align="MiddleLeft"),
        node("Bar", size=[480, 24], pos=[0, 0], components=[
            image(color=GREY),
            comp("Slider", key + ".slider", interactable=False, fillRect=D.ref(key + ".fill.rect")),
        ], children=[
            node("Fill", key=key + ".fill", rect={"anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
                 components=[image(color=BLUE)]),
        ]),
        label("Value", "0", 30, [100, 60], pos=[310, 0], key=key + ".value"),
        label("Gain", "", 30, [100, 60], pos=[410, 0], key=key + ".gain", color=GREEN),
    ])


def details():
    return node("Details", size=[1000, 360], pos=[0, 80], components=[
        image(color=PANEL),
        comp("ui_details_controller", "details",
             board_name=D.ref("details.name"), board_rating=D.ref("details.rating"),
             slider_speed=D.ref("speed.slider"), slider_acc=D.ref("acc.slider"), slider_handle=D.ref("handle.slider"),
             txt_speed_value=D.ref("speed.value"), txt_acc_value=D.ref("acc.value"),
             txt_handle_value=D.ref("handle.value"), txt_upgrade_speed_value=D.ref("speed.gain"),
             txt_upgrade_acc_value=D.ref("acc.gain"), txt_upgrade_handle=D.ref("handle.gain")),
    ], children=[
        label("Name", "Default Board", 48, [700, 70], pos=[0, 135], key="details.name"),
        node("Rating", size=[300, 40], pos=[0, 75], components=[stars("details.rating", 300, 3)]),
        stat_bar("Speed", "speed", 0),
        stat_bar("Acceleration", "acc", -75),
        stat_bar("Handling", "handle", -150),
    ])


# ---------------------------------------------------------------------------------------------
# Tabs and their contents

TABS = [
    ("Tab1", "UPGRADE", "Upgrade", -340),
    ("Tab2", "CHARACTERS", "Charactors", 0),
    ("Tab3", "BOARDS", "Boards", 340),
]


def tabs():
    fields = {}
    children = []
    for n, (name, title, icon, x) in enumerate(TABS, start=1):
        key = "tab%d" % n
        fields.update({
            "btn_tab%d" % n: D.ref(key + ".button"),
            "tab%d_content" % n: D.ref(key + ".content"),
            "icon_tab%d" % n: D.ref(key + ".icon"),
            "spr_icon_tab%d_selected" % n: {"asset": SPRITES + "Tab_%s_Selected.json" % icon},
            "spr_icon_tab%d_deselected" % n: {"asset": SPRITES + "Tab_%s_Deselected.json" % icon},
        })
        children.append(node(name, size=[320, 110], pos=[x, 0], components=[
            image(sprite="Tab_Background_Deselected", catch=True), button(key + ".button"),
        ], children=[
            node("Icon", size=[64, 64], pos=[-110, 0],
                 components=[image(key + ".icon", sprite="Tab_%s_Deselected" % icon)]),
            label("Label", title, 30, [220, 100], pos=[40, 0]),
        ]))
    fields.update({
        "spr_selected_bg": {"asset": SPRITES + "Tab_Background_Selected.json"},
        "spr_deselected_bg": {"asset": SPRITES + "Tab_Background_Deselected.json"},
        "selected_text_color": [0, 0, 0, 1],
        "deselected_text_color": [1, 1, 1, 1],
    })
    return node("Tabs", size=[1040, 110], pos=[0, -170],
                components=[comp("ui_tab_controller", "tabs.controller", **fields)], children=children)


def upgrade_row(name, title, y):
    key = name.lower()
    return node(name, size=[1000, 150], pos=[0, y], components=[
        image(color=ROW),
        comp("ui_upgrade_controller", key + ".row", stats=D.ref(key + ".steps"), btn_upgrade=D.ref(key + ".buy"),
             btn_max=D.ref(key + ".max"), txt_price=D.ref(key + ".price")),
    ], children=[
        label("Title", title, 34, [260, 60], pos=[-340, 30], align="MiddleLeft"),
        node("Steps", size=[560, 36], pos=[-160, -30], components=[stars(key + ".steps", 560, 10, spacing=6)]),
        node("UpgradeButton", size=[240, 110], pos=[360, 0], components=[
            image(color=GREEN, catch=True), button(key + ".buy"),
        ], children=[
            node("CoinIcon", size=[44, 44], pos=[-70, 0], components=[image(color=GOLD)]),
            label("Price", "30", 38, [140, 90], pos=[30, 0], key=key + ".price"),
        ]),
        node("MaxBadge", size=[240, 110], pos=[360, 0], active=False, components=[
            image(color=GOLD), button(key + ".max", interactable=False),
        ], children=[label("Label", "MAX", 44, [200, 90], color=[0, 0, 0, 1])]),
    ])


def upgrade_tab():
    return node("UpgradeTab", key="tab1.content", size=[1040, 560], pos=[0, -530], children=[
        upgrade_row("SpeedRow", "SPEED", 190),
        upgrade_row("AccRow", "ACCELERATION", 0),
        upgrade_row("HandleRow", "HANDLING", -190),
    ])


def scroll_list(name, key, source, row):
    """A vertical recycling list fed by `source`, with its row view prototype kept hidden."""
    return node(name, key=key, size=[1000, 560], components=[
        image(color=[0, 0, 0, 0.25], catch=True),
        comp("RecyclingScrollList", key + ".list", content=D.ref(key + ".content.rect"),
             viewport=D.ref(key + ".viewport.rect"), horizontal=False, vertical=True, movementType="Clamped",
             prototypeCell=D.ref(key + ".row.rect")),
        comp(source, key + ".source", _recyclableScrollRect=D.ref(key + ".list")),
    ], children=[
        node("Viewport", key=key + ".viewport", rect=stretch(), components=[comp("RectMask2D")], children=[
            node("Content", key=key + ".content",
                 rect={"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
                 children=[row]),
        ]),
    ])


def board_row():
    k = "boards.row"
    return node("board_cell", key=k, size=[1000, 180], active=False, components=[
        image(color=ROW),
        comp("board_cell", k + ".cell", bt_button=D.ref(k + ".select"), unlocked=D.ref(k + ".unlocked"),
             locked=D.ref(k + ".locked"), _image=D.ref(k + ".thumb"), _ratingStars=D.ref(k + ".stars"),
             _checked=D.ref(k + ".checked")),
    ], children=[
        node_events(810, [("onBoardsItemClick", "board_cell_onBoardsItemClick_Trigger", "BoardSelected")]),
        node("Thumbnail", size=[320, 160], pos=[-320, 0], components=[image(k + ".thumb", preserveAspect=True)]),
        node("Stars", size=[300, 40], pos=[150, -50], components=[stars(k + ".stars", 300, 3)]),
        # The tap area lies inside the unlocked view: a locked board's row takes no tap.
        node("Unlocked", key=k + ".unlocked", rect=stretch(), children=[
            node("Select", rect=stretch(), components=[image(color=CLEAR, catch=True), button(k + ".select")]),
        ]),
        node("Locked", key=k + ".locked", rect=stretch(), active=False, components=[image(color=DIM, catch=True)],
             children=[node("LockIcon", size=[64, 64], pos=[150, 20], components=[image(color=GREY)])]),
        node("Checked", key=k + ".checked", size=[64, 64], pos=[440, 0], active=False,
             components=[image(color=GREEN)]),
    ])


def boards_tab():
    return node("BoardTab", key="tab3.content", size=[1040, 560], pos=[0, -530], active=False, children=[
        scroll_list("BoardList", "boards", "BoardRecyclableScroller", board_row()),
    ])


def charactor_row():
    k = "charactors.row"
    cell = k + ".cell"
    return node("charactor_cell", key=k, size=[1000, 200], active=False, components=[
        image(color=ROW),
        comp("charactor_cell", cell,
             obj_ads=D.ref(k + ".ads"), obj_coin=D.ref(k + ".coin"), obj_unlock=D.ref(k + ".unlock"),
             obj_clear=D.ref(k + ".clear"), obj_lock=D.ref(k + ".lock"), txt_price=D.ref(k + ".price"),
             txt_ad_count=D.ref(k + ".adCount"), _checked=D.ref(k + ".checked"), thumb=D.ref(k + ".thumb"),
             button=D.ref(k + ".select"), progress_img=D.ref(k + ".progress"),
             progress_txt=D.ref(k + ".percent"), progress_clear_txt=D.ref(k + ".clears")),
    ], children=[
        node_events(800, [
            ("onCharactorItemClick", "charactor_cell_onCharactorItemClick_Trigger", "CharactorSelected"),
            ("buyToUnlockCharactorTrigger", "charactor_cell_buyToUnlockCharactorTrigger_Trigger", "CharactorBuy"),
            ("watchAdsToUnlockCharactorTrigger", "charactor_cell_watchAdsToUnlockCharactorTrigger_Trigger",
             "CharactorWatchAds"),
        ]),
        # The select button covers the row; the offers' buttons lie above it.
        node("Select", rect=stretch(), components=[
            image(color=CLEAR, catch=True), button(k + ".select", on_click=(cell, "OnClick")),
        ]),
        node("Portrait", size=[180, 180], pos=[-380, 0], components=[image(k + ".thumb", preserveAspect=True)],
             children=[
                 node("Progress", rect=stretch(),
                      components=[image(k + ".progress", type="Filled", fillMethod="Vertical", fillOrigin=1,
                                        fillAmount=0)]),
             ]),
        node("Unlocked", key=k + ".unlock", size=[300, 80], pos=[280, 0],
             children=[label("Label", "OWNED", 34, [300, 80], color=GREEN)]),
        node("Ads", key=k + ".ads", size=[300, 120], pos=[280, 0], active=False, components=[
            image(color=BLUE, catch=True), button(on_click=(cell, "onAdsClick")),
        ], children=[
            label("Title", "WATCH AD", 28, [280, 50], pos=[0, 25]),
            label("Count", "0/0", 32, [280, 50], pos=[0, -25], key=k + ".adCount"),
        ]),
        node("Coin", key=k + ".coin", size=[300, 120], pos=[280, 0], active=False, components=[
            image(color=GREEN, catch=True), button(on_click=(cell, "onBuyClick")),
        ], children=[
            node("CoinIcon", size=[44, 44], pos=[-90, 0], components=[image(color=GOLD)]),
            label("Price", "0", 38, [180, 90], pos=[30, 0], key=k + ".price"),
        ]),
        node("Clear", key=k + ".clear", size=[300, 120], pos=[280, 0], active=False, children=[
            label("Percent", "", 40, [280, 60], pos=[0, 25], key=k + ".percent"),
            label("ClearsLeft", "", 28, [280, 50], pos=[0, -30], key=k + ".clears"),
        ]),
        node("Lock", key=k + ".lock", rect=stretch(), active=False, components=[image(color=DIM, catch=True)],
             children=[node("LockIcon", size=[64, 64], pos=[280, 0], components=[image(color=GREY)])]),
        node("Checked", key=k + ".checked", size=[64, 64], pos=[440, 60], active=False,
             components=[image(color=GREEN)]),
    ])


def charactors_tab():
    return node("CharactorTab", key="tab2.content", size=[1040, 560], pos=[0, -530], active=False, children=[
        scroll_list("CharactorList", "charactors", "CharactorRecyclableScroller", charactor_row()),
    ])


def garage():
    return node("Garage", key="garage", rect=stretch(), active=False, components=[
        comp("garage_controller", "garage.controller", obj_to_show=D.ref("lobby"), wrapper=D.ref("garage")),
    ], children=[
        node("Background", rect=stretch(), components=[image(color=[0.05, 0.06, 0.09, 0.35])]),
        stage(),
        top_bar(),
        details(),
        tabs(),
        upgrade_tab(),
        charactors_tab(),
        boards_tab(),
    ])


def garage_template():
    root = node("GarageLayer", key="layer", rect=stretch(), components=[
        comp("Canvas", sortingOrder=20),
        # The stage's replacers stay on the layer's root, which stays on while the garage is closed: a
        # board pushed then is swapped in and shows when the garage opens.
        comp("ChildPrefabReplacer", "board.replacer", targetChild=D.ref("board.model")),
        comp("ChildPrefabReplacer", "charactor.replacer", targetChild=D.ref("charactor.model")),
    ], children=[lobby(), garage()])
    return {"root": D.number(root)}


def dump(value, indent=0):
    """JSON as the hand-written data files lay it out: a value that fits on one line stays on it."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + dump(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dump(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write(path, doc):
    with open(os.path.join(ROOT, "assets", path), "w", encoding="utf-8") as f:
        f.write(dump(doc) + "\n")


def main():
    write(STAR, star_template())
    write("ui/Garage.json", garage_template())


if __name__ == "__main__":
    main()
