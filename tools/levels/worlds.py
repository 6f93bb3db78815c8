"""The three worlds a level can stand in: a suburb, a harbour of containers and cranes, and a
desert outpost at dusk. A world sets the light and sky, the ground and road, how its enemies are
dressed, what its cover looks like and the props along the course; the course, the targets and
the rules of play are the same in all of them.
"""
import random
import zlib

from shapes import collider_box, glow, mesh, prop, sandbags, surface


class World:
    def __init__(self, name, env, ground, road, ditch, enemy, cover, scenery):
        self.name, self.env, self.road, self.ditch = name, env, road, ditch
        # The ground's colour and what it is made of, for the dust a missed shot raises.
        self.ground, self.ground_material = ground
        # The enemy's clothes (the make_levels Look fields) and its template.
        self.enemy = enemy
        self.enemy_template = "Templates/Enemy" + ("" if name == "suburb" else name.title())
        # A target's cover by the level description's kind: the prop template standing in for it.
        self.cover = cover
        self.scenery = scenery

    def environment(self):
        """The level's light, fog and sky (it stands on the level's root, so a level brings its
        own world into the game scene). The far ground fades into the haze at the horizon, so
        the world has no visible edge."""
        e = self.env
        return {"type": "RenderSettings", "fields": {
            "lightDirection": e["light"], "lightColor": e["lightColor"],
            "ambientColor": e["ambient"], "fog": True, "fogColor": e["horizon"],
            "fogStart": e["fog"][0], "fogEnd": e["fog"][1], "sky": True,
            "skyTopColor": e["top"], "skyHorizonColor": e["horizon"],
            "skyGroundColor": e["horizon"]}}


def rng_for(name):
    """The same props for the same level name, every time the levels are written."""
    return random.Random(zlib.crc32(name.encode()))


def clear(keep_clear, x, side):
    return any(a <= x <= b and s == side for a, b, s in keep_clear)


# ---- the suburb ----

def suburb_scenery(course, name, x0, x1, keep_clear):
    """Fences and hedges, trees and houses along both sides. `keep_clear` holds (x0, x1, side)
    stretches where targets stand, left free of near props."""
    rng = rng_for(name)
    nodes = []
    for side in (1, -1):
        tag = "L" if side > 0 else "R"
        # A line of fences and hedges behind where the targets stand.
        x, k = x0, 0
        while x < x1:
            kind = "Hedge" if rng.random() < 0.45 else "Fence"
            if rng.random() < 0.85:
                nodes.append(prop(f"{kind}{tag}{k}", kind, x + 2, course.height(x + 2),
                                  side * 11.5))
            x, k = x + 4, k + 1
        # Trees, a little scattered.
        x, k = x0, 0
        while x < x1:
            kind = "Tree" if rng.random() < 0.6 else "Pine"
            z = side * rng.uniform(13, 16.5)
            s = rng.uniform(0.85, 1.3)
            nodes.append(prop(f"{kind}{tag}{k}", kind, x, course.height(x), z,
                              yaw=rng.randrange(0, 360, 30), scale=[s, s, s]))
            x, k = x + rng.uniform(4, 8), k + 1
        # Houses and the odd tower, facing the road.
        x, k = x0, 0
        while x < x1:
            kind = "Tower" if rng.random() < 0.2 else rng.choice(["HouseA", "HouseB", "HouseC",
                                                                   "HouseD"])
            width = rng.uniform(0.9, 1.5)
            height = rng.uniform(0.8, 1.4) if kind != "Tower" else rng.uniform(0.8, 1.2)
            z = side * rng.uniform(20, 24)
            nodes.append(prop(f"{kind}{tag}{k}", kind, x + 3 * width, course.height(x + 3 * width),
                              z, yaw=0 if side > 0 else 180, scale=[width, height, 1]))
            x, k = x + 6 * width + rng.uniform(1.5, 5), k + 1
        # A few crates and sandbags near the road, away from where the targets stand.
        x, k = x0, 0
        while x < x1:
            x += rng.uniform(6, 14)
            if clear(keep_clear, x, side):
                continue
            kind = rng.choice(["Crate", "Crate", "Sandbags", "Wall"])
            nodes.append(prop(f"Junk{tag}{k}", kind, x, course.height(x),
                              side * rng.uniform(4.5, 8), yaw=rng.choice([0, 90, 15, -20])))
            k += 1
    return nodes


# ---- the harbour ----

CONTAINER_COLOURS = {"Red": ("#A8432E", "#86321F"), "Blue": ("#2F6F9E", "#25597F"),
                     "Green": ("#3C7A4C", "#2D5F3A"), "Orange": ("#C9802E", "#A2641E"),
                     "Grey": ("#858B90", "#6A7075")}
CRANE_YELLOW, CRANE_DARK = "#D9A22C", "#6A5A3A"
STEEL = "#5A6066"


def harbour_templates():
    t = {}
    # A forty-foot box, its doors at +x and ribs along its long sides.
    for colour, (body, rib) in CONTAINER_COLOURS.items():
        t["Templates/Scenery/Harbour/Container" + colour] = {
            "name": "Container", "children": [
                mesh("Body", "Box", [0, 1.3, 0], body, size=[6.1, 2.6, 2.44])] + [
                mesh(f"Rib{i}", "Box", [x, 1.3, 0], rib, size=[0.1, 2.5, 2.5])
                for i, x in enumerate([-2.4, -1.2, 0, 1.2, 2.4])] + [
                mesh("Doors", "Box", [3.06, 1.3, 0], rib, size=[0.04, 2.4, 2.3])]}
    # A quay crane: its legs astride the quay, the boom reaching out over the water at +z.
    t["Templates/Scenery/Harbour/Crane"] = {
        "name": "Crane", "children": [
            mesh(f"Leg{i}", "Box", [x, 8, z], CRANE_YELLOW, size=[0.7, 16, 0.7])
            for i, (x, z) in enumerate([(-4, -5), (4, -5), (-4, 5), (4, 5)])] + [
            mesh("BeamBack", "Box", [0, 15.6, -5], CRANE_YELLOW, size=[9, 0.9, 0.9]),
            mesh("BeamFront", "Box", [0, 15.6, 5], CRANE_YELLOW, size=[9, 0.9, 0.9]),
            mesh("Boom", "Box", [0, 17.4, 8], CRANE_YELLOW, size=[1.6, 1.2, 44]),
            mesh("House", "Box", [0, 19.2, -9], "#E8E2D2", size=[5, 2.6, 6]),
            mesh("Cab", "Box", [0, 16.2, 9], "#3B4A58", size=[2, 1.6, 2]),
            mesh("Cable", "Box", [0, 11, 14], CRANE_DARK, size=[0.08, 11, 0.08]),
            mesh("Spreader", "Box", [0, 5.4, 14], CRANE_DARK, size=[2.6, 0.4, 6])]}
    # A long shed, its doors facing -z.
    t["Templates/Scenery/Harbour/Warehouse"] = {
        "name": "Warehouse", "children": [
            mesh("Body", "Box", [0, 3.5, 0], "#8E9AA2", size=[16, 7, 10]),
            mesh("Roof", "Box", [0, 7.15, 0], "#5F6A72", size=[16.4, 0.3, 10.4]),
            mesh("Band", "Box", [0, 6, -5.02], "#B0453A", size=[16, 0.6, 0.04])] + [
            mesh(f"Door{i}", "Box", [x, 2.2, -5.02], "#4E5860", size=[3.2, 4.4, 0.05])
            for i, x in enumerate([-5, 0, 5])]}
    t["Templates/Scenery/Harbour/LightPole"] = {
        "name": "LightPole", "children": [
            mesh("Pole", "Cylinder", [0, 4.5, 0], STEEL, radius=0.12, height=9, segments=6),
            glow("Lamp", "Box", [0, 9, 0], "#FFF4D8", size=[0.8, 0.25, 0.5])]}
    # The low line behind the targets: a concrete barrier with a painted band.
    t["Templates/Scenery/Harbour/Kerb"] = {
        "name": "Kerb", "children": [
            mesh("Body", "Box", [0, 0.4, 0], "#A7A59E", size=[3.8, 0.8, 0.5]),
            mesh("Paint", "Box", [0, 0.62, -0.26], "#D9A22C", size=[3.8, 0.14, 0.02])]}
    t["Templates/Scenery/Harbour/Bollard"] = {
        "name": "Bollard", "children": [
            mesh("Post", "Cylinder", [0, 0.35, 0], "#2E3236", radius=0.2, height=0.7, segments=8),
            mesh("Cap", "Cylinder", [0, 0.72, 0], "#2E3236", radius=0.28, height=0.1,
                 segments=8)]}
    t["Templates/Scenery/Harbour/Pallets"] = {
        "name": "Pallets", "children": [
            mesh("Stack", "Box", [0, 0.35, 0], "#A98452", size=[1.2, 0.7, 1.0]),
            mesh("Wrap", "Box", [0, 0.95, 0], "#D8D8D0", size=[1.1, 0.5, 0.9])]}
    # Cover: steel drums lying side by side, as low and wide as sandbags.
    t["Templates/Scenery/Harbour/Drums"] = {
        "name": "Drums",
        "components": [collider_box([1.6, 0.55, 0.55], [0, 0.275, 0]), surface("metal")],
        "children": [mesh(f"Drum{i}", "Cylinder", [x, 0.27, 0], colour, rot=[90, 0, 0],
                          radius=0.26, height=0.55, segments=10)
                     for i, (x, colour) in enumerate([(-0.54, "#2F5E8C"), (0, "#8C3A2A"),
                                                      (0.54, "#2F5E8C")])]}
    # Cover: a concrete barrier, as big as the suburb's wall.
    t["Templates/Scenery/Harbour/Barrier"] = {
        "name": "Barrier",
        "components": [collider_box([1.8, 0.8, 0.3], [0, 0.4, 0]), surface("stone")],
        "children": [mesh("Body", "Box", [0, 0.38, 0], "#A7A59E", size=[1.8, 0.76, 0.3]),
                     mesh("Stripe", "Box", [0, 0.55, 0], "#D9A22C", size=[1.82, 0.12, 0.32])]}
    return t


def harbour_scenery(course, name, x0, x1, keep_clear):
    """The quay: kerbs and single containers behind the targets, stacks of containers beyond,
    cranes over the water on the left and sheds and stacks on the right."""
    rng = rng_for(name)
    colours = list(CONTAINER_COLOURS)
    nodes = []

    def container(tag, x, z, level, yaw=0):
        nodes.append(prop(tag, "Harbour/Container" + rng.choice(colours), x,
                          course.height(x) + 2.6 * level, z, yaw=yaw))

    for side in (1, -1):
        tag = "L" if side > 0 else "R"
        x, k = x0, 0
        while x < x1:
            roll = rng.random()
            if roll < 0.55:
                nodes.append(prop(f"Kerb{tag}{k}", "Harbour/Kerb", x + 2,
                                  course.height(x + 2), side * 11.5))
            elif roll < 0.8:
                container(f"Box{tag}{k}", x + 3, side * 12.8, 0)
            x, k = x + 4 + (2.5 if roll >= 0.55 and roll < 0.8 else 0), k + 1
        # Rows of stacks, one to three high.
        x, k = x0, 0
        while x < x1:
            z = side * rng.uniform(15.5, 18)
            for level in range(rng.choice([1, 2, 2, 3])):
                container(f"Stack{tag}{k}_{level}", x + 3.2, z, level)
            x, k = x + 6.6 + rng.uniform(0, 3), k + 1
        x, k = x0, 0
        while x < x1:
            x += rng.uniform(18, 30)
            nodes.append(prop(f"Light{tag}{k}", "Harbour/LightPole", x, course.height(x),
                              side * 13.6))
            k += 1
        # Drums, pallets and crates near the road, away from where the targets stand.
        x, k = x0, 0
        while x < x1:
            x += rng.uniform(6, 14)
            if clear(keep_clear, x, side):
                continue
            kind = rng.choice(["Crate", "Harbour/Pallets", "Harbour/Drums", "Harbour/Barrier"])
            nodes.append(prop(f"Junk{tag}{k}", kind, x, course.height(x),
                              side * rng.uniform(4.5, 8), yaw=rng.choice([0, 90, 15, -20])))
            k += 1
    # The water side: cranes on the quay's edge, bollards, and the sea beyond.
    x, k = x0, 0
    while x < x1:
        x += rng.uniform(26, 38)
        nodes.append(prop(f"Crane{k}", "Harbour/Crane", x, course.height(x), 26))
        k += 1
    x, k = x0, 0
    while x < x1:
        nodes.append(prop(f"Bollard{k}", "Harbour/Bollard", x, course.height(x), 31.4))
        x, k = x + 9, k + 1
    length = x1 - x0
    nodes.append(mesh("Sea", "Box", [x0 + length / 2, 0.02, 57], "#2B5468",
                      size=[length + 120, 0.04, 50]))
    nodes.append(mesh("QuayEdge", "Box", [x0 + length / 2, 0.03, 32.1], "#6E6E68",
                      size=[length + 120, 0.06, 0.5]))
    # The land side: sheds behind the stacks.
    x, k = x0, 0
    while x < x1:
        nodes.append(prop(f"Shed{k}", "Harbour/Warehouse", x + 8, course.height(x + 8),
                          -rng.uniform(25, 28), yaw=180))
        x, k = x + 16 + rng.uniform(3, 9), k + 1
    return nodes


# ---- the outpost ----

ADOBE = {"A": ("#C39164", "#A5774E"), "B": ("#B7845A", "#946644"), "C": ("#CDA277", "#A98056")}
WINDOW_LIT = "#FFC46A"


def outpost_templates():
    t = {}
    # Mud-brick houses, their doors facing -z and a window lit for the evening.
    for kind, (walls, trim) in ADOBE.items():
        t["Templates/Scenery/Outpost/Hut" + kind] = {
            "name": "Hut", "children": [
                mesh("Body", "Box", [0, 1.6, 0], walls, size=[5, 3.2, 4.5]),
                mesh("Parapet", "Box", [0, 3.3, 0], trim, size=[5.2, 0.3, 4.7]),
                mesh("Door", "Box", [-1, 0.95, -2.26], "#3A2A20", size=[1, 1.9, 0.04]),
                glow("Window", "Box", [1.2, 1.6, -2.26], WINDOW_LIT, size=[0.8, 0.7, 0.04])] + [
                mesh(f"Beam{i}", "Box", [x, 2.9, -2.45], "#5E4128", size=[0.16, 0.16, 0.5])
                for i, x in enumerate([-1.8, -0.6, 0.6, 1.8])]}
    t["Templates/Scenery/Outpost/WatchTower"] = {
        "name": "WatchTower", "children": [
            mesh(f"Leg{i}", "Box", [x, 3, z], "#6B4A2E", size=[0.25, 6, 0.25])
            for i, (x, z) in enumerate([(-1.2, -1.2), (1.2, -1.2), (-1.2, 1.2), (1.2, 1.2)])] + [
            mesh("Floor", "Box", [0, 6.1, 0], "#6B4A2E", size=[3, 0.25, 3]),
            mesh("Parapet", "Box", [0, 6.7, 0], "#B59C72", size=[3, 1, 3]),
            mesh("Roof", "Box", [0, 8.3, 0], "#5E5238", size=[3.5, 0.2, 3.5]),
            mesh("PostA", "Box", [-1.4, 7.6, -1.4], "#6B4A2E", size=[0.15, 1.4, 0.15]),
            mesh("PostB", "Box", [1.4, 7.6, 1.4], "#6B4A2E", size=[0.15, 1.4, 0.15]),
            glow("Lamp", "Sphere", [0, 7.9, 0], WINDOW_LIT, radius=0.22, segments=6)]}
    t["Templates/Scenery/Outpost/Tent"] = {
        "name": "Tent", "children": [
            mesh("SideA", "Box", [0, 1.0, -0.75], "#6E6A46", rot=[-40, 0, 0],
                 size=[4, 0.08, 2.3]),
            mesh("SideB", "Box", [0, 1.0, 0.75], "#656140", rot=[40, 0, 0],
                 size=[4, 0.08, 2.3])]}
    t["Templates/Scenery/Outpost/Palm"] = {
        "name": "Palm", "children": [
            mesh("Trunk", "Cylinder", [0, 2.4, 0], "#7A5A3A", radius=0.16, height=4.8, segments=6),
            mesh("Heart", "Sphere", [0, 4.9, 0], "#4E6A2E", radius=0.4, segments=6)] + [
            mesh(f"Frond{i}", "Box", [0, 4.8, 0], "#5A7A34", rot=[0, yaw, -25],
                 size=[3.2, 0.06, 0.5]) for i, yaw in enumerate([0, 60, 120])]}
    t["Templates/Scenery/Outpost/Rock"] = {
        "name": "Rock", "children": [
            mesh("Body", "Sphere", [0, 0.3, 0], "#8A6E52", radius=0.9, segments=6,
                 scale=[1.4, 0.7, 1])]}
    t["Templates/Scenery/Outpost/Dune"] = {
        "name": "Dune", "children": [
            mesh("Body", "Sphere", [0, 0, 0], "#C29A64", radius=8, segments=10,
                 scale=[2, 0.35, 1])]}
    # The line behind the targets: earth-filled wire baskets, with a gap between some.
    t["Templates/Scenery/Outpost/Berm"] = {
        "name": "Berm", "children": [
            mesh(f"Cell{i}", "Box", [x, 0.55, 0], "#A8906A", size=[1.15, 1.1, 1.1])
            for i, x in enumerate([-1.2, 0, 1.2])]}
    t["Templates/Scenery/Outpost/Mast"] = {
        "name": "Mast", "children": [
            mesh("Pole", "Cylinder", [0, 7, 0], "#4A4A4A", radius=0.1, height=14, segments=6),
            glow("Light", "Sphere", [0, 14.1, 0], "#FF3A2A", radius=0.2, segments=6)]}
    t["Templates/Scenery/Outpost/Jerrycans"] = {
        "name": "Jerrycans", "children": [
            mesh(f"Can{i}", "Box", [x, 0.3, 0], "#4E5A30", size=[0.3, 0.6, 0.45])
            for i, x in enumerate([-0.35, 0, 0.35])]}
    # Cover: an ammunition crate, as big as the suburb's crate.
    t["Templates/Scenery/Outpost/AmmoCrate"] = {
        "name": "AmmoCrate",
        "components": [collider_box([0.9, 0.9, 0.9], [0, 0.45, 0]), surface("wood")],
        "children": [mesh("Box", "Box", [0, 0.45, 0], "#5C6236", size=[0.9, 0.9, 0.9]),
                     mesh("Band", "Box", [0, 0.45, 0], "#3E4224", size=[0.94, 0.14, 0.94]),
                     mesh("Stencil", "Box", [0, 0.62, 0], "#C9B98A", size=[0.5, 0.08, 0.92])]}
    # Cover: sandbags of a darker cloth, stacked as the suburb's are.
    t["Templates/Scenery/Outpost/Sandbags"] = sandbags("#7E6C48", "#8E7A54")
    # Cover: a mud-brick wall, as big as the suburb's.
    t["Templates/Scenery/Outpost/MudWall"] = {
        "name": "MudWall",
        "components": [collider_box([1.8, 0.8, 0.3], [0, 0.4, 0]), surface("earth")],
        "children": [mesh("Body", "Box", [0, 0.38, 0], "#B08058", size=[1.8, 0.76, 0.3]),
                     mesh("Cap", "Box", [0, 0.78, 0], "#94683F", size=[1.9, 0.08, 0.36])]}
    return t


def outpost_scenery(course, name, x0, x1, keep_clear):
    """The outpost: a line of earth baskets behind the targets, palms, tents and rocks, mud-brick
    houses and watch towers, dunes on the horizon."""
    rng = rng_for(name)
    nodes = []
    for side in (1, -1):
        tag = "L" if side > 0 else "R"
        x, k = x0, 0
        while x < x1:
            if rng.random() < 0.8:
                nodes.append(prop(f"Berm{tag}{k}", "Outpost/Berm", x + 2, course.height(x + 2),
                                  side * 11.5))
            x, k = x + 4.6, k + 1
        x, k = x0, 0
        while x < x1:
            roll = rng.random()
            z = side * rng.uniform(13.5, 17)
            if roll < 0.4:
                s = rng.uniform(0.85, 1.25)
                nodes.append(prop(f"Palm{tag}{k}", "Outpost/Palm", x, course.height(x), z,
                                  yaw=rng.randrange(0, 360, 20), scale=[s, s, s]))
            elif roll < 0.65:
                nodes.append(prop(f"Tent{tag}{k}", "Outpost/Tent", x, course.height(x), z,
                                  yaw=rng.choice([0, 90])))
            else:
                s = rng.uniform(0.6, 1.4)
                nodes.append(prop(f"Rock{tag}{k}", "Outpost/Rock", x, course.height(x), z,
                                  yaw=rng.randrange(0, 360, 30), scale=[s, s, s]))
            x, k = x + rng.uniform(4, 8), k + 1
        x, k = x0, 0
        while x < x1:
            tower = rng.random() < 0.2
            kind = "Outpost/WatchTower" if tower else "Outpost/Hut" + rng.choice(list(ADOBE))
            width = 1 if tower else rng.uniform(0.9, 1.4)
            z = side * rng.uniform(20, 24)
            nodes.append(prop(f"House{tag}{k}", kind, x + 3 * width, course.height(x + 3 * width),
                              z, yaw=0 if side > 0 else 180,
                              scale=None if tower else [width, rng.uniform(0.85, 1.2), 1]))
            x, k = x + 6 * width + rng.uniform(2, 6), k + 1
        x, k = x0, 0
        while x < x1:
            x += rng.uniform(45, 70)
            nodes.append(prop(f"Mast{tag}{k}", "Outpost/Mast", x, course.height(x),
                              side * rng.uniform(27, 30)))
            k += 1
        x, k = x0, 0
        while x < x1:
            nodes.append(prop(f"Dune{tag}{k}", "Outpost/Dune", x, course.height(x),
                              side * rng.uniform(42, 50)))
            x, k = x + rng.uniform(22, 34), k + 1
        x, k = x0, 0
        while x < x1:
            x += rng.uniform(6, 14)
            if clear(keep_clear, x, side):
                continue
            kind = rng.choice(["Outpost/AmmoCrate", "Outpost/Jerrycans", "Outpost/Sandbags",
                               "Outpost/MudWall"])
            nodes.append(prop(f"Junk{tag}{k}", kind, x, course.height(x),
                              side * rng.uniform(4.5, 8), yaw=rng.choice([0, 90, 15, -20])))
            k += 1
    return nodes


def templates():
    return {**harbour_templates(), **outpost_templates()}


WORLDS = {w.name: w for w in [
    World("suburb",
          env={"light": [-0.35, -1, 0.45], "lightColor": "#E8DCC6", "ambient": "#7A8498",
               "fog": [30, 130], "top": "#3F7FD6", "horizon": "#D2E4EE"},
          # Sunlit tops come out 1.27 times their colour (ambient plus sun): a curb lighter than
          # this burns to white, a glaring band along the bottom of every side look.
          ground=("#5E8C44", "earth"), road={"color": "#55524E", "curb": "#9C988F", "dash": "#ECE5D0"},
          ditch="#1F3440",
          enemy={"skin": "#C99A78", "shirt": "#7A2A22", "trousers": "#2E2A24", "hair": "#161616",
                 "hair_style": "beanie", "vest": "#4A5236", "glasses": "#0E0E10"},
          cover={"crate": "Crate", "sandbags": "Sandbags", "wall": "Wall"},
          scenery=suburb_scenery),
    # An overcast morning on the docks: grey light, concrete underfoot, the sea to the left.
    World("harbour",
          env={"light": [0.3, -1, 0.5], "lightColor": "#E2E6EA", "ambient": "#7D8896",
               "fog": [28, 125], "top": "#5E84A8", "horizon": "#CBD5DC"},
          ground=("#78766E", "stone"), road={"color": "#4B4D50", "curb": "#8D8A82", "dash": "#E2B52C"},
          ditch="#23485A",
          # Dock-hand gang: an orange cap and an amber vest over a navy jacket.
          enemy={"skin": "#C99A78", "shirt": "#2E3F56", "trousers": "#2A2E36", "hair": "#C8501E",
                 "hair_style": "beanie", "vest": "#C9921E", "glasses": "#0E0E10"},
          cover={"crate": "Crate", "sandbags": "Harbour/Drums", "wall": "Harbour/Barrier"},
          scenery=harbour_scenery),
    # A desert outpost at dusk: a low warm sun, a violet sky over an orange horizon, sand.
    World("outpost",
          env={"light": [-0.55, -0.6, 0.5], "lightColor": "#FFB27A", "ambient": "#85748C",
               "fog": [26, 120], "top": "#2C3566", "horizon": "#E99A66"},
          ground=("#AE8C5A", "sand"), road={"color": "#8A6E4C", "curb": "#9E8460", "dash": None},
          ditch="#4A3A28",
          # Desert fatigues and a red head wrap.
          enemy={"skin": "#B98A68", "shirt": "#5E5036", "trousers": "#3E372A", "hair": "#8E2A22",
                 "hair_style": "beanie", "vest": "#3C3F2C", "glasses": "#0E0E10"},
          cover={"crate": "Outpost/AmmoCrate", "sandbags": "Outpost/Sandbags",
                 "wall": "Outpost/MudWall"},
          scenery=outpost_scenery),
]}
