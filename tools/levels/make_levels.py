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
# Level 1's lesson ("tap-on-enemy"), the Arabic shaped the same way.
LESSON_ARABIC = 'ﻭﺪﻋ ﻰﻠﻋ ﺭﺎﻈﻨﻤﻟﺍ ﻥﻮﻜﻳ ﺎﻣﺪﻨﻋ ﺔﺷﺎﺸﻟﺍ ﺲﻤﻟﺍ'
LESSON_ENGLISH = "Tap when the sight is on an enemy"

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "screens"))
RES = os.path.join(ROOT, "assets", "resources")
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from shapes import MATERIALS, collider_box, glow, mesh, prop, r3, sandbags, surface  # noqa: E402
import worlds  # noqa: E402

LAYER_IGNORE_RAYCAST = 2
LAYER_PLAYER, LAYER_ENEMY, LAYER_HOSTAGE, LAYER_GROUND, LAYER_BARREL = 6, 7, 8, 9, 10

# The side cameras sit a little behind the runner (local -z is world -x once it faces +x) so the
# model stays out of the view; the cursor is at the middle of the screen, so the aim ray meets
# the course's sides at the camera's x.
CAM_BACK = 0.8
# A body is this thick for shots: the half width of shoulders and arms, so blood never shows
# beside it.
HIT_RADIUS = 0.3
LOOK_CAM = {"height": 1.6, "pitch": 5}
SLIDE_CAM = {"height": 0.9, "pitch": 0, "back": 1.3}
JUMP_CAM = {"height": 1.6, "pitch": 10}


def vcam(name, pos, rot, active=False, fov=None):
    node = {"name": name, "transform": {"position": pos, "rotation": rot},
            "components": [{"type": "VirtualCamera"}]}
    if fov:
        node["components"][0]["fields"] = {"fieldOfView": fov}
    if not active:
        node["active"] = False
    return node


# ---- characters ----

class Look:
    """How one kind of character is dressed. Hair: "short", "long" or "beanie"."""

    def __init__(self, skin, shirt, trousers, hair, hair_style="short", shoes="#2B2B2B",
                 vest=None, glasses=None, pack=None, gun=True, hands_up=False):
        self.skin, self.shirt, self.trousers, self.hair = skin, shirt, trousers, hair
        self.hair_style, self.shoes, self.vest, self.glasses = hair_style, shoes, vest, glasses
        self.pack, self.gun, self.hands_up = pack, gun, hands_up


RUNNER = Look("#E0B48C", "#2F6FD6", "#26334D", "#4A2E1A", shoes="#E8E8E8", pack="#2E5A3A")
HOSTAGE = Look("#EBC3A0", "#F2EFE6", "#6E8FB5", "#D8A850", hair_style="long", gun=False,
               hands_up=True)


def face(look):
    """Eyes, brows, nose and mouth on the front (+z) of the skull, and the hair over it."""
    # The neck hangs from the head's pivot into the chest, so it nods and turns with the head.
    parts = [mesh("Neck", "Cylinder", [0, -0.03, 0], look.skin, radius=0.058, height=0.14,
                  segments=8),
             mesh("Skull", "Sphere", [0, 0.12, 0], look.skin, radius=0.13, segments=10),
             mesh("Nose", "Box", [0, 0.1, 0.125], look.skin, size=[0.035, 0.05, 0.04]),
             mesh("Mouth", "Box", [0, 0.058, 0.117], "#8E3A34", size=[0.06, 0.014, 0.02])]
    if look.glasses:
        parts.append(mesh("Glasses", "Box", [0, 0.138, 0.118], look.glasses,
                          size=[0.17, 0.04, 0.025]))
    else:
        for side, x in (("Left", -0.047), ("Right", 0.047)):
            parts.append(mesh(side + "Eye", "Box", [x, 0.135, 0.118], "#1C1A1A",
                              size=[0.03, 0.032, 0.02]))
            parts.append(mesh(side + "Brow", "Box", [x, 0.172, 0.118], look.hair,
                              size=[0.052, 0.014, 0.02]))
    if look.hair_style == "beanie":
        parts.append(mesh("Beanie", "Sphere", [0, 0.19, -0.008], look.hair, radius=0.142,
                          segments=10, scale=[1, 0.72, 1]))
    else:
        parts.append(mesh("Hair", "Sphere", [0, 0.155, -0.03], look.hair, radius=0.137,
                          segments=10))
        if look.hair_style == "long":
            parts.append(mesh("HairBack", "Box", [0, 0.11, -0.085], look.hair,
                              size=[0.24, 0.15, 0.09]))
    return parts


def humanoid(look):
    """Bones at the rest places of the animator's humanoid, each with its boxes and capsules."""
    def bone(name, at, parts, children=(), rot=None):
        node = {"name": name, "transform": {"position": at}, "children": list(parts) + list(children)}
        if rot:
            node["transform"]["rotation"] = rot
        return node

    # Hands up: the upper arms raised out to the sides, the forearms up beside the head.
    arm_rot = {"Left": [0, 0, -125], "Right": [0, 0, 125]} if look.hands_up else {}
    forearm_rot = {"Left": [0, 0, -50], "Right": [0, 0, 50]} if look.hands_up else {}
    # Each limb is a capsule from its joint to the next, with the round ends centred on the
    # joints, so that the parts stay joined however far a joint bends.
    arm = lambda side, x: bone(side + "Arm", [x, 0.45, 0], [
        mesh("Upper", "Capsule", [0, -0.15, 0], look.shirt, radius=0.078, height=0.456,
             segments=8)],
        [bone(side + "Forearm", [0, -0.3, 0], [
            mesh("Lower", "Capsule", [0, -0.13, 0], look.skin, radius=0.062, height=0.384,
                 segments=8)], rot=forearm_rot.get(side))], rot=arm_rot.get(side))
    leg = lambda side, x: bone(side + "Leg", [x, -0.05, 0], [
        mesh("Thigh", "Capsule", [0, -0.225, 0], look.trousers, radius=0.09, height=0.63,
             segments=8)],
        [bone(side + "Shin", [0, -0.45, 0], [
            mesh("Calf", "Capsule", [0, -0.19, 0], look.trousers, radius=0.078, height=0.536,
                 segments=8),
            mesh("Foot", "Box", [0, -0.415, 0.05], look.shoes, size=[0.14, 0.09, 0.27])])])
    # A broad chest over a narrower belly that reaches into the pelvis: the chest's top is level
    # with the shoulders' round tops, and the waist stays closed when the spine leans.
    spine_parts = [mesh("Belly", "Box", [0, 0.04, 0], look.shirt, size=[0.33, 0.28, 0.2]),
                   mesh("Chest", "Box", [0, 0.33, 0], look.shirt, size=[0.4, 0.34, 0.23])]
    if look.vest:
        spine_parts.append(mesh("Vest", "Box", [0, 0.27, 0], look.vest, size=[0.42, 0.36, 0.25]))
    if look.pack:
        spine_parts.append(mesh("Pack", "Box", [0, 0.27, -0.16], look.pack, size=[0.28, 0.32, 0.12]))
    right_arm = arm("Right", 0.22)
    if look.gun:
        right_arm["children"][1]["children"].append(
            mesh("Gun", "Box", [0, -0.3, 0.12], "#1E1E22", size=[0.06, 0.1, 0.34]))
    hips = bone("Hips", [0, 0.95, 0], [
        mesh("Pelvis", "Box", [0, 0, 0], look.trousers, size=[0.36, 0.2, 0.21])], [
        bone("Spine", [0, 0.15, 0], spine_parts, [
            bone("Head", [0, 0.55, 0], face(look)),
            arm("Left", -0.22), right_arm]),
        leg("Left", -0.1), leg("Right", 0.1)])
    return {"name": "Model", "children": [hips]}


def node_at(root, path):
    """The descendant of a template node by its path of names."""
    node = root
    for name in path.split("/"):
        node = next(c for c in node["children"] if c["name"] == name)
    return node


def blob_shadow(radius=0.38):
    """A soft dark disc on the ground under a character."""
    disc = mesh("Disc", "Cylinder", [0, 0, 0], "#00000055", radius=radius, height=0.02,
                segments=14)
    disc["components"][0]["fields"]["unlit"] = True
    return {"name": "Shadow", "components": [
        {"type": "BlobShadow", "fields": {"groundLayers": ["Ground"]}}], "children": [disc]}


def effect(name, parts, life, burst=None):
    comps = [{"type": "AutoDestroy", "fields": {"destroyAfterTime": life}}]
    if burst:
        comps.append({"type": "Burst", "fields": burst})
    return {"name": name, "components": comps, "children": parts}


# The dusts a missed shot raises take the colour of what they rise from.
DUST = {"earth": "#A8926AC8", "sand": "#E0CC9AC8", "stone": "#BDB8ADC8", "snow": "#F2F5FAD8"}


def pooled_effect(name, parts, fade, scatter=None, grow=(1, 1)):
    """An impact the gun hands out again from a pool: it fades (and grows) over `fade` real
    seconds, its pieces flying out when it has `scatter`, then it switches itself off."""
    comps = [{"type": "PoolObjectBase"},
             {"type": "Burst", "fields": {"duration": fade, "startScale": grow[0],
                                          "endScale": grow[1], "startAlpha": 1, "endAlpha": 0,
                                          "hideWhenDone": True}}]
    if scatter:
        comps.append({"type": "Scatter", "fields": scatter})
    return {"name": name, "components": comps, "children": parts}


def piece(name, color, size, turn, lit=False, at=(0, 0.02, 0)):
    """One flying piece of an effect; turned, so it stays an object of its own."""
    make = glow if lit else mesh
    node = make(name, "Box", list(at), color, size=size)
    node["transform"]["rotation"] = turn
    return node


def impacts():
    """The impact effects by material: the surface's normal is their up."""
    t = {}
    for material, color in DUST.items():
        t["Templates/Effects/Impact" + material.capitalize()] = pooled_effect(
            "Impact", [mesh(f"Puff{i}", "Sphere", p, color, radius=r, segments=6)
                       for i, (p, r) in enumerate([([0, 0.12, 0], 0.2), ([0.12, 0.22, 0.05], 0.14),
                                                   ([-0.1, 0.18, -0.06], 0.15)])],
            0.4, grow=(0.5, 2.0))
    t["Templates/Effects/ImpactMetal"] = pooled_effect(
        "Impact", [glow("Flash", "Sphere", [0, 0.02, 0], "#FFF6C8", radius=0.09, segments=6)] +
        [piece(f"Spark{i}", "#FFD25A", [0.025, 0.18, 0.025], [20 * i, 50 * i, 0], lit=True)
         for i in range(7)],
        0.3, {"speedMin": 3, "speedMax": 6.5, "spread": 70, "gravity": 6, "spin": 0})
    t["Templates/Effects/ImpactWood"] = pooled_effect(
        "Impact", [mesh("Puff", "Sphere", [0, 0.08, 0], "#C9A878A0", radius=0.12, segments=6)] +
        [piece(f"Splinter{i}", "#B07A42" if i % 2 else "#8A5A2E", [0.04, 0.2, 0.05],
               [30 * i, 70 * i, 15]) for i in range(5)],
        0.55, {"speedMin": 1.5, "speedMax": 3.5, "spread": 55, "gravity": 9.8, "spin": 900})
    return t


# The path from a character's root to its right forearm, where the gun is held.
FOREARM = "Model/Hips/Spine/RightArm/RightForearm"


def muzzle(in_view):
    """A flash that goes out by itself. The runner's stands in the action camera's view, low on
    the gun's side, small enough to leave the view clear; an enemy's sits at its gun's tip."""
    k = 0.6 if in_view else 1
    flash = {"name": "Muzzle", "active": False,
             "components": [{"type": "MuzzleFlash", "fields": {"inView": in_view}}],
             "children": [
                 glow("Core", "Sphere", [0, 0, 0], "#FFF6C8", radius=0.06 * k, segments=8),
                 glow("RayA", "Box", [0, 0, 0], "#FFC23CDD", size=r3([0.34 * k, 0.05 * k, 0.01])),
                 glow("RayB", "Box", [0, 0, 0], "#FFC23CDD", size=r3([0.05 * k, 0.26 * k, 0.01]))]}
    if in_view:
        flash["components"][0]["fields"]["viewOffset"] = [0.26, -0.34, 1.1]
    else:
        flash["transform"] = {"position": [0, -0.3, 0.32]}
    return flash


def templates():
    import characters  # the screens' characters: humanoid(), dressed six ways
    t = {}
    side_cams = []
    for move, yaw in (("LookRight", 90), ("LookLeft", -90)):
        side_cams.append(vcam("Vcam" + move, [0, LOOK_CAM["height"], -CAM_BACK],
                              [LOOK_CAM["pitch"], yaw, 0]))
    for move, yaw in (("JumpRight", 90), ("JumpLeft", -90)):
        side_cams.append(vcam("Vcam" + move, [0, JUMP_CAM["height"], -CAM_BACK],
                              [JUMP_CAM["pitch"], yaw, 0]))
    for move, yaw in (("SlideRight", 90), ("SlideLeft", -90)):
        side_cams.append(vcam("Vcam" + move, [0, SLIDE_CAM["height"], -SLIDE_CAM["back"]],
                              [SLIDE_CAM["pitch"], yaw, 0]))
    t["Templates/Player"] = {
        "name": "Player", "tag": "Player", "layer": LAYER_PLAYER,
        "components": [
            {"type": "CharacterController", "fields": {"radius": 0.4, "height": 1.8,
                                                       "center": [0, 0.9, 0]}},
            {"type": "Animator"},
            {"type": "PlayerGun", "fields": {
                "muzzleFX": {"ref": "Player/Holder/Muzzle"},
                "impactObjFx": "Templates/Effects/ImpactEarth",
                "impacts": [{"material": m, "fx": "Templates/Effects/Impact" + m.capitalize()}
                            for m in MATERIALS],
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
            # The player's characters; the selected one is shown.
            {"name": "Holder", "components": [{"type": "CharacterSelector", "fields": {
                "Characters": [{"ref": "Player/Holder/Character%d" % i}
                               for i in range(len(characters.LOOKS))]}}],
             "children": characters.models() + [muzzle(True)]},
            blob_shadow(),
            {"name": "Blood", "children": [
                mesh("Drop1", "Sphere", [0, 1.3, 0.15], "#A01010", radius=0.12, segments=6),
                mesh("Drop2", "Sphere", [0.1, 1.1, 0.1], "#7A0808", radius=0.08, segments=6)]},
            vcam("VcamRun", [0, 3, -5], [15, 0, 0], active=True),
        ] + side_cams + [
            vcam("VcamDead", [0, 4, -4], [40, 0, 0]),
            vcam("VcamFinish", [0, 2, 4], [10, 180, 0])]}

    def person(name, layer, comp, look, extra_children):
        # The capsule is fitted to the body every frame (BodyHitBox); these are its first values.
        return {"name": name, "layer": layer, "components": [
            {"type": "CapsuleCollider", "fields": {
                "radius": HIT_RADIUS, "height": 1.9, "center": [0, 0.95, 0]}},
            {"type": "Animator"}, comp,
            {"type": "BodyHitBox", "fields": {"radius": HIT_RADIUS}}],
            "children": [humanoid(look), blob_shadow()] + extra_children}

    # One enemy for each world, dressed for it; the same body and behaviour in all.
    for world in worlds.WORLDS.values():
        enemy = person("Enemy", LAYER_ENEMY, {"type": "EnemyController", "fields": {
            "muzzleFX": {"ref": "Enemy/" + FOREARM + "/Muzzle"},
            "vcamBack": {"ref": "Enemy/VcamBack"}, "warningFX": {"ref": "Enemy/Warning"},
            "soundFire": "Audio/Shot", "soundDie": ["Audio/EnemyDeath"],
            "bloodFX": "Templates/Effects/Blood"}}, Look(**world.enemy),
            [{"name": "Warning", "active": False, "transform": {"position": [0, 2.25, 0]},
              "children": [glow("Mark", "Sphere", [0, 0, 0], "#FF2A2A", radius=0.13, segments=4,
                                scale=[1, 1.5, 1])]},
             # Over the shoulder, far enough back that the enemy's own body does not fill the
             # view.
             vcam("VcamBack", [1.0, 2.1, -3.1], [14, -8, 0])])
        node_at(enemy, FOREARM)["children"].append(muzzle(False))
        t[world.enemy_template] = enemy
    t["Templates/Hostage"] = person("Hostage", LAYER_HOSTAGE, {"type": "Hostage", "fields": {
        "vcamFront": {"ref": "Hostage/VcamFront"}, "soundDie": ["Audio/PlayerDeath"],
        "bloodFX": "Templates/Effects/Blood"}}, HOSTAGE,
        [{"name": "Marker", "transform": {"position": [0, 2.3, 0]},
          "children": [glow("Mark", "Sphere", [0, 0, 0], "#3FD8FF", radius=0.13, segments=4,
                            scale=[1, 1.5, 1])]},
         # In front, high and far enough that the falling body stays in view and out of the lens.
         vcam("VcamFront", [0, 2.0, 3.3], [16, 180, 0])])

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
    # A fireball, smoke rising over it and pieces of the barrel thrown out, each gone within 0.6 s
    # of real time and see-through as it goes, so it never hides the next target for long.
    def part(name, children, fade, grow=(1, 1), alpha=1, scatter=None):
        comps = [{"type": "Burst", "fields": {"duration": fade, "startScale": grow[0],
                                              "endScale": grow[1], "startAlpha": alpha,
                                              "endAlpha": 0}}]
        if scatter:
            comps.append({"type": "Scatter", "fields": scatter})
        return {"name": name, "components": comps, "children": children}

    t["Templates/Effects/Explosion"] = effect("Explosion", [
        # Only the small core is dense enough to hide anything, and only for a moment.
        part("Fireball", [glow("Fire", "Sphere", [0, 1, 0], "#FF8A1E70", radius=1.2, segments=10),
                          glow("Core", "Sphere", [0, 1, 0], "#FFE06AC8", radius=0.45, segments=8)],
             0.35, grow=(0.35, 1.2)),
        part("Smoke", [mesh(f"Puff{i}", "Sphere", p, "#3A3634", radius=r, segments=8)
                       for i, (p, r) in enumerate([([0, 1.9, 0], 0.7), ([0.5, 1.6, 0.2], 0.5),
                                                   ([-0.45, 1.7, -0.2], 0.55)])],
             0.6, grow=(0.5, 1.5), alpha=0.45),
        part("Debris", [piece(f"Piece{i}", c, sz, [25 * i, 60 * i, 40 * i], at=(0, 0.9, 0))
                        for i, (c, sz) in enumerate([("#C8321E", [0.22, 0.3, 0.05]),
                                                     ("#F0D23C", [0.18, 0.08, 0.05]),
                                                     ("#8E2414", [0.26, 0.2, 0.05]),
                                                     ("#C8321E", [0.16, 0.22, 0.05]),
                                                     ("#2B2B2B", [0.14, 0.14, 0.14]),
                                                     ("#8E2414", [0.2, 0.12, 0.05])])],
             0.6, scatter={"speedMin": 4, "speedMax": 8, "spread": 75, "gravity": 9.8,
                           "spin": 720})], 1.0)
    # Blood hangs from the body it came from (the enemy attaches it to the nearest bone).
    t["Templates/Effects/Blood"] = effect("Blood", [
        mesh("Splash", "Sphere", [0, 0, 0], "#B01212", radius=0.1, segments=6),
        mesh("Drop", "Sphere", [0.07, -0.06, 0.03], "#7A0808", radius=0.055, segments=6)], 1.5,
        {"duration": 1.2, "startScale": 0.6, "endScale": 1.1, "startAlpha": 1, "endAlpha": 0})
    t.update(impacts())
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
            {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, surface("earth"),
            {"type": "MeshRenderer", "fields": {"kind": "Box", "color": "#5E8C44"}}]}
    t["Templates/Course/Track"] = {
        "name": "Track", "layer": LAYER_GROUND,
        "components": [
            {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}, surface("earth"),
            {"type": "MeshRenderer", "fields": {"kind": "Box", "color": "#B5A27E"}}]}
    # The bar a slide goes under: its posts stand beyond the curbs, thin, so the low side camera
    # passes them without a wall filling its view.
    t["Templates/Course/Bar"] = {
        "name": "Bar", "children": [
            mesh("Beam", "Box", [0, 1.5, 0], "#5A4632", size=[0.35, 0.3, 7]),
            mesh("Stripe", "Box", [0, 1.5, 0], "#E8C23A", size=[0.37, 0.1, 7.02]),
            mesh("PostLeft", "Box", [0, 0.75, 3.35], "#5A4632", size=[0.2, 1.5, 0.2]),
            mesh("PostRight", "Box", [0, 0.75, -3.35], "#5A4632", size=[0.2, 1.5, 0.2])]}
    return t


# ---- the world around the course ----

def scenery_templates():
    """Props along the course. Those that give cover carry colliders on the Default layer, so
    shots stop on them; the rest is only seen."""
    wood, dark_wood = "#9C6B3A", "#6B4626"
    t = {}
    t["Templates/Scenery/Crate"] = {
        "name": "Crate", "components": [collider_box([0.9, 0.9, 0.9], [0, 0.45, 0]),
                                        surface("wood")],
        "children": [mesh("Box", "Box", [0, 0.45, 0], wood, size=[0.9, 0.9, 0.9]),
                     mesh("Band", "Box", [0, 0.45, 0], dark_wood, size=[0.94, 0.14, 0.94]),
                     mesh("Post", "Box", [0, 0.45, 0], dark_wood, size=[0.94, 0.94, 0.14])]}
    t["Templates/Scenery/Sandbags"] = sandbags("#B09E74", "#BFAE84")
    t["Templates/Scenery/Wall"] = {
        "name": "Wall", "components": [collider_box([1.8, 0.8, 0.3], [0, 0.4, 0]),
                                       surface("stone")],
        "children": [mesh("Body", "Box", [0, 0.38, 0], "#B4B0A6", size=[1.8, 0.76, 0.3]),
                     mesh("Cap", "Box", [0, 0.78, 0], "#8F8B82", size=[1.9, 0.08, 0.36])]}
    # A shipping container, scaled to the height a target stands on.
    t["Templates/Scenery/Platform"] = {
        "name": "Platform", "layer": LAYER_GROUND,
        "components": [collider_box([2.2, 1, 1.5], [0, 0.5, 0]), surface("metal")],
        "children": [mesh("Body", "Box", [0, 0.5, 0], "#2F6F9E", size=[2.2, 1, 1.5])] +
                    [mesh(f"Rib{i}", "Box", [x, 0.5, 0], "#25597F", size=[0.08, 1.0, 1.54])
                     for i, x in enumerate([-0.8, -0.27, 0.27, 0.8])]}
    t["Templates/Scenery/Tree"] = {
        "name": "Tree", "children": [
            mesh("Trunk", "Cylinder", [0, 0.8, 0], "#6B4A2E", radius=0.14, height=1.6, segments=6),
            mesh("Crown", "Sphere", [0, 2.1, 0], "#4F8A3A", radius=1.0, segments=7),
            mesh("Top", "Sphere", [0.2, 2.8, 0.1], "#5E9C45", radius=0.65, segments=6)]}
    t["Templates/Scenery/Pine"] = {
        "name": "Pine", "children": [
            mesh("Trunk", "Cylinder", [0, 0.6, 0], "#5E4028", radius=0.12, height=1.2, segments=6),
            mesh("Low", "Sphere", [0, 1.6, 0], "#2F6B3F", radius=0.85, segments=6,
                 scale=[1, 1.3, 1]),
            mesh("High", "Sphere", [0, 2.7, 0], "#377A48", radius=0.55, segments=6,
                 scale=[1, 1.5, 1])]}
    t["Templates/Scenery/Hedge"] = {
        "name": "Hedge", "children": [
            mesh("Body", "Box", [0, 0.55, 0], "#4A7A38", size=[3.8, 1.1, 0.9])]}
    t["Templates/Scenery/Fence"] = {
        "name": "Fence", "children": [
            mesh(f"Post{i}", "Box", [x, 0.55, 0], dark_wood, size=[0.14, 1.1, 0.14])
            for i, x in enumerate([-1.9, 0, 1.9])] + [
            mesh("RailLow", "Box", [0, 0.4, 0], wood, size=[4, 0.12, 0.06]),
            mesh("RailHigh", "Box", [0, 0.85, 0], wood, size=[4, 0.12, 0.06])]}
    # Houses face -z (the road when they stand on the +z side); the level turns the others.
    houses = {"HouseA": ("#D9C7A3", "#9A4A36"), "HouseB": ("#C9D3D6", "#4E5A66"),
              "HouseC": ("#E0B28A", "#6E4C3A"), "HouseD": ("#B8C9A8", "#5C4A3E")}
    for name, (walls, roof) in houses.items():
        windows = [mesh(f"Window{i}", "Box", [x, y, -2.51], "#3B5870", size=[0.9, 0.8, 0.04])
                   for i, (x, y) in enumerate([(-1.6, 1.4), (1.6, 1.4), (-1.6, 2.9), (0, 2.9),
                                               (1.6, 2.9)])]
        t["Templates/Scenery/" + name] = {
            "name": name, "children": [
                mesh("Body", "Box", [0, 2, 0], walls, size=[6, 4, 5]),
                mesh("Roof", "Box", [0, 4.15, 0], roof, size=[6.4, 0.3, 5.4]),
                mesh("Door", "Box", [0, 0.9, -2.51], "#5A3B26", size=[0.9, 1.8, 0.04])] + windows}
    t["Templates/Scenery/Tower"] = {
        "name": "Tower", "children": [
            mesh("Body", "Box", [0, 4.5, 0], "#A7B1BA", size=[5, 9, 5]),
            mesh("Roof", "Box", [0, 9.1, 0], "#6E7880", size=[5.3, 0.2, 5.3])] + [
            mesh(f"Band{i}", "Box", [0, y, -2.51], "#35506A", size=[4.2, 0.7, 0.04])
            for i, y in enumerate([2.0, 4.0, 6.0, 8.0])]}
    return t


# ---- levels ----

SIDE = {"LookRight": -1, "JumpRight": -1, "SlidingRight": -1,
        "LookLeft": 1, "JumpLeft": 1, "SlidingLeft": 1}
# The ground reaches far enough on every side that the fog hides its edges.
GROUND_WIDTH = 160.0
APRON_BEFORE, APRON_AFTER = 80.0, 140.0
TRACK_HALF = 2.5


class Course:
    """Ground pieces from x = -10 on, with the road along them; answers the ground's height at
    any x."""

    def __init__(self, pieces, world):
        self.world = world
        self.nodes = []
        self.spans = []  # (x0, x1, h0, h1, kind)
        x, h = -10.0, 0.0
        self.block("Before", x - APRON_BEFORE / 2, h - 0.5, APRON_BEFORE, 0, GROUND_WIDTH)
        self.road("RoadBefore", x - APRON_BEFORE / 2, h, APRON_BEFORE)
        for i, piece in enumerate(pieces):
            kind, length = piece[0], float(piece[1])
            if kind == "flat":
                self.block(f"Flat{i}", x + length / 2, h - 0.5, length, 0, GROUND_WIDTH)
                self.road(f"Road{i}", x + length / 2, h, length)
                self.spans.append((x, x + length, h, h, "flat"))
            elif kind == "ramp":
                rise = float(piece[2])
                a = math.atan2(rise, length)
                n = (-math.sin(a), math.cos(a))
                cx, cy = x + length / 2 - 0.5 * n[0], h + rise / 2 - 0.5 * n[1]
                slope = math.hypot(length, rise)
                self.nodes.append(self.ground({"name": f"Ramp{i}",
                                               "template": "Templates/Course/Block",
                                               "transform": {
                                                   "position": r3([cx, cy, 0]),
                                                   "rotation": [0, 0, round(math.degrees(a), 4)],
                                                   "scale": r3([slope, 1, GROUND_WIDTH])}}))
                # As high over the slope as the flat pieces are over theirs, so the joins are
                # flush: a road lifted further would show its end as a dark step across the way.
                self.road(f"Road{i}", x + length / 2, h + rise / 2, slope,
                          tilt=round(math.degrees(a), 4), dashes=False)
                self.spans.append((x, x + length, h, h + rise, "ramp"))
                h += rise
            elif kind == "gap":
                side = (GROUND_WIDTH / 2 - TRACK_HALF)
                for s, nm in ((1, "L"), (-1, "R")):
                    self.block(f"Gap{i}{nm}", x + length / 2, h - 0.5, length,
                               s * (TRACK_HALF + side / 2), side)
                # Dark water at the bottom of the trench.
                self.nodes.append(mesh(f"Ditch{i}", "Box", r3([x + length / 2, h - 0.9, 0]),
                                       world.ditch, size=r3([length, 0.1, 2 * TRACK_HALF])))
                self.spans.append((x, x + length, h, h, "gap"))
            else:
                sys.exit(f"unknown course piece {kind}")
            x += length
        self.end = x
        self.block("After", x + APRON_AFTER / 2, h - 0.5, APRON_AFTER, 0, GROUND_WIDTH)
        self.road("RoadAfter", x + APRON_AFTER / 2, h, APRON_AFTER)

    def ground(self, node):
        """A ground block of its world (the template's is the suburb's grass)."""
        if self.world.name != "suburb":
            node["components"] = [
                {"type": "MeshRenderer", "fields": {"color": self.world.ground}},
                surface(self.world.ground_material)]
        return node

    def block(self, name, cx, cy, length, cz, width):
        self.nodes.append(self.ground({"name": name, "template": "Templates/Course/Block",
                                       "transform": {"position": r3([cx, cy, cz]),
                                                     "scale": r3([length, 1, width])}}))

    def road(self, name, cx, top, length, tilt=0, dashes=True):
        """The road's surface, its curbs and the dashed middle line, just above the ground."""
        road = self.world.road
        parts = [mesh("Surface", "Box", [0, 0.005, 0], road["color"],
                      size=r3([length, 0.01, 2 * TRACK_HALF]))]
        for s, nm in ((1, "CurbLeft"), (-1, "CurbRight")):
            parts.append(mesh(nm, "Box", [0, 0.03, s * (TRACK_HALF + 0.12)], road["curb"],
                              size=r3([length, 0.06, 0.24])))
        if dashes and road["dash"]:
            count = int(length // 3)
            for k in range(count):
                parts.append(mesh(f"Dash{k}", "Box",
                                  r3([-length / 2 + 1.5 + 3 * k, 0.012, 0]), road["dash"],
                                  size=[1.2, 0.01, 0.14]))
        node = {"name": name, "transform": {"position": r3([cx, top, 0])}, "children": parts}
        if tilt:
            node["transform"]["rotation"] = [0, 0, tilt]
        self.nodes.append(node)

    def height(self, x):
        for x0, x1, h0, h1, _ in self.spans:
            if x0 <= x <= x1:
                return h0 + (h1 - h0) * (x - x0) / (x1 - x0)
        return self.spans[0][2] if x < self.spans[0][0] else self.spans[-1][3]

    def kind(self, x):
        for x0, x1, _, _, k in self.spans:
            if x0 <= x <= x1:
                return k
        return "none"


KINDS = {"e": "enemy", "h": "hostage", "b": "barrel"}


def target(tg):
    """["e", dx, depth, pose, move, near] / ["h", dx, depth, pose] / ["b", dx, depth], a trailing
    dict of more settings (cover, coverMaterial, dy, standMaterial, dist, speed), or all of it as
    a dict."""
    if isinstance(tg, dict):
        return tg
    extra = tg[-1] if isinstance(tg[-1], dict) else {}
    tg = tg[:-1] if extra else tg
    out = {"t": KINDS[tg[0]], "dx": tg[1], "depth": tg[2]}
    for key, value in zip(("pose", "move", "near"), tg[3:]):
        out[key] = value
    out.update(extra)
    return out


def build_level(desc):
    world = worlds.WORLDS[desc.get("world", "suburb")]
    course = Course(desc["course"], world)
    children = list(course.nodes)
    children.append({"name": "Player", "template": "Templates/Player",
                     "transform": {"position": [0, course.height(0), 0]}})
    keep_clear = []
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
            ground = course.height(x)
            y = ground + tg.get("dy", 0)
            z = side * tg["depth"]
            rot = [0, 0 if side < 0 else 180, 0]
            if kind == "enemy":
                enemies += 1
                node = {"name": f"A{n}Enemy{k}", "template": world.enemy_template,
                        "transform": {"position": r3([x, y, z]), "rotation": rot}}
                f = {}
                if tg.get("pose", "Stand") != "Stand":
                    f["startState"] = tg["pose"]
                if tg.get("move", "None") != "None":
                    f["action"] = tg["move"]
                    f["activeWhenPlayerNear"] = tg.get("near", 4)
                    if "dist" in tg:
                        f["moveDistance"] = tg["dist"]
                    if "speed" in tg:
                        f["moveSpeed"] = tg["speed"]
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
            if tg.get("dy", 0) > 0:
                targets.append(prop(f"A{n}Stand{k}", "Platform", x, ground, z,
                                    scale=[1, tg["dy"], 1], material=tg.get("standMaterial")))
            if "cover" in tg:
                # Between the road and the target, a little toward the runner's way.
                targets.append(prop(f"A{n}Cover{k}", world.cover[tg["cover"]], x,
                                    ground + tg.get("dy", 0), z - side * 0.8,
                                    yaw=0 if tg["cover"] != "crate" else 8,
                                    material=tg.get("coverMaterial")))
        fields["allowBullet"] = act.get("bullets", enemies + barrels + act.get("spare", 2))
        children.append({"name": f"Action{n}", "template": "Templates/ActionTrigger",
                         "transform": {"position": r3([tx, h, 0])},
                         "components": [{"type": "ActionTrigger", "fields": fields}]})
        if move.startswith("Sliding"):
            children.append({"name": f"Action{n}Bar", "template": "Templates/Course/Bar",
                             "transform": {"position": r3([tx + 3, h, 0])}})
        children += targets
        reach = max([float(target(tg)["dx"]) for tg in act["targets"]] + [0])
        keep_clear.append((tx - 4, tx + reach + 4, side))
    fx = float(desc["finish"])
    children.append({"name": "Finish", "template": "Templates/Finish",
                     "transform": {"position": r3([fx, course.height(fx), 0])}})
    children += world.scenery(course, desc["name"], -10 - APRON_BEFORE * 0.6,
                              course.end + APRON_AFTER * 0.5, keep_clear)
    root = {"name": "Level", "components": [world.environment()], "children": children}
    if "slow" in desc or "speed" in desc:
        pace = {"slowMotion": desc.get("slow", 0.3)}
        if "speed" in desc:
            pace["moveSpeed"] = desc["speed"]
        root["components"].append({"type": "LevelPace", "fields": pace})
    return root


def game_scene():
    import make_screens as screens  # the level end screen, reward popup and toast
    from ui import REFERENCE  # the screen the scene is framed for
    hud = {
        "name": "HUD", "rect": {},
        "components": [
            {"type": "Canvas"},
            # At least the reference size on every screen, anchored to its edges.
            {"type": "CanvasScaler", "fields": {
                "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": REFERENCE,
                "screenMatchMode": "Expand"}},
            # No raycaster: the HUD only shows, and a tap anywhere on it is the game's (a
            # canvas that took it would use it up, and the level would never start or fire).
            {"type": "GameplayUI", "fields": {
                "EndScreen": {"ref": "EndScreen", "component": "LevelEndScreen"},
                "InGameUI": {"ref": "HUD/InGame"},
                "StartText": {"ref": "HUD/StartText"},
                "LevelProgressFill": {"ref": "HUD/InGame/Progress", "component": "Slider"},
                "LevelLabel": {"ref": "HUD/InGame/Level", "component": "Text"}}}],
        "children": [
            # Below the runner's feet, so the prompt never covers the character.
            {"name": "StartText", "rect": {"anchorMin": [0.5, 0.13], "anchorMax": [0.5, 0.13],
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
                      "minValue": 0, "maxValue": 1, "value": 0}},
                      # Fills from the reading side: from the right in Arabic.
                      {"type": "LeftToRightUi", "fields": {"StartingLanguage": "English",
                                                           "ChangeType": ["Slider"]}}],
                  "children": [
                      {"name": "Background", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                      "sizeDelta": [0, 0]},
                       # Sliced: round ends on the thin bar, where a stretched sprite would
                       # smear its corners along it.
                       "components": [{"type": "Image", "fields": {
                           "sprite": "UI/RoundedRect", "type": "Sliced",
                           "color": "#00000070"}}]},
                      {"name": "Fill Area", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                     "sizeDelta": [0, 0]},
                       "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0],
                                                              "anchorMax": [0, 1],
                                                              "sizeDelta": [0, 0]},
                                     "components": [{"type": "Image", "fields": {
                                         "sprite": "UI/RoundedRect", "type": "Sliced",
                                         "color": "#FFC83C"}}]}]}]}]},
            {"name": "Bullets", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0],
                                         "pivot": [0.5, 0], "anchoredPosition": [0, 30],
                                         "sizeDelta": [0, 60]},
             "components": [{"type": "UIBulletHolder", "fields": {
                 "bulletItemUI": {"ref": "HUD/Bullets/Row/Bullet", "component": "Image"},
                 "imageRemain": "UI/Bullet", "imageEmpty": "UI/BulletSpent",
                 "bulletContainer": {"ref": "HUD/Bullets/Row"}}}],
             "children": [
                 # The row sits on its own dark rounded backing, as wide as the bullets shown,
                 # so loaded and spent bullets read on any ground, road or sky behind them.
                 # Bullets are spent from the reading side's start: the row mirrors in Arabic.
                 {"name": "Row", "rect": {"sizeDelta": [120, 48]},
                  "components": [
                      {"type": "Image", "fields": {
                          "sprite": "UI/RoundedRect", "type": "Sliced", "color": "#000000B4",
                          "pixelsPerUnitMultiplier": 1.4, "raycastTarget": False}},
                      {"type": "HorizontalLayoutGroup", "fields": {
                          "spacing": 4, "childAlignment": "MiddleCenter",
                          "padding": {"left": 14, "right": 14, "top": 6, "bottom": 6},
                          "childForceExpandWidth": False, "childForceExpandHeight": False}},
                      {"type": "ContentSizeFitter", "fields": {"horizontalFit": "PreferredSize"}},
                      {"type": "LeftToRightUi", "fields": {"StartingLanguage": "English",
                                                           "ChangeType": ["ScaleX"]}}],
                  "children": [{"name": "Bullet", "rect": {"sizeDelta": [18, 36]},
                                "components": [
                                    {"type": "Image", "fields": {"sprite": "UI/Bullet"}},
                                    {"type": "LayoutElement", "fields": {
                                        "preferredWidth": 18, "preferredHeight": 36}}]}]}]},
            # The aim point: the middle of the screen, where the side cameras look.
            {"name": "Cursor", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                        "sizeDelta": [0, 0]},
             "components": [{"type": "GunCursorUI", "fields": {
                 "cursorImage": {"ref": "HUD/Cursor/Crosshair"},
                 "hitMarker": {"ref": "HUD/Cursor/HitMarker"},
                 "killPop": {"ref": "HUD/Cursor/KillPop"}}},
                 # Level 1's lesson, the first time: a ring on the sight and a line under it.
                 {"type": "SightTutorial", "fields": {
                     "ring": {"ref": "HUD/Cursor/LessonRing"},
                     "hint": {"ref": "HUD/Cursor/LessonLine"}}}],
             "children": [{"name": "Crosshair", "rect": {"sizeDelta": [56, 56]},
                           "components": [{"type": "Image", "fields": {
                               "sprite": "UI/Crosshair"}}]},
                          # A hit: a white cross over the sight; a kill: a red ring popping out.
                          {"name": "HitMarker", "active": False, "rect": {"sizeDelta": [40, 40]},
                           "components": [{"type": "Image", "fields": {
                               "sprite": "UI/Close", "raycastTarget": False}}]},
                          {"name": "KillPop", "active": False, "rect": {"sizeDelta": [64, 64]},
                           "components": [{"type": "Image", "fields": {
                               "sprite": "UI/Ring", "color": "#FF4A3A",
                               "raycastTarget": False}}]},
                          {"name": "LessonRing", "active": False, "rect": {"sizeDelta": [120, 120]},
                           "components": [{"type": "Image", "fields": {
                               "sprite": "UI/Ring", "color": "#FFC83C",
                               "raycastTarget": False}}]},
                          {"name": "LessonLine", "active": False,
                           # One line that fits the narrowest screen in either language.
                           "rect": {"anchoredPosition": [0, -100], "sizeDelta": [520, 50]},
                           "components": [{"type": "Text", "fields": {
                               "text": LESSON_ENGLISH, "fontSize": 27,
                               "alignment": "MiddleCenter", "raycastTarget": False}},
                               {"type": "Outline"},
                               {"type": "LanguageSelector", "fields": {
                                   "Type": "Text", "Text": [LESSON_ARABIC, LESSON_ENGLISH]}}]}]}]}
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 3, -5]},
         "components": [
             # A taller phone sees as far to the sides as the levels were laid out for.
             {"type": "Camera", "fields": {"fieldOfView": 60,
                                           "fitAspect": REFERENCE[0] / REFERENCE[1],
                                           "backgroundColor": worlds.WORLDS["suburb"].env["horizon"]}},
             {"type": "CameraRig", "fields": {"defaultBlend": 0.3}},
             {"type": "CameraRigController"}]},
        {"name": "GameManager", "components": [
            {"type": "GameManager", "fields": {"PlayerTemplate": "Templates/Player"}}]},
        {"name": "SoundManager", "components": [{"type": "SoundManager", "fields": {
            "GameMusic": "Audio/Music", "ClickSound": "Audio/ButtonClick",
            "BeginSound": "Audio/Begin", "FinishSound": "Audio/Finish",
            "GameOverSound": "Audio/GameOver"}}]},
        hud] + screens.game_overlays()}


def plain_mesh(node):
    """A node that is only a mesh where it stands: no parts, turn, scale, name in use or switch."""
    comps = node.get("components", [])
    return (not node.get("children") and "template" not in node and node.get("active", True)
            and set(node.get("transform", {})) <= {"position"} and len(comps) == 1
            and comps[0]["type"] == "MeshRenderer" and "offset" not in comps[0]["fields"])


def fold_meshes(node):
    """Moves plain mesh children onto their parent as more mesh renderers with offsets: the same
    picture from far fewer scene objects, which every frame walks."""
    for child in node.get("children", []):
        fold_meshes(child)
    kept, folded = [], []
    for child in node.get("children", []):
        if plain_mesh(child):
            fields = dict(child["components"][0]["fields"])
            at = child.get("transform", {}).get("position", [0, 0, 0])
            if any(at):
                fields["offset"] = at
            folded.append({"type": "MeshRenderer", "override": False, "fields": fields})
        else:
            kept.append(child)
    if folded:
        node["components"] = node.get("components", []) + folded
        node["children"] = kept
        if not kept:
            del node["children"]
    return node


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    with open(os.path.join(os.path.dirname(__file__), "levels.json"), encoding="utf-8") as f:
        levels = json.load(f)["levels"]
    for path, doc in {**templates(), **scenery_templates(), **worlds.templates()}.items():
        write(os.path.join("assets", "resources", path + ".json"), fold_meshes(doc))
    paths = []
    for desc in levels:
        write(os.path.join("assets", "resources", "Levels", desc["name"] + ".json"),
              fold_meshes(build_level(desc)))
        paths.append("Levels/" + desc["name"])
    write(os.path.join("assets", "resources", "Levels-List.json"), {"LevelsPaths": paths})
    write(os.path.join("assets", "scenes", "GameScene.json"), game_scene())
    print(f"{len(paths)} levels written")


if __name__ == "__main__":
    main()
