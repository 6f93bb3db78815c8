"""The small builders of template nodes that the level tools share: meshes, colliders and props."""
import sys

# What a struck prop is made of, and the impact a missed shot leaves on it; `levels validate`
# refuses any other name.
MATERIALS = {"earth": "Dust", "sand": "Dust", "stone": "Dust", "snow": "Dust", "metal": "Sparks",
             "wood": "Splinters"}


def r3(v):
    return [round(c, 4) for c in v]


def mesh(name, kind, pos, color, rot=None, scale=None, **shape):
    fields = {"kind": kind, "color": color}
    fields.update(shape)
    node = {"name": name, "transform": {"position": pos},
            "components": [{"type": "MeshRenderer", "fields": fields}]}
    if rot:
        node["transform"]["rotation"] = rot
    if scale:
        node["transform"]["scale"] = scale
    return node


def glow(name, kind, pos, color, **shape):
    """A mesh that shows its own colour whatever the light (flashes, fire, markers)."""
    node = mesh(name, kind, pos, color, **shape)
    node["components"][0]["fields"]["unlit"] = True
    return node


def collider_box(size, center):
    return {"type": "BoxCollider", "fields": {"size": size, "center": center}}


def surface(material):
    """The component that names a prop's material; a prop with a collider carries one."""
    if material not in MATERIALS:
        sys.exit(f"unknown material {material} (known: {', '.join(MATERIALS)})")
    return {"type": "SurfaceMaterial", "fields": {"material": material}}


def prop(name, template, x, y, z, yaw=0, scale=None, material=None):
    """A scenery template placed in a level; `material` overrides the one its template gives."""
    node = {"name": name, "template": "Templates/Scenery/" + template,
            "transform": {"position": r3([x, y, z])}}
    if material:
        node["components"] = [surface(material)]
    if yaw:
        node["transform"]["rotation"] = [0, yaw, 0]
    if scale:
        node["transform"]["scale"] = r3(scale)
    return node


def sandbags(light, dark):
    """Low cover: five bags in two rows, in two shades of cloth."""
    return {"name": "Sandbags",
            "components": [collider_box([1.6, 0.55, 0.55], [0, 0.275, 0]), surface("sand")],
            "children": [mesh(f"Bag{i}", "Capsule", [x, y, 0], dark if i % 2 else light,
                              rot=[0, 0, 90], radius=0.15, height=0.55, segments=6)
                         for i, (x, y) in enumerate([(-0.54, 0.15), (0, 0.15), (0.54, 0.15),
                                                     (-0.27, 0.4), (0.27, 0.4)])]}
