"""The playable characters: the level generator's humanoid dressed six ways — colours, hair,
clothes and an accessory each — so that they are told apart at a glance. Character 4 is the
premium one. Their models go on the menu's preview and on the player's character in the game."""
import copy
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "levels"))
from make_levels import RUNNER, Look, humanoid, mesh  # noqa: E402

PREMIUM = 4

# Cash price and videos to watch, per character (the first is owned from the start, the premium
# one is bought in the store).
PRICES = [(0, 0), (500, 3), (1000, 5), (1500, 6), (0, 0), (2500, 8)]


def _parts(kind, color):
    """Meshes of one piece of dress, by the bone it hangs on."""
    head, spine, hips = [], [], []
    if kind == "cap":
        head.append(mesh("Cap", "Cylinder", [0, 0.23, 0], color, radius=0.14, height=0.07,
                         segments=12))
        head.append(mesh("Visor", "Box", [0, 0.2, 0.15], color, size=[0.2, 0.025, 0.13]))
    elif kind == "mohawk":
        head.append(mesh("Mohawk", "Box", [0, 0.25, -0.01], color, size=[0.05, 0.12, 0.26]))
    elif kind == "bobble":
        head.append(mesh("Bobble", "Sphere", [0, 0.3, -0.01], color, radius=0.04, segments=6))
    elif kind == "helmet":
        head.append(mesh("Helmet", "Sphere", [0, 0.16, 0], color, radius=0.152, segments=10))
        head.append(mesh("Brim", "Cylinder", [0, 0.14, 0], color, radius=0.165, height=0.025,
                         segments=12))
    elif kind == "bandana":
        head.append(mesh("Bandana", "Box", [0, 0.05, 0.1], color, size=[0.22, 0.08, 0.07]))
    elif kind == "scarf":
        spine.append(mesh("Scarf", "Box", [0, 0.48, 0.01], color, size=[0.3, 0.07, 0.27]))
    elif kind == "cape":
        spine.append(mesh("Cape", "Box", [0, 0.08, -0.13], color, size=[0.42, 0.8, 0.03]))
    elif kind == "belt":
        hips.append(mesh("Belt", "Box", [0, 0.06, 0], color, size=[0.38, 0.065, 0.23]))
    else:
        raise SystemExit("unknown piece of dress: " + kind)
    return {"Head": head, "Spine": spine, "Hips": hips}


LOOKS = [
    # The runner as the levels dress it, then five others: (look, extra pieces of dress).
    (RUNNER, []),
    (Look("#C68642", "#3E7B3A", "#8A7A50", "#2B1B10", pack="#5B4630"),
     [("cap", "#FF8A1F")]),
    (Look("#F1C27D", "#C0392B", "#232323", "#FF3D6E", glasses="#111111"),
     [("mohawk", "#FF3D6E"), ("belt", "#111111")]),
    (Look("#EAC8A8", "#E8EEF6", "#5E9BD6", "#2E86DE", hair_style="beanie", shoes="#2E86DE"),
     [("scarf", "#D63031"), ("bobble", "#FFFFFF")]),
    (Look("#8D5524", "#1C1C1C", "#2A2A2A", "#111111", vest="#E8B923", shoes="#E8B923"),
     [("helmet", "#E8B923"), ("cape", "#6A1B9A")]),
    (Look("#D9A066", "#C2A26B", "#6B4F2A", "#2B1B10", hair_style="long", vest="#7A6A45"),
     [("bandana", "#3C6E47")]),
]


def character(index):
    """The model of character `index`, named "Character{index}"."""
    look, dress = LOOKS[index]
    model = humanoid(look)
    model["name"] = "Character%d" % index
    bones = {}

    def walk(n):
        bones[n["name"]] = n
        for c in n.get("children", []):
            walk(c)
    walk(model)
    for kind, color in dress:
        for bone, meshes in _parts(kind, color).items():
            bones[bone].setdefault("children", []).extend(copy.deepcopy(meshes))
    return model


def models():
    return [character(i) for i in range(len(LOOKS))]
