"""Building blocks of the screens' scene data: rectangles, images, texts, buttons, panels, and the
mirroring and translation components every screen uses. Nodes are plain dicts in the scene file
format; references are written as "@Name" and resolved to scene paths by finish()."""

REFERENCE = [540, 960]

# The palette.
INK = "#141A2B"          # backgrounds
CARD = "#222B45"         # panels
CARD_LIGHT = "#2F3B5E"   # rows inside panels
RIM = "#46557F"
WHITE = "#FFFFFF"
MUTED = "#AEB8D6"
GOLD = "#FFCB3D"
ORANGE = "#FF9F1C"
GREEN = "#2FBF62"
RED = "#E5484D"
BLUE = "#3B82F6"
PURPLE = "#8B5CF6"
DIM = [0, 0, 0, 0.72]

MARGIN = 24  # safe distance from the screen's edges


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    amax = amin if amax is None else amax
    return {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(left=0, bottom=0, right=0, top=0):
    """Fills the parent, inset by the given margins."""
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(left - right) / 2, (bottom - top) / 2],
            "sizeDelta": [-(left + right), -(bottom + top)]}


def node(name, r=None, comps=(), children=(), active=True):
    n = {"name": name, "rect": r if r is not None else stretch()}
    if not active:
        n["active"] = False
    if comps:
        n["components"] = list(comps)
    if children:
        n["children"] = list(children)
    return n


def comp(kind, enabled=True, **fields):
    c = {"type": kind}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def ref(name, component=None):
    r = {"ref": "@" + name}
    if component:
        r["component"] = component
    return r


def image(color=WHITE, sprite=None, sliced=False, corner=1.0, raycast=False, aspect=False):
    fields = {"color": color, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    if sliced:
        fields["type"] = "Sliced"
        # The sprite's 16-pixel corners drawn at `corner` times that size.
        fields["pixelsPerUnitMultiplier"] = 1.0 / corner
    if aspect:
        fields["preserveAspect"] = True
    return comp("Image", **fields)


def label(text="", size=28, color=WHITE, bold=True, align="MidlineCenter", shadow=True,
          wrap=False):
    comps = [comp("Text", text=text, fontSize=size, color=color,
                  fontStyle="Bold" if bold else "Normal", alignment=align, raycastTarget=False,
                  horizontalOverflow="Wrap" if wrap else "Overflow")]
    if shadow:
        comps.append(comp("Shadow", effectColor=[0, 0, 0, 0.45], effectDistance=[0, -2]))
    return comps


def translated(key):
    return comp("TranslatedText", Key=key)


def mirror(*kinds):
    """Laid out for English; mirrored for Arabic (and back at every language change)."""
    return comp("LeftToRightUi", StartingLanguage="English", ChangeType=list(kinds))


def align_for_language():
    """Texts that hug one side take the reading side of the language."""
    return comp("LanguageSelector", Type="TextAlignmentOnly")


def text_node(name, r, key=None, text="", size=28, color=WHITE, bold=True, align="MidlineCenter",
              shadow=True, extra=(), wrap=False):
    comps = label(text, size, color, bold, align, shadow, wrap)
    if key:
        comps.append(translated(key))
    return node(name, r, comps + list(extra))


def icon(name, sprite, r, color=WHITE, extra=()):
    return node(name, r, [image(color, sprite, aspect=True)] + list(extra))


def darker(color, k=0.72):
    c = color.lstrip("#")
    rgb = [int(c[i:i + 2], 16) for i in (0, 2, 4)]
    return "#" + "".join("%02X" % int(v * k) for v in rgb)


def panel(name, r, color=CARD, corner=1.75, children=(), comps=(), shadow=True, rim=RIM):
    """A rounded card with a soft shadow under it and a thin rim."""
    parts = []
    if shadow:
        parts.append(node("Shadow", stretch(-18, -24, -18, -10),
                          [image([0, 0, 0, 0.55], "UI/Shadow", sliced=True, corner=1.4)]))
    parts.append(node("Card", stretch(), [image(color, "UI/Panel", sliced=True, corner=corner,
                                                raycast=True)]))
    if rim:
        parts.append(node("Rim", stretch(), [image(rim, "UI/PanelRim", sliced=True, corner=corner)]))
    return node(name, r, list(comps), parts + list(children))


def button(name, r, color, key=None, text=None, icon_sprite=None, size=32, text_node_name="Label",
           extra=(), label_extra=(), icon_size=None, depth=7, text_color=WHITE, corner=1.5,
           icon_color=WHITE):
    """A raised, rounded button: a darker base under a lighter face, an optional icon at its
    reading start and a bold label. The face tints when pressed."""
    h = r["sizeDelta"][1] if r["anchorMin"][1] == r["anchorMax"][1] else 90
    children = [
        node("Base", stretch(), [image(darker(color), "UI/RoundedRect", sliced=True,
                                       corner=corner, raycast=True)]),
        node("Face", stretch(0, depth, 0, 0), [image(color, "UI/Panel", sliced=True,
                                                     corner=corner)]),
    ]
    inner_left = 20
    if icon_sprite:
        s = icon_size or int((h - depth) * 0.56)
        children.append(icon("Icon", icon_sprite,
                             rect((0, 0.5), pos=(22 + s / 2, depth / 2), size=(s, s)),
                             color=icon_color, extra=[mirror("AnchorAndPosition")]))
        inner_left = 22 + s + 8
    if key is not None or text is not None:
        pad_right = 20 if icon_sprite else inner_left
        lbl = text_node(text_node_name, stretch(inner_left, depth, pad_right, 0), key, text or "", size,
                        text_color, extra=list(label_extra) + ([mirror("MinMaxOffset")]
                                                                if icon_sprite else []))
        children.append(lbl)
    comps = [comp("Button", targetGraphic=ref(name + "/Face", "Image"),
                  colors={"normalColor": WHITE, "highlightedColor": "#F2F2F2",
                          "pressedColor": "#BFBFBF", "selectedColor": WHITE,
                          "disabledColor": [0.6, 0.6, 0.6, 0.6]})]
    return node(name, r, comps + list(extra), children)


def round_button(name, r, color, sprite, extra=(), icon_scale=0.5, flip=False):
    """A circular icon button (back, settings, arrows)."""
    d = r["sizeDelta"][0]
    icon_extra = [mirror("ScaleX")] if flip else []
    children = [
        node("Base", stretch(), [image(darker(color), "UI/Circle", raycast=True)]),
        node("Face", stretch(0, 5, 0, 0), [image(color, "UI/Circle")]),
        icon("Icon", sprite, rect((0.5, 0.5), pos=(0, 2.5), size=(d * icon_scale, d * icon_scale)),
             extra=icon_extra),
    ]
    comps = [comp("Button", targetGraphic=ref(name + "/Face", "Image"),
                  colors={"normalColor": WHITE, "highlightedColor": "#F2F2F2",
                          "pressedColor": "#BFBFBF", "selectedColor": WHITE})]
    return node(name, r, comps + list(extra), children)


def canvas(name, sorting=0, children=(), comps=()):
    return node(name, {}, [comp("Canvas", sortingOrder=sorting),
                           comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize",
                                referenceResolution=REFERENCE, screenMatchMode="Expand"),
                           comp("GraphicRaycaster")] + list(comps), children)


def cash_pill(name, r, extra=()):
    """The player's cash with its coin, at a top corner."""
    return node(name, r, [mirror("AnchorAndPosition")] + list(extra), [
        node("Back", stretch(), [image([0, 0, 0, 0.45], "UI/RoundedRect", sliced=True, corner=2)]),
        icon("Coin", "UI/Coin", rect((0, 0.5), pos=(30, 0), size=(44, 44)),
             extra=[mirror("AnchorAndPosition")]),
        text_node("Amount", stretch(60, 0, 16, 0), text="0", size=30, color=GOLD,
                  extra=[comp("CashText"), mirror("MinMaxOffset")]),
    ])


def top_bar(title_key, back_name=None, cash=True):
    """A screen's title with a back button at the reading start; the cash sits under the bar at
    the reading end, so that long titles have the width of the screen."""
    kids = [text_node("Title", rect((0.5, 1), pos=(0, -MARGIN - 36), size=(330, 72)), title_key,
                      size=36, color=WHITE)]
    if back_name:
        kids.append(round_button(back_name, rect((0, 1), pos=(MARGIN + 36, -MARGIN - 36),
                                                 size=(72, 72)), BLUE, "UI/ArrowLeft",
                                 extra=[comp("BackButton", ForceSingleClick=True),
                                        mirror("AnchorAndPosition")], flip=True))
    if cash:
        kids.append(cash_pill("Cash", rect((1, 1), pos=(-MARGIN - 95, -MARGIN - 120),
                                           size=(190, 64))))
    return kids


def finish(root):
    """Replaces "@Name" and "@Name/Child" references under `root` by scene paths."""
    paths = {}

    def walk(n, prefix):
        path = prefix + n["name"]
        paths.setdefault(n["name"], []).append(path)
        for c in n.get("children", []):
            walk(c, path + "/")
    walk(root, "")

    def resolve(value):
        head, _, tail = value[1:].partition("/")
        found = paths.get(head, [])
        if len(found) != 1:
            raise SystemExit("reference @%s: %d objects carry that name" % (value[1:], len(found)))
        return found[0] + ("/" + tail if tail else "")

    def fix(v):
        if isinstance(v, dict):
            if isinstance(v.get("ref"), str) and v["ref"].startswith("@"):
                v["ref"] = resolve(v["ref"])
            for x in v.values():
                fix(x)
        elif isinstance(v, list):
            for x in v:
                fix(x)
    fix(root)
    return root
