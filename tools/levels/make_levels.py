#!/usr/bin/env python3
"""Expands the compact level descriptions (tools/levels/levels.json) into the object templates the
game loads: the character, enemy, hostage, barrel, effect, finish and course templates under
assets/resources/Templates, one template per level under assets/resources/Levels, the
"Levels-List" asset and the game scene. The written files are committed; run this again after
editing the descriptions:

    python3 tools/levels/make_levels.py            (from the repository root)
"""
import json
import math
import os
import sys

# The start prompt's Arabic text, already shaped for display (`tarnfell text shape`).
START_PROMPT_ARABIC = 'ءﺪﺒﻠﻟ ﺔﺷﺎﺸﻟﺍ ﺲﻤﻟﺍ'

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RES = os.path.join(ROOT, "assets", "resources")

LAYER_IGNORE_RAYCAST = 2
LAYER_PLAYER, LAYER_ENEMY, LAYER_HOSTAGE, LAYER_GROUND, LAYER_BARREL = 6, 7, 8, 9, 10

# The side cameras sit a little behind the runner (local -z is world -x once it faces +x) so the
# model stays out of the view; the cursor is at the middle of the screen, so the aim ray meets
# the course's sides at the camera's x.
CAM_BACK = 0.8
LOOK_CAM = {"height": 1.6, "pitch": 5}
SLIDE_CAM = {"height": 0.9, "pitch": 0}
JUMP_CAM = {"height": 1.6, "pitch": 10}


def vcam(name, pos, rot, active=False, fov=None):
    node = {"name": name, "transform": {"position": pos, "rotation": rot},
            "components": [{"type": "VirtualCamera"}]}
    if fov:
        node["components"][0]["fields"] = {"fieldOfView": fov}
    if not active:
        node["active"] = False
    return node


def mesh(name, kind, pos, color, **shape):
    fields = {"kind": kind, "color": color}
    fields.update(shape)
    return {"name": name, "transform": {"position": pos},
            "components": [{"type": "MeshRenderer", "fields": fields}]}


def humanoid(skin, shirt, trousers, gun=True):
    """Bones at the rest places of the animator's humanoid, each with its boxes and capsules."""
    def bone(name, at, parts, children=()):
        return {"name": name, "transform": {"position": at}, "children": list(parts) + list(children)}

    arm = lambda side, x: bone(side + "Arm", [x, 0.45, 0], [
        mesh("Upper", "Capsule", [0, -0.14, 0], shirt, radius=0.07, height=0.32, segments=8)],
        [bone(side + "Forearm", [0, -0.3, 0], [
            mesh("Lower", "Capsule", [0, -0.13, 0], skin, radius=0.06, height=0.3, segments=8)])])
    leg = lambda side, x: bone(side + "Leg", [x, -0.05, 0], [
        mesh("Thigh", "Capsule", [0, -0.22, 0], trousers, radius=0.085, height=0.46, segments=8)],
        [bone(side + "Shin", [0, -0.45, 0], [
            mesh("Calf", "Capsule", [0, -0.2, 0], trousers, radius=0.075, height=0.42, segments=8),
            mesh("Foot", "Box", [0, -0.42, 0.06], "#2B2B2B", size=[0.12, 0.08, 0.26])])])
    spine_parts = [mesh("Chest", "Box", [0, 0.25, 0], shirt, size=[0.38, 0.45, 0.22])]
    right_arm = arm("Right", 0.22)
    if gun:
        right_arm["children"][1]["children"].append(
            mesh("Gun", "Box", [0, -0.3, 0.12], "#1E1E22", size=[0.06, 0.1, 0.34]))
    hips = bone("Hips", [0, 0.95, 0], [
        mesh("Pelvis", "Box", [0, 0, 0], trousers, size=[0.34, 0.18, 0.2])], [
        bone("Spine", [0, 0.15, 0], spine_parts, [
            bone("Head", [0, 0.55, 0], [
                mesh("Skull", "Sphere", [0, 0.12, 0], skin, radius=0.13, segments=10)]),
            arm("Left", -0.22), right_arm]),
        leg("Left", -0.1), leg("Right", 0.1)])
    return {"name": "Model", "children": [hips]}


def effect(name, parts, life):
    return {"name": name, "components": [
        {"type": "AutoDestroy", "fields": {"destroyAfterTime": life}}], "children": parts}


def templates():
    t = {}
    side_cams = []
    for move, yaw in (("LookRight", 90), ("LookLeft", -90)):
        side_cams.append(vcam("Vcam" + move, [0, LOOK_CAM["height"], -CAM_BACK],
                              [LOOK_CAM["pitch"], yaw, 0]))
    for move, yaw in (("JumpRight", 90), ("JumpLeft", -90)):
        side_cams.append(vcam("Vcam" + move, [0, JUMP_CAM["height"], -CAM_BACK],
                              [JUMP_CAM["pitch"], yaw, 0]))
    for move, yaw in (("SlideRight", 90), ("SlideLeft", -90)):
        side_cams.append(vcam("Vcam" + move, [0, SLIDE_CAM["height"], -CAM_BACK],
                              [SLIDE_CAM["pitch"], yaw, 0]))
    t["Templates/Player"] = {
        "name": "Player", "tag": "Player", "layer": LAYER_PLAYER,
        "components": [
            {"type": "CharacterController", "fields": {"radius": 0.4, "height": 1.8,
                                                       "center": [0, 0.9, 0]}},
            {"type": "Animator"},
            {"type": "PlayerGun", "fields": {
                "muzzleFX": {"ref": "Player/Holder/Muzzle"},
                "impactObjFx": "Templates/Effects/Impact",
                "enemyLayer": ["Enemy"],
                "layerCanHit": ["Default", "Enemy", "Hostage", "Ground", "Barrel"],
                "beginSound": "Audio/Begin", "soundShot": "Audio/Shot",
                "soundDropShell": "Audio/ShellDrop", "soundHitFlesh": "Audio/HitFlesh",
                "soundHitObject": "Audio/HitMetal", "soundEmpty": "Audio/EmptyClick"}},
            {"type": "PlayerController", "fields": {
                "characterHolder": {"ref": "Player/Holder"},
                "bloodFX": {"ref": "Player/Blood"},
                "layerAsGround": ["Ground"],
                "vcam1": {"ref": "Player/VcamRun"},
                "vcam2LookRight": {"ref": "Player/VcamLookRight"},
                "vcam2LookLeft": {"ref": "Player/VcamLookLeft"},
                "vcam2JumpRight": {"ref": "Player/VcamJumpRight"},
                "vcam2JumpLeft": {"ref": "Player/VcamJumpLeft"},
                "vcam2SlideRight": {"ref": "Player/VcamSlideRight"},
                "vcam2SlideLeft": {"ref": "Player/VcamSlideLeft"},
                "vcam3": {"ref": "Player/VcamDead"},
                "vcamFinish": {"ref": "Player/VcamFinish"},
                "soundJump": "Audio/Jump", "soundDie": ["Audio/PlayerDeath"]}}],
        "children": [
            {"name": "Holder", "children": [
                humanoid("#E0B48C", "#2F6FD6", "#26334D"),
                {"name": "Muzzle", "active": False, "transform": {"position": [0.22, 1.05, 0.55]},
                 "children": [mesh("Flash", "Sphere", [0, 0, 0], "#FFD24A", radius=0.09,
                                   segments=6)]}]},
            {"name": "Blood", "children": [
                mesh("Drop1", "Sphere", [0, 1.3, 0.15], "#A01010", radius=0.12, segments=6),
                mesh("Drop2", "Sphere", [0.1, 1.1, 0.1], "#7A0808", radius=0.08, segments=6)]},
            vcam("VcamRun", [0, 3, -5], [15, 0, 0], active=True),
        ] + side_cams + [
            vcam("VcamDead", [0, 4, -4], [40, 0, 0]),
            vcam("VcamFinish", [0, 2, 4], [10, 180, 0])]}

    def foe(name, layer, comp, colors, extra_children, collider=True):
        node = {"name": name, "layer": layer, "components": []}
        if collider:
            node["components"].append({"type": "CapsuleCollider", "fields": {
                "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}})
        node["components"] += [{"type": "Animator"}, comp]
        node["children"] = [humanoid(*colors)] + extra_children
        return node

    t["Templates/Enemy"] = foe("Enemy", LAYER_ENEMY, {"type": "EnemyController", "fields": {
        "muzzleFX": {"ref": "Enemy/Muzzle"}, "vcamBack": {"ref": "Enemy/VcamBack"},
        "soundFire": "Audio/Shot", "soundDie": ["Audio/EnemyDeath"],
        "bloodFX": "Templates/Effects/Blood"}},
        ("#C99A78", "#8C2A22", "#3A3328"),
        [{"name": "Muzzle", "active": False, "transform": {"position": [0.22, 1.05, 0.55]},
          "children": [mesh("Flash", "Sphere", [0, 0, 0], "#FFB02E", radius=0.1, segments=6)]},
         vcam("VcamBack", [0.6, 1.9, -2.2], [12, 0, 0])])
    t["Templates/Hostage"] = foe("Hostage", LAYER_HOSTAGE, {"type": "Hostage", "fields": {
        "vcamFront": {"ref": "Hostage/VcamFront"}, "soundDie": ["Audio/PlayerDeath"],
        "bloodFX": "Templates/Effects/Blood"}},
        ("#E8C4A0", "#F2F2E6", "#7D8C99", False),
        [vcam("VcamFront", [0, 1.6, 2.6], [10, 180, 0])])

    t["Templates/Barrel"] = {
        "name": "Barrel", "layer": LAYER_BARREL,
        "components": [
            {"type": "BoxCollider", "fields": {"size": [0.8, 1.8, 0.8], "center": [0, 0.9, 0]}},
            {"type": "ExplosionBarrel", "fields": {
                "radius": 2.5, "sound": "Audio/Explosion",
                "explosionFX": "Templates/Effects/Explosion"}}],
        "children": [
            mesh("Body", "Cylinder", [0, 0.9, 0], "#C8321E", radius=0.4, height=1.8, segments=12),
            mesh("Band", "Cylinder", [0, 1.3, 0], "#F0D23C", radius=0.42, height=0.12,
                 segments=12)]}
    t["Templates/Effects/Explosion"] = effect("Explosion", [
        mesh("Fire", "Sphere", [0, 1, 0], "#FF8A1E", radius=1.4, segments=10),
        mesh("Core", "Sphere", [0, 1, 0], "#FFE06A", radius=0.8, segments=8),
        mesh("Smoke", "Sphere", [0, 2.2, 0], "#3C3C3C", radius=1.0, segments=8)], 1.0)
    t["Templates/Effects/Blood"] = effect("Blood", [
        mesh("Splash", "Sphere", [0, 0, 0], "#B01212", radius=0.18, segments=6),
        mesh("Drop", "Sphere", [0.12, -0.1, 0.05], "#7A0808", radius=0.09, segments=6)], 1.5)
    t["Templates/Effects/Impact"] = effect("Impact", [
        mesh("Dust", "Sphere", [0, 0, 0], "#D8C8A0", radius=0.15, segments=6),
        mesh("Spark", "Sphere", [0, 0.05, 0], "#FFF2B0", radius=0.06, segments=6)], 0.6)
    t["Templates/Finish"] = {
        "name": "Finish", "tag": "Finish", "layer": LAYER_IGNORE_RAYCAST,
        "components": [{"type": "BoxCollider", "fields": {
            "isTrigger": True, "size": [1, 4, 6], "center": [0, 1, 0]}}],
        "children": [
            mesh("PostLeft", "Box", [0, 1.75, 2.6], "#F5F5F5", size=[0.3, 3.5, 0.3]),
            mesh("PostRight", "Box", [0, 1.75, -2.6], "#F5F5F5", size=[0.3, 3.5, 0.3]),
            mesh("Banner", "Box", [0, 3.4, 0], "#2ECC71", size=[0.2, 0.6, 5.5])]}
    t["Templates/ActionTrigger"] = {
        "name": "ActionTrigger", "layer": LAYER_IGNORE_RAYCAST,
        "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1, 4, 6],
                                               "center": [0, 1, 0]}},
            {"type": "ActionTrigger"}]}
    # Course pieces: unit blocks scaled by the level (the collider and mesh follow the scale).
    t["Templates/Course/Block"] = {
        "name": "Block", "layer": LAYER_GROUND,
        "components": [
            {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
            {"type": "MeshRenderer", "fields": {"kind": "Box", "color": "#6E8F5A"}}]}
    t["Templates/Course/Track"] = {
        "name": "Track", "layer": LAYER_GROUND,
        "components": [
            {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
            {"type": "MeshRenderer", "fields": {"kind": "Box", "color": "#B5A27E"}}]}
    t["Templates/Course/Bar"] = {
        "name": "Bar", "children": [
            mesh("Beam", "Box", [0, 1.5, 0], "#5A4632", size=[0.4, 0.3, 5]),
            mesh("PostLeft", "Box", [0, 0.75, 2.4], "#5A4632", size=[0.3, 1.5, 0.3]),
            mesh("PostRight", "Box", [0, 0.75, -2.4], "#5A4632", size=[0.3, 1.5, 0.3])]}
    return t


# ---- levels ----

SIDE = {"LookRight": -1, "JumpRight": -1, "SlidingRight": -1,
        "LookLeft": 1, "JumpLeft": 1, "SlidingLeft": 1}
GROUND_WIDTH = 34.0
TRACK_HALF = 2.5


class Course:
    """Ground pieces from x = -10 on; answers the track height at any x."""

    def __init__(self, pieces):
        self.nodes = []
        self.spans = []  # (x0, x1, h0, h1, kind)
        x, h = -10.0, 0.0
        for i, piece in enumerate(pieces):
            kind, length = piece[0], float(piece[1])
            if kind == "flat":
                self.block(f"Flat{i}", x + length / 2, h - 0.5, length, 0, GROUND_WIDTH)
                self.spans.append((x, x + length, h, h, "flat"))
            elif kind == "ramp":
                rise = float(piece[2])
                a = math.atan2(rise, length)
                n = (-math.sin(a), math.cos(a))
                cx, cy = x + length / 2 - 0.5 * n[0], h + rise / 2 - 0.5 * n[1]
                self.nodes.append({"name": f"Ramp{i}", "template": "Templates/Course/Block",
                                   "transform": {"position": r3([cx, cy, 0]),
                                                 "rotation": [0, 0, round(math.degrees(a), 4)],
                                                 "scale": r3([math.hypot(length, rise), 1,
                                                              GROUND_WIDTH])}})
                self.spans.append((x, x + length, h, h + rise, "ramp"))
                h += rise
            elif kind == "gap":
                side = (GROUND_WIDTH / 2 - TRACK_HALF)
                for s, nm in ((1, "L"), (-1, "R")):
                    self.block(f"Gap{i}{nm}", x + length / 2, h - 0.5, length,
                               s * (TRACK_HALF + side / 2), side)
                self.spans.append((x, x + length, h, h, "gap"))
            else:
                sys.exit(f"unknown course piece {kind}")
            x += length
        self.end = x

    def block(self, name, cx, cy, length, cz, width):
        self.nodes.append({"name": name, "template": "Templates/Course/Block",
                           "transform": {"position": r3([cx, cy, cz]),
                                         "scale": r3([length, 1, width])}})

    def height(self, x):
        for x0, x1, h0, h1, _ in self.spans:
            if x0 <= x <= x1:
                return h0 + (h1 - h0) * (x - x0) / (x1 - x0)
        return self.spans[-1][3]

    def kind(self, x):
        for x0, x1, _, _, k in self.spans:
            if x0 <= x <= x1:
                return k
        return "none"


def r3(v):
    return [round(c, 4) for c in v]


KINDS = {"e": "enemy", "h": "hostage", "b": "barrel"}


def target(tg):
    """["e", dx, depth, pose, move, near] / ["h", dx, depth, pose] / ["b", dx, depth], or a dict."""
    if isinstance(tg, dict):
        return tg
    out = {"t": KINDS[tg[0]], "dx": tg[1], "depth": tg[2]}
    for key, value in zip(("pose", "move", "near"), tg[3:]):
        out[key] = value
    return out


def build_level(desc):
    course = Course(desc["course"])
    children = list(course.nodes)
    children.append({"name": "Player", "template": "Templates/Player",
                     "transform": {"position": [0, course.height(0), 0]}})
    for n, act in enumerate(desc["actions"], 1):
        tx, move = float(act["x"]), act["move"]
        h = course.height(tx)
        side = SIDE[move]
        fields = {"motionAction": move, "activeDistance": act.get("distance", 10)}
        if move.startswith("Jump"):
            fields["JumpHeight"] = act.get("height", 1)
        enemies = barrels = 0
        targets = []
        for k, tg in enumerate(act["targets"], 1):
            tg = target(tg)
            kind = tg["t"]
            x = tx + tg["dx"]
            y = h + tg.get("dy", 0)
            z = side * tg["depth"]
            rot = [0, 0 if side < 0 else 180, 0]
            if kind == "enemy":
                enemies += 1
                node = {"name": f"A{n}Enemy{k}", "template": "Templates/Enemy",
                        "transform": {"position": r3([x, y, z]), "rotation": rot}}
                f = {}
                if tg.get("pose", "Stand") != "Stand":
                    f["startState"] = tg["pose"]
                if tg.get("move", "None") != "None":
                    f["action"] = tg["move"]
                    f["activeWhenPlayerNear"] = tg.get("near", 4)
                    if "dist" in tg:
                        f["moveDistance"] = tg["dist"]
                if f:
                    node["components"] = [{"type": "EnemyController", "fields": f}]
            elif kind == "hostage":
                node = {"name": f"A{n}Hostage{k}", "template": "Templates/Hostage",
                        "transform": {"position": r3([x, y, z]), "rotation": rot}}
                if tg.get("pose", "Stand") != "Stand":
                    node["components"] = [{"type": "Hostage",
                                           "fields": {"startState": tg["pose"]}}]
            elif kind == "barrel":
                barrels += 1
                node = {"name": f"A{n}Barrel{k}", "template": "Templates/Barrel",
                        "transform": {"position": r3([x, y, z])}}
            else:
                sys.exit(f"unknown target {kind}")
            targets.append(node)
        fields["allowBullet"] = act.get("bullets", enemies + barrels + act.get("spare", 2))
        children.append({"name": f"Action{n}", "template": "Templates/ActionTrigger",
                         "transform": {"position": r3([tx, h, 0])},
                         "components": [{"type": "ActionTrigger", "fields": fields}]})
        if move.startswith("Sliding"):
            children.append({"name": f"Action{n}Bar", "template": "Templates/Course/Bar",
                             "transform": {"position": r3([tx + 3, h, 0])}})
        children += targets
    fx = float(desc["finish"])
    children.append({"name": "Finish", "template": "Templates/Finish",
                     "transform": {"position": r3([fx, course.height(fx), 0])}})
    return {"name": "Level", "children": children}


def game_scene():
    hud = {
        "name": "HUD", "rect": {},
        "components": [
            {"type": "Canvas"},
            {"type": "CanvasScaler", "fields": {"referenceResolution": [540, 960]}},
            {"type": "GraphicRaycaster"},
            {"type": "GameplayUI", "fields": {
                "InGameUI": {"ref": "HUD/InGame"},
                "StartText": {"ref": "HUD/StartText"},
                "LevelProgressFill": {"ref": "HUD/InGame/Progress", "component": "Slider"},
                "LevelLabel": {"ref": "HUD/InGame/Level", "component": "Text"}}}],
        "children": [
            {"name": "StartText", "rect": {"anchorMin": [0.5, 0.3], "anchorMax": [0.5, 0.3],
                                           "sizeDelta": [460, 70]},
             "components": [{"type": "Text", "fields": {
                 "text": "TAP TO START", "fontSize": 40, "alignment": "MiddleCenter"}},
                 {"type": "Outline"},
                 # The prompt in the player's language ("tap-to-start"; Arabic in display form).
                 {"type": "LanguageSelector", "fields": {
                     "Type": "Text", "Text": [START_PROMPT_ARABIC, "TAP TO START"]}}]},
            {"name": "InGame", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                                        "pivot": [0.5, 1], "sizeDelta": [0, 120]},
             "children": [
                 {"name": "Level", "rect": {"anchoredPosition": [0, 20], "sizeDelta": [300, 44]},
                  "components": [{"type": "Text", "fields": {
                      "text": "Level 1", "fontSize": 30, "alignment": "MiddleCenter"}},
                      {"type": "Outline"}]},
                 {"name": "Progress", "rect": {"anchoredPosition": [0, -25],
                                               "sizeDelta": [360, 18]},
                  "components": [{"type": "Slider", "fields": {
                      "fillRect": {"ref": "HUD/InGame/Progress/Fill Area/Fill"},
                      "minValue": 0, "maxValue": 1, "value": 0}}],
                  "children": [
                      {"name": "Background", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                      "sizeDelta": [0, 0]},
                       "components": [{"type": "Image", "fields": {"sprite": "UI/RoundedRect"}}]},
                      {"name": "Fill Area", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                     "sizeDelta": [0, 0]},
                       "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0],
                                                              "anchorMax": [0, 1],
                                                              "sizeDelta": [0, 0]},
                                     "components": [{"type": "Image", "fields": {
                                         "sprite": "UI/RoundedRect"}}]}]}]}]},
            {"name": "Bullets", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0],
                                         "pivot": [0.5, 0], "anchoredPosition": [0, 30],
                                         "sizeDelta": [0, 60]},
             "components": [{"type": "UIBulletHolder", "fields": {
                 "bulletItemUI": {"ref": "HUD/Bullets/Row/Bullet", "component": "Image"},
                 "imageRemain": "UI/Bullet", "imageEmpty": "UI/Circle",
                 "bulletContainer": {"ref": "HUD/Bullets/Row"}}}],
             "children": [
                 {"name": "Row", "rect": {"sizeDelta": [500, 40]},
                  "components": [{"type": "HorizontalLayoutGroup", "fields": {
                      "spacing": 4, "childAlignment": "MiddleCenter",
                      "childForceExpandWidth": False, "childForceExpandHeight": False}}],
                  "children": [{"name": "Bullet", "rect": {"sizeDelta": [18, 36]},
                                "components": [
                                    {"type": "Image", "fields": {"sprite": "UI/Bullet"}},
                                    {"type": "LayoutElement", "fields": {
                                        "preferredWidth": 18, "preferredHeight": 36}}]}]}]},
            # The aim point: the middle of the screen, where the side cameras look.
            {"name": "Cursor", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                        "sizeDelta": [0, 0]},
             "components": [{"type": "GunCursorUI", "fields": {
                 "cursorImage": {"ref": "HUD/Cursor/Crosshair"}}}],
             "children": [{"name": "Crosshair", "rect": {"sizeDelta": [56, 56]},
                           "components": [{"type": "Image", "fields": {
                               "sprite": "UI/Crosshair"}}]}]}]}
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 3, -5]},
         "components": [
             {"type": "Camera", "fields": {"fieldOfView": 60}},
             {"type": "CameraRig", "fields": {"defaultBlend": 0.3}},
             {"type": "CameraRigController"}]},
        {"name": "Environment", "components": [{"type": "RenderSettings", "fields": {
            "lightDirection": [-0.35, -1, 0.45], "fog": True, "fogColor": "#30507A",
            "fogStart": 35, "fogEnd": 140}}]},
        {"name": "GameManager", "components": [
            {"type": "GameManager", "fields": {"PlayerTemplate": "Templates/Player"}}]},
        {"name": "SoundManager", "components": [{"type": "SoundManager", "fields": {
            "GameMusic": "Audio/Music", "ClickSound": "Audio/ButtonClick",
            "BeginSound": "Audio/Begin", "FinishSound": "Audio/Finish",
            "GameOverSound": "Audio/GameOver"}}]},
        hud]}


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    with open(os.path.join(os.path.dirname(__file__), "levels.json"), encoding="utf-8") as f:
        levels = json.load(f)["levels"]
    for path, doc in templates().items():
        write(os.path.join("assets", "resources", path + ".json"), doc)
    paths = []
    for desc in levels:
        write(os.path.join("assets", "resources", "Levels", desc["name"] + ".json"),
              build_level(desc))
        paths.append("Levels/" + desc["name"])
    write(os.path.join("assets", "resources", "Levels-List.json"), {"LevelsPaths": paths})
    write(os.path.join("assets", "scenes", "GameScene.json"), game_scene())
    print(f"{len(paths)} levels written")


if __name__ == "__main__":
    main()
