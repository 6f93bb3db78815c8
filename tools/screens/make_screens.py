#!/usr/bin/env python3
"""Writes the scenes around the levels — the splash (assets/scenes/Splash.json) and the main menu
(assets/scenes/MainMenu.json) — and gives the level generator the game scene's level end screen,
reward popup and toast (game_overlays). The written files are committed; run this again after
editing it:

    python3 tools/screens/make_screens.py            (from the repository root)

and then tools/levels/make_levels.py for the game scene.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import characters  # noqa: E402
from ui import (BLUE, CARD, CARD_LIGHT, DIM, GOLD, GREEN, INK, MARGIN, MUTED, ORANGE,  # noqa: E402
                PURPLE, RED, REFERENCE, RIM, WHITE, align_for_language, button, canvas,
                cash_pill, comp, finish, icon, image, mirror, node, panel, rect, ref,
                round_button, stretch, text_node, top_bar)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Ease curves of the pop-ups: an overshooting pop in, a quick shrink out ([time, value, in, out]).
POP_IN = [[0, 0, 0, 2.6], [0.7, 1.08, 0, 0], [1, 1, 0, 0]]
POP_OUT = [[0, 0, 0, -0.6], [1, 1, 2.4, 0]]


# ---- shared pieces ------------------------------------------------------------------------------

def menu_music():
    """The splash's and the menu's loop: the first scene's plays on through the others."""
    return {"name": "[Music]", "components": [{"type": "MenuMusic", "fields": {
        "Music": "Audio/MenuMusic", "Volume": MENU_MUSIC_VOLUME, "FadeIn": 1.5,
        "HandOver": 1.2}}]}


# The loop's volume, set with `tarnfell autoplay --loudness`'s measure of a level's mix in mind.
MENU_MUSIC_VOLUME = 1


def toast():
    """The toast: a dark pill in the middle of the screen; it outlives the scene that has it."""
    return finish(canvas("Toast", 9500, comps=[comp(
        "NotifyUI", Holder=ref("Holder", "Image"), Label=ref("Message", "Text"))], children=[
        # Hidden until the first toast: both start at alpha 0.
        node("Holder", rect((0.5, 0.5), pos=(0, -120), size=(400, 80)),
             [image([0.07, 0.09, 0.16, 0], "UI/RoundedRect", sliced=True, corner=2.5)],
             [text_node("Message", stretch(24, 6, 24, 6), size=26, bold=True, wrap=True,
                        color=[1, 1, 1, 0], shadow=False)]),
    ]))


def fade_group(target, duration=0.25):
    return comp("UIFadeAnim", TargetGroup=ref(target, "CanvasGroup"), UseCustomInCurve=False,
                UseCustomOutCurve=False, InCurve="OutQuad", OutCurve="InQuad",
                InDuration=duration, OutDuration=duration, InEndValue=1, OutEndValue=0)


def scale_anim(target, duration=0.35):
    return comp("UIScaleAnim", Target=ref(target), CustomInCurve=POP_IN, CustomOutCurve=POP_OUT,
                InDuration=duration, OutDuration=0.25, InEndValue=[1, 1, 1],
                OutEndValue=[0, 0, 0])


def reward_popup():
    """'+500' with a coin: animates in, holds, animates out."""
    card = panel("RewardCard", rect((0.5, 0.5), pos=(0, 40), size=(400, 330)), children=[
        icon("RewardCoin", "UI/Coin", rect((0.5, 1), pos=(0, -96), size=(120, 120))),
        text_node("RewardTitle", rect((0.5, 1), pos=(0, -196), size=(360, 50)), "reward",
                  size=32, color=MUTED),
        text_node("RewardAmount", rect((0.5, 0), pos=(0, 74), size=(360, 80)), text="+500",
                  size=64, color=GOLD),
    ])
    return finish(canvas("RewardPopup", 400, comps=[comp(
        "RewardPopup", Root=ref("RewardRoot"), AnimGroup=ref("RewardRoot", "UIAnimGroup"),
        RewardTxt=ref("RewardAmount", "Text"))], children=[
        node("RewardRoot", stretch(), [
            comp("CanvasGroup"), image(DIM, raycast=True), fade_group("RewardRoot"),
            comp("UIAnimGroup", UIAnimations=[ref("RewardRoot", "UIFadeAnim"),
                                              ref("RewardCardAnim", "UIScaleAnim")])], [
            node("RewardCardAnim", rect(size=(0, 0)), [scale_anim("RewardCard")], [card])]),
    ]))


def store():
    """The cash store: free cash for a video, and a cash pack."""
    def offer(name, y, sprite, amount, bttn):
        return node(name, rect((0.5, 1), pos=(0, y), size=(400, 120)), [], [
            node("Back", stretch(), [image(CARD_LIGHT, "UI/Panel", sliced=True, corner=1.5)]),
            icon("Picture", sprite, rect((0, 0.5), pos=(52, 0), size=(70, 70)),
                 extra=[mirror("AnchorAndPosition")]),
            text_node("Amount", rect((0, 0.5), pos=(158, 0), size=(120, 60)), text=amount,
                      size=32, color=GOLD, extra=[mirror("AnchorAndPosition")]),
            bttn,
        ])
    free = button("FreeCashBttn", rect((1, 0.5), pos=(-88, 0), size=(152, 76)), PURPLE, "free",
                  icon_sprite="UI/Video", size=22, icon_size=34,
                  extra=[mirror("AnchorAndPosition")])
    card = panel("StoreCard", rect((0.5, 0.5), pos=(0, 20), size=(460, 440)), children=[
        text_node("StoreTitle", rect((0.5, 1), pos=(0, -52), size=(300, 60)), "store", size=42),
        round_button("CloseStoreBttn", rect((1, 1), pos=(-38, -38), size=(60, 60)), RED,
                     "UI/Close", extra=[comp("BackButton", ForceSingleClick=True),
                                        mirror("AnchorAndPosition")]),
        text_node("NotEnough", rect((0.5, 1), pos=(0, -104), size=(420, 40)), "not-enough-cash",
                  size=24, color="#FF7A7A"),
        offer("FreeOffer", -196, "UI/Gift", "+500", free),
        offer("PackOffer", -332, "UI/Coin", "+1000",
              button("CashPackBttn", rect((1, 0.5), pos=(-88, 0), size=(152, 76)), GREEN,
                     text="", size=24, text_node_name="PackPrice",
                     extra=[comp("PurchaseButton", productId="tarnfellcash1000",
                                 priceText=ref("PackPrice", "Text")),
                            mirror("AnchorAndPosition")])),
    ])
    return finish(canvas("Store", 300, comps=[comp(
        "StoreUI", AnimGroup=ref("StoreRoot", "UIAnimGroup"), Root=ref("StoreRoot"),
        FreeCashBttn=ref("FreeCashBttn", "Button"),
        CashPackBttn=ref("CashPackBttn", "PurchaseButton"), NotEnoughLabel=ref("NotEnough"))],
        children=[
        node("StoreRoot", stretch(), [
            comp("CanvasGroup"), image(DIM, raycast=True), fade_group("StoreRoot"),
            comp("UIAnimGroup", UIAnimations=[ref("StoreRoot", "UIFadeAnim"),
                                              ref("StoreCardAnim", "UIScaleAnim")])], [
            node("StoreCardAnim", rect(size=(0, 0)), [scale_anim("StoreCard")], [card])]),
    ]))


# ---- splash -------------------------------------------------------------------------------------

def backdrop(name):
    return node(name, stretch(), [image("#2C3A66", "UI/Gradient", raycast=True)])


def logo(name, y):
    return node(name, rect((0.5, 0.5), pos=(0, y), size=(460, 200)), [], [
        icon("Mark", "UI/Crosshair", rect((0.5, 1), pos=(0, -40), size=(84, 84)), color=ORANGE),
        text_node("Word", rect((0.5, 0), pos=(0, 60), size=(460, 90)), text="TARNFELL", size=72,
                  color=GOLD, extra=[comp("Outline", effectColor="#6B3A00",
                                          effectDistance=[2, -2])]),
    ])


def language_choice(name, y, flag, key):
    """A language named in itself, so a player finds their own whatever the screen speaks."""
    return node(name, rect((0.5, 0.5), pos=(0, y), size=(400, 96)), [
        comp("Toggle", targetGraphic=ref(name + "/Back", "Image"),
             graphic=ref(name + "/Chosen", "Image"), group=ref("Choices", "ToggleGroup"),
             isOn=False),
        comp("ExtendedToggle", OnObjects=[ref(name + "/Radio/Dot")])], [
        node("Back", stretch(), [image(CARD_LIGHT, "UI/Panel", sliced=True, corner=1.5,
                                       raycast=True)]),
        node("Chosen", stretch(-4, -4, -4, -4), [image(GOLD, "UI/PanelRim", sliced=True,
                                                       corner=1.5)]),
        icon("Flag", flag, rect((0, 0.5), pos=(56, 0), size=(64, 46)),
             extra=[mirror("AnchorAndPosition")]),
        text_node("Name", stretch(108, 0, 70, 0), key, size=32, align="MidlineLeft",
                  extra=[align_for_language(), mirror("MinMaxOffset")]),
        node("Radio", rect((1, 0.5), pos=(-44, 0), size=(36, 36)), [
            image(WHITE, "UI/Ring"), mirror("AnchorAndPosition")], [
            node("Dot", stretch(8, 8, 8, 8), [image(GOLD, "UI/Circle")])]),
    ])


def splash_scene():
    language = panel("LanguagePanel", rect((0.5, 0.5), pos=(0, -110), size=(460, 500)), comps=[
        comp("CanvasGroup")], children=[
        icon("GlobeIcon", "UI/Globe", rect((0.5, 1), pos=(0, -50), size=(60, 60)), color=MUTED),
        text_node("Prompt", rect((0.5, 1), pos=(0, -112), size=(420, 50)), "choose-language",
                  size=32),
        node("Choices", rect((0.5, 1), pos=(0, -262), size=(400, 220)), [
            comp("ToggleGroup", allowSwitchOff=False),
            comp("LanguageSettingsController", ArabicToggle=ref("ArabicChoice", "Toggle"),
                 EnglishToggle=ref("EnglishChoice", "Toggle"))], [
            language_choice("ArabicChoice", 56, "Flags-Shiny-64/SA", "arabic-own-name"),
            language_choice("EnglishChoice", -56, "Flags-Shiny-64/GB", "english-own-name")]),
        button("ConfirmLanguageBttn", rect((0.5, 0), pos=(0, 64), size=(300, 86)), GREEN, "ok",
               icon_sprite="UI/Checkmark", size=34),
    ])
    ui = finish(canvas("Splash", 0, comps=[comp(
        "SplashScreen", LanguageSelectionPanel=ref("LanguagePanel", "CanvasGroup"),
        SelectLanguageButton=ref("ConfirmLanguageBttn", "Button"))], children=[
        backdrop("Backdrop"),
        logo("Logo", 300),
        language,
    ]))
    loading = finish(canvas("Loading", 9000, comps=[comp(
        "LoadingScreen", LoadingPanel=ref("LoadingPanel", "CanvasGroup"))], children=[
        node("LoadingPanel", stretch(), [comp("CanvasGroup")], [
            backdrop("LoadingBackdrop"),
            logo("LoadingLogo", 230),
            icon("Spinner", "UI/Spinner", rect((0.5, 0), pos=(0, 230), size=(96, 96)),
                 color=GOLD, extra=[comp("UISpinner", DegreesPerSecond=-300)]),
            text_node("LoadingText", rect((0.5, 0), pos=(0, 150), size=(400, 50)), "loading",
                      size=28, color=MUTED),
        ]),
    ]))
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera",
         "components": [{"type": "Camera", "fields": {"backgroundColor": INK}}]},
        ui, loading, toast(), menu_music(),
        # The outside services start with the app and stay for the whole run: the analytics
        # start-up (push follows it) keeps its object across scene loads, the social service's
        # activations with it.
        {"name": "[Services]", "components": [{"type": "FirebaseManager"},
                                              {"type": "FacebookAppInit"},
                                              {"type": "iOS14Consent"}]}]}


# ---- main menu ----------------------------------------------------------------------------------

def box(name, pos, size, color, rot=None):
    n = {"name": name, "transform": {"position": pos},
         "components": [{"type": "MeshRenderer", "fields": {"kind": "Box", "size": size,
                                                            "color": color}}]}
    if rot:
        n["transform"]["rotation"] = rot
    return n


def solid(name, kind, pos, color, **shape):
    fields = {"kind": kind, "color": color}
    fields.update(shape)
    return {"name": name, "transform": {"position": pos},
            "components": [{"type": "MeshRenderer", "fields": fields}]}


def gun_stand():
    """A plinth with a lit top and the pistol hovering over it, its side to the guns viewpoint;
    the barrel points to the right of the screen, a little up."""
    x, _, z = GUN_STAND
    steel, frame, grip = "#9AA3B5", "#2A2D35", "#6B4A2A"
    # Larger than life, so that it reads from the viewpoint nearly two metres away.
    pistol = {"name": "DisplayPistol", "transform": {
        "position": [0, 1.45, 0], "rotation": [0, 0, 6], "scale": [1.6, 1.6, 1.6]}, "children": [
        box("Slide", [0.02, 0.055, 0], [0.3, 0.065, 0.05], steel),
        box("SlideGrooves", [-0.07, 0.055, 0], [0.07, 0.045, 0.054], "#6E7688"),
        box("FrontSight", [0.155, 0.095, 0], [0.02, 0.018, 0.014], frame),
        box("RearSight", [-0.115, 0.095, 0], [0.025, 0.018, 0.03], frame),
        box("Frame", [0.01, 0.006, 0], [0.26, 0.04, 0.046], frame),
        box("Muzzle", [0.172, 0.055, 0], [0.006, 0.03, 0.03], "#15161A"),
        box("Grip", [-0.085, -0.062, 0], [0.075, 0.135, 0.048], grip, rot=[0, 0, -14]),
        box("GripBase", [-0.1, -0.128, 0], [0.082, 0.018, 0.05], frame, rot=[0, 0, -14]),
        box("GuardBottom", [0.0, -0.047, 0], [0.075, 0.012, 0.03], frame),
        box("GuardFront", [0.034, -0.028, 0], [0.012, 0.04, 0.03], frame),
        box("Trigger", [0.002, -0.025, 0], [0.01, 0.032, 0.01], "#15161A"),
    ]}
    return {"name": "GunStand", "transform": {"position": [x, 0, z], "rotation": [0, GUN_YAW, 0]},
            "children": [
        box("Plinth", [0, 0.575, 0], [0.42, 1.15, 0.42], "#2A3350"),
        solid("PlinthRim", "Cylinder", [0, 1.17, 0], "#FFB52E", radius=0.26, height=0.04,
              segments=24),
        solid("PlinthTop", "Cylinder", [0, 1.18, 0], "#3A4670", radius=0.21, height=0.04,
              segments=24),
        pistol]}


def marker(name, pos, rot):
    return {"name": name, "transform": {"position": pos, "rotation": rot}}


# A dusk over the city: deep blue above, a warm violet at the horizon.
DUSK_TOP, DUSK_HORIZON = "#121936", "#6E4A78"

# The lit pad the character stands on.
PAD_RADIUS, PAD_TOP = 0.9, 0.08

# The viewpoints, framed at 540x960 (the camera keeps that width on taller screens): the main
# one shows the pad between the side buttons and above play; the characters one the character
# large, its pad whole between the arrows and above the shelf.
MAIN_VIEW = ([0, 1.7, -5.4], [9, 0, 0])
CHARACTERS_VIEW = ([0, 1.1, -4.8], [3, 0, 0])

# The gun on show: a stand off to the side of the roof, and the viewpoint that looks at the
# gun's side from close by, the gun in the upper half of the screen, above the guns card.
GUN_STAND, GUN_YAW = [3.4, 0, 1.2], 28
GUNS_VIEW = ([2.508, 1.365, -0.478], [6.5, GUN_YAW, 0])


def menu_set():
    """A rooftop at dusk: the character on a lit pad, crates, a rail and a gun rack."""
    crate = "#8A5A32"
    objs = [
        box("Roof", [0, -0.25, 3], [18, 0.5, 18], "#323B57"),
        solid("Pad", "Cylinder", [0, PAD_TOP / 2 - 0.01, 0], "#FFB52E", radius=PAD_RADIUS,
              height=PAD_TOP - 0.02, segments=32),
        solid("PadInner", "Cylinder", [0, PAD_TOP / 2, 0], "#2A3350", radius=PAD_RADIUS - 0.15,
              height=PAD_TOP, segments=32),
        box("Parapet", [0, 0.4, 7], [18, 0.8, 0.4], "#3D4768"),
    ]
    # The city beyond the roof: towers with a few lit windows, fading into the dusk.
    towers = [(-16, 6, 30), (-11, 9, 34), (-6.5, 5, 27), (-2.5, 10, 36), (2, 6.5, 29),
              (6.5, 9, 33), (11, 5.5, 28), (15.5, 8, 32)]
    for i, (x, h, z) in enumerate(towers):
        objs.append(box("Tower%d" % i, [x, h / 2 - 0.5, z], [3, h, 3], "#222845"))
        for j in range(3):
            wy = 1.5 + j * (h - 2.5) / 3
            wx = x + (-0.6 if (i + j) % 2 else 0.5)
            light = box("Light%d_%d" % (i, j), [wx, wy, z - 1.52], [0.5, 0.6, 0.05],
                        "#FFD77A" if (i + j) % 3 else "#8FC1FF")
            light["components"][0]["fields"]["unlit"] = True  # lit windows glow at dusk
            objs.append(light)
    # The character stands on the pad's top.
    objs.append(gun_stand())
    # The character stands at ease on the pad, and cheers when it is new.
    preview = {"name": "Preview",
               "transform": {"position": [0, PAD_TOP, 0], "rotation": [0, 162, 0]},
               "components": [{"type": "Animator"},
                              {"type": "CharacterSelector", "fields": {"AtEase": True,
                                                                       "Characters": [
                   {"ref": "Preview/Character%d" % i} for i in range(len(characters.LOOKS))]}}],
               "children": characters.models()}
    return objs, preview


def side_button(name, x_from_edge, y, sprite, key, color, edge, badge=None):
    """A round button with its caption under it, in a column at a side of the screen; a badge
    (a video for a rewarded offer) sits on its upper corner."""
    ax = 1 if edge == "end" else 0
    x = -x_from_edge if edge == "end" else x_from_edge
    kids = [round_button(name, rect((0.5, 1), pos=(0, -48), size=(96, 96)), color, sprite),
            text_node(name + "Label", rect((0.5, 0), pos=(0, 14), size=(130, 30)), key, size=19)]
    if badge:
        kids.append(node(name + "Badge", rect((0.5, 1), pos=(34, -14), size=(40, 40)), [
            mirror("AnchorAndPosition")], [
            node("Disc", stretch(), [image(RED, "UI/Circle")]),
            icon("Mark", badge, stretch(8, 8, 8, 8))]))
    return node(name + "Slot", rect((ax, 0.5), pos=(x, y), size=(130, 134)),
                [mirror("AnchorAndPosition")], kids)


def remove_ads_button(x_from_edge, y):
    """The remove-ads purchase, under the free-cash offer. The whole slot is the button (the
    purchasing service's button and the game's remove-ads button on it), so all of it goes once
    remove-ads is owned."""
    circle = round_button("RemoveAdsCircle", rect((0.5, 1), pos=(0, -48), size=(96, 96)), RED,
                          "UI/Video")
    circle["components"] = []  # the slot takes the taps
    badge = node("RemoveAdsBadge", rect((0.5, 1), pos=(34, -14), size=(40, 40)),
                 [mirror("AnchorAndPosition")], [
        node("Disc", stretch(), [image(INK, "UI/Circle")]),
        icon("Mark", "UI/Close", stretch(10, 10, 10, 10))])
    label = text_node("RemoveAdsLabel", rect((0.5, 0), pos=(0, 14), size=(130, 30)), "no-ads",
                      size=19)
    return node("RemoveAdsBttn", rect((0, 0.5), pos=(x_from_edge, y), size=(130, 134)), [
        mirror("AnchorAndPosition"),
        comp("Button", targetGraphic=ref("RemoveAdsCircle/Face", "Image"),
             colors={"normalColor": WHITE, "highlightedColor": "#F2F2F2",
                     "pressedColor": "#BFBFBF", "selectedColor": WHITE,
                     "disabledColor": [0.6, 0.6, 0.6, 0.6]}),
        comp("PurchaseButton", productId="removeads"),
        comp("RemoveAdsBttn", DestroyIfPurchased=True)], [circle, badge, label])


def main_screen():
    """The cash with the store beside it and settings across the top, the title, two buttons in
    a column at each side of the character (clear of its pad, which lies lower), and play."""
    col = MARGIN + 65
    return node("MainScreen", stretch(), [comp("SafeArea")], [
        cash_pill("MainCash", rect((0, 1), pos=(MARGIN + 95, -MARGIN - 36), size=(190, 64))),
        round_button("StoreBttn", rect((0, 1), pos=(MARGIN + 190 + 12 + 34, -MARGIN - 36),
                                       size=(68, 68)), GREEN, "UI/Cart",
                     extra=[mirror("AnchorAndPosition")]),
        round_button("SettingsBttn", rect((1, 1), pos=(-MARGIN - 36, -MARGIN - 36),
                                          size=(72, 72)), CARD_LIGHT, "UI/Gear",
                     extra=[mirror("AnchorAndPosition")]),
        node("Title", rect((0.5, 1), pos=(0, -150), size=(460, 90)), [], [
            text_node("Word", stretch(), text="TARNFELL", size=60, color=GOLD,
                      extra=[comp("Outline", effectColor="#6B3A00", effectDistance=[2, -2])])]),
        side_button("CharactersBttn", col, 130, "UI/Person", "characters", BLUE, "end"),
        side_button("GunsBttn", col, -10, "UI/Gun", "guns", BLUE, "end"),
        side_button("RewardedBttn", col, 130, "UI/Gift", "free-cash", PURPLE, "start",
                    badge="UI/Video"),
        remove_ads_button(col, -10),
        # High enough that the banner below leaves it a clear gap on a tablet's wider screen.
        button("PlayBttn", rect((0.5, 0), pos=(0, 178), size=(360, 116)), ORANGE, "play",
               icon_sprite="UI/Play", size=52, depth=9),
    ])


def characters_screen():
    owned = node("Owned", rect((0.5, 0), pos=(0, 155), size=(320, 86)), [], [
        node("Back", stretch(), [image([0.18, 0.75, 0.38, 0.25], "UI/RoundedRect", sliced=True,
                                       corner=2)]),
        icon("Tick", "UI/Checkmark", rect((0, 0.5), pos=(48, 0), size=(44, 44)), color=GREEN,
             extra=[mirror("AnchorAndPosition")]),
        text_node("OwnedLabel", stretch(84, 0, 30, 0), "selected", size=32, color=GREEN,
                  extra=[mirror("MinMaxOffset")]),
    ])
    buy_group = node("BuyButtonGroup", rect((0.5, 0), pos=(0, 155), size=(480, 100)), [], [
        button("BuyBttn", rect((0, 0.5), pos=(116, 0), size=(224, 96)), GREEN, text="0",
               icon_sprite="UI/Coin", size=32, text_node_name="PriceTxt",
               extra=[mirror("AnchorAndPosition")]),
        button("BuyWithAdsBttn", rect((1, 0.5), pos=(-116, 0), size=(224, 96)), PURPLE,
               text="0", icon_sprite="UI/Video", size=32, text_node_name="AdsPriceTxt",
               extra=[mirror("AnchorAndPosition")]),
    ])
    premium = button("IapBuyBttn", rect((0.5, 0), pos=(0, 138), size=(300, 90)), GOLD, text="",
                     icon_sprite="UI/Star", size=30, text_color="#3A2500",
                     icon_color="#8A5A00", text_node_name="PremiumPrice",
                     extra=[comp("PurchaseButton", productId="tarnfellpremiumskin01",
                                 priceText=ref("PremiumPrice", "Text"))],
                     label_extra=[])
    # The tag sits on the button's top edge, inside the shelf.
    premium["children"].append(node("PremiumTag", rect((0.5, 1), pos=(0, 14), size=(190, 34)),
                                    [], [
        node("TagBack", stretch(), [image([0, 0, 0, 0.55], "UI/RoundedRect", sliced=True,
                                          corner=1.2)]),
        text_node("TagText", stretch(), "premium", size=19, color=GOLD)]))
    prices = [{"Price": p, "AdsPrice": a} for p, a in characters.PRICES]
    return node("CharactersScreen", stretch(), [comp("SafeArea"), comp(
        "CharactersScreen", Selector={"ref": "Preview", "component": "CharacterSelector"},
        NextBttn=ref("NextBttn", "Button"), PreviousBttn=ref("PreviousBttn", "Button"),
        SkinPrices=prices, BuyButtonGroup=ref("BuyButtonGroup"), Owned=ref("Owned"),
        BuyBttn=ref("BuyBttn", "Button"), PriceTxt=ref("PriceTxt", "Text"),
        BuyWithAdsBttn=ref("BuyWithAdsBttn", "Button"), AdsPriceTxt=ref("AdsPriceTxt", "Text"),
        IapBuyBttn=ref("IapBuyBttn", "PurchaseButton"),
        StoreBttn=ref("CharStoreBttn", "Button"), CelebrationSound="Audio/Celebrate")],
        top_bar("characters", "BackFromCharactersBttn", cash=False) + [
        cash_pill("CharCash", rect((1, 1), pos=(-MARGIN - 95 - 76, -MARGIN - 120),
                                   size=(190, 64))),
        round_button("CharStoreBttn", rect((1, 1), pos=(-MARGIN - 32, -MARGIN - 120),
                                           size=(64, 64)), GREEN, "UI/Cart",
                     extra=[mirror("AnchorAndPosition")]),
        round_button("PreviousBttn", rect((0, 0.5), pos=(MARGIN + 40, 40), size=(80, 80)), BLUE,
                     "UI/ArrowLeft", extra=[mirror("AnchorAndPosition")], flip=True),
        round_button("NextBttn", rect((1, 0.5), pos=(-MARGIN - 40, 40), size=(80, 80)), BLUE,
                     "UI/ArrowRight", extra=[mirror("AnchorAndPosition")], flip=True),
        node("Shelf", rect((0, 0), (1, 0), pos=(0, 155), size=(-2 * MARGIN, 140)), [], [
            node("ShelfBack", stretch(), [image([0.08, 0.1, 0.18, 0.75], "UI/RoundedRect",
                                                sliced=True, corner=2)])]),
        buy_group, premium, owned,
    ])


def stat_tile(name, x, sprite, key, value="", value_key=None):
    """One of the gun's figures: an icon over the value, the figure's name under it."""
    return node(name, rect((0.5, 0), pos=(x, 78), size=(140, 116)), [mirror("AnchorAndPosition")], [
        node("Back", stretch(), [image(CARD_LIGHT, "UI/Panel", sliced=True, corner=1.5)]),
        icon("StatIcon", sprite, rect((0.5, 1), pos=(0, -26), size=(34, 34)), color=GOLD),
        text_node("StatValue", rect((0.5, 0.5), pos=(0, -6), size=(130, 36)), value_key,
                  text=value, size=28),
        text_node("StatName", rect((0.5, 0), pos=(0, 20), size=(134, 28)), key, size=17,
                  color=MUTED),
    ])


def guns_screen():
    """The one gun on show: its name, that it is equipped, and its figures (every shot kills
    what it hits, it goes where the cursor points, up to 100 m away)."""
    equipped = node("Equipped", rect((1, 1), pos=(-108, -50), size=(184, 52)),
                    [mirror("AnchorAndPosition")], [
        node("Back", stretch(), [image([0.18, 0.75, 0.38, 0.25], "UI/RoundedRect", sliced=True,
                                       corner=1.6)]),
        icon("Tick", "UI/Checkmark", rect((0, 0.5), pos=(28, 0), size=(28, 28)), color=GREEN,
             extra=[mirror("AnchorAndPosition")]),
        text_node("EquippedLabel", stretch(46, 0, 12, 0), "equipped", size=21, color=GREEN,
                  extra=[mirror("MinMaxOffset")])])
    card = panel("GunCard", rect((0, 0), (1, 0), pos=(0, 85 + 135), size=(-2 * MARGIN, 270)),
                 children=[
        icon("GunBadge", "UI/Gun", rect((0, 1), pos=(52, -50), size=(46, 46)), color=GOLD,
             extra=[mirror("AnchorAndPosition", "ScaleX")]),
        text_node("GunName", rect((0, 1), (1, 1), pos=(-61, -50), size=(-298, 56)), "pistol",
                  size=38, align="MidlineLeft",
                  extra=[align_for_language(), mirror("MinMaxOffset")]),
        equipped,
        node("Divider", rect((0, 1), (1, 1), pos=(0, -96), size=(-40, 2)),
             [image([1, 1, 1, 0.12])]),
        stat_tile("DamageStat", -152, "UI/Skull", "damage", value="1"),
        stat_tile("AccuracyStat", 0, "UI/Crosshair", "accuracy", value="100%"),
        stat_tile("RangeStat", 152, "UI/Bullet", "range", value_key="gun-range"),
    ])
    return node("GunsScreen", stretch(), [comp("SafeArea")], top_bar("guns", "BackFromGunsBttn") + [card])


def setting_row(name, y, sprite, key, toggle):
    return node(name, rect((0.5, 1), pos=(0, y), size=(410, 84)), [], [
        node("Back", stretch(), [image(CARD_LIGHT, "UI/Panel", sliced=True, corner=1.5)]),
        icon("RowIcon", sprite, rect((0, 0.5), pos=(44, 0), size=(44, 44)), color=MUTED,
             extra=[mirror("AnchorAndPosition")]),
        text_node("RowLabel", stretch(84, 0, 170, 0), key, size=28, align="MidlineLeft",
                  extra=[align_for_language(), mirror("MinMaxOffset")]),
        node(toggle, rect((1, 0.5), pos=(-84, 0), size=(140, 56)), [
            comp("Button", targetGraphic=ref(toggle + "/Pill", "Image")),
            mirror("AnchorAndPosition")], [
            node("Pill", stretch(), [image(WHITE, "UI/RoundedRect", sliced=True, corner=1.75,
                                           raycast=True)]),
            node("Knob", rect((0, 0.5), pos=(28, 0), size=(42, 42)), [image(WHITE, "UI/Circle")],
                 [icon("Mark", "UI/Checkmark", stretch(9, 9, 9, 9), color="#1F2A44")]),
            text_node("State", stretch(52, 0, 8, 0), text="", size=22)]),
    ])


def toggle_icon(toggle):
    return {"Icon": ref(toggle + "/Knob/Mark", "Image"), "Background": ref(toggle + "/Pill", "Image"),
            "Label": ref(toggle + "/State", "Text"), "OnSprite": "UI/Checkmark",
            "OffSprite": "UI/Close"}


def language_button(name, x, flag, key):
    """A language named in itself, as on the first-run chooser."""
    return node(name, rect((0.5, 0.5), pos=(x, 0), size=(184, 72)), [
        comp("Button", targetGraphic=ref(name + "/LangBack", "Image")),
        mirror("AnchorAndPosition")], [
        node("LangBack", stretch(), [image(WHITE, "UI/Panel", sliced=True, corner=1.5,
                                           raycast=True)]),
        icon("Flag", flag, rect((0, 0.5), pos=(34, 0), size=(42, 30)),
             extra=[mirror("AnchorAndPosition")]),
        text_node("LangName", stretch(56, 0, 36, 0), key, size=19,
                  extra=[mirror("MinMaxOffset")]),
        icon("LangMark", "UI/Checkmark", rect((1, 0.5), pos=(-22, 0), size=(24, 24)),
             extra=[mirror("AnchorAndPosition")]),
    ])


def settings_screen():
    rows = [setting_row("SoundRow", -60, "UI/Speaker", "sound", "SoundToggleBttn"),
            setting_row("MusicRow", -156, "UI/Music", "music", "MusicToggleBttn"),
            setting_row("VibrationRow", -252, "UI/Vibration", "vibration", "VibrationToggleBttn")]
    languages = node("LanguageRow", rect((0.5, 1), pos=(0, -390), size=(410, 150)), [
        comp("LanguageSettingsController", ArabicBttn=ref("ArabicBttn", "Button"),
             EnglishBttn=ref("EnglishBttn", "Button"))], [
        node("Back", stretch(), [image(CARD_LIGHT, "UI/Panel", sliced=True, corner=1.5)]),
        icon("LangIcon", "UI/Globe", rect((0, 1), pos=(44, -34), size=(40, 40)), color=MUTED,
             extra=[mirror("AnchorAndPosition")]),
        text_node("LangLabel", rect((0, 1), (1, 1), pos=(0, -34), size=(-168, 44)), "language",
                  size=28, align="MidlineLeft",
                  extra=[align_for_language(), mirror("MinMaxOffset")]),
        node("LangButtons", rect((0.5, 0), pos=(0, 52), size=(410, 80)), [], [
            language_button("EnglishBttn", -97, "Flags-Shiny-64/GB", "english-own-name"),
            language_button("ArabicBttn", 97, "Flags-Shiny-64/SA", "arabic-own-name")]),
    ])
    card = panel("SettingsCard", rect((0.5, 0.5), pos=(0, -20), size=(460, 560)), children=rows + [
        languages,
        text_node("Version", rect((0.5, 0), pos=(0, 30), size=(300, 30)), text="", size=20,
                  color=MUTED, bold=False)])
    lang_icon = lambda b: {"Icon": ref(b + "/LangMark", "Image"),  # noqa: E731
                           "Background": ref(b + "/LangBack", "Image"),
                           "OnSprite": "UI/Checkmark", "OffSprite": "UI/Ring"}
    return node("SettingsScreen", stretch(), [comp("SafeArea"), comp(
        "SettingsPanel", OnColor=GREEN, OffColor="#5B6478",
        ArabicIcon=lang_icon("ArabicBttn"), EnglishIcon=lang_icon("EnglishBttn"),
        SoundToggle={"Bttn": ref("SoundToggleBttn", "Button"),
                     "Icon": toggle_icon("SoundToggleBttn")},
        MusicToggle={"Bttn": ref("MusicToggleBttn", "Button"),
                     "Icon": toggle_icon("MusicToggleBttn")},
        VibrationToggle={"Bttn": ref("VibrationToggleBttn", "Button"),
                         "Icon": toggle_icon("VibrationToggleBttn")},
        VersionText=ref("Version", "Text"))],
        top_bar("settings", "BackFromSettingsBttn", cash=False) + [card])


def main_menu_scene():
    view_pos, view_rot = MAIN_VIEW
    menu = finish(canvas("Menu", 10, comps=[comp(
        "MainMenu", MainScreen=ref("MainScreen"), SettingsScreen=ref("SettingsScreen"),
        GunsScreen=ref("GunsScreen"), CharactersScreen=ref("CharactersScreen"),
        SettingsBttn=ref("SettingsBttn", "Button"), CharactersBttn=ref("CharactersBttn", "Button"),
        GunsBttn=ref("GunsBttn", "Button"), PlayBttn=ref("PlayBttn", "Button"),
        RewardedBttn=ref("RewardedBttn", "Button"), StoreBttn=ref("StoreBttn", "Button"),
        MainCamera={"ref": "Main Camera"}, MainCameraPos={"ref": "Viewpoints/Main"},
        CharactersCameraPos={"ref": "Viewpoints/Characters"},
        GunsCameraPos={"ref": "Viewpoints/Guns"})], children=[
        main_screen(), characters_screen(), guns_screen(), settings_screen()]))
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": view_pos, "rotation": view_rot},
         # Framed for 9:16, like the canvases: taller phones see as far to the sides, so the
         # set keeps its place under the screens' buttons.
         "components": [{"type": "Camera", "fields": {"fieldOfView": 50,
                                                      "fitAspect": REFERENCE[0] / REFERENCE[1],
                                                      "backgroundColor": "#1B2440"}}]},
        {"name": "Environment", "components": [{"type": "RenderSettings", "fields": {
            "lightDirection": [-0.45, -1, 0.6], "ambientColor": "#7A7FA8",
            "lightColor": "#FFE2B8", "fog": True, "fogColor": DUSK_HORIZON, "fogStart": 20,
            "fogEnd": 95, "sky": True, "skyTopColor": DUSK_TOP, "skyHorizonColor": DUSK_HORIZON,
            "skyGroundColor": DUSK_HORIZON}}]},
        {"name": "Viewpoints", "children": [marker("Main", *MAIN_VIEW),
                                            marker("Characters", *CHARACTERS_VIEW),
                                            marker("Guns", *GUNS_VIEW)]},
        {"name": "Set", "children": menu_set()[0]},
        menu_set()[1],
        menu, store(), reward_popup(), toast(), menu_music(),
        # Grants what is bought (and what the store restores at start) and reports it.
        {"name": "[Purchases]", "components": [{"type": "PurchaseListener"},
                                               {"type": "IAPPurchaseListener"}]},
        # The mediation banner at the bottom of the menu, below the play button.
        {"template": "Templates/Ads/Banner"}]}


# ---- game scene ---------------------------------------------------------------------------------

def stamp(name, text_key, color, sprite, y):
    return node(name, rect((0.5, 0.5), pos=(0, y), size=(460, 120)), [comp("CanvasGroup")], [
        node("Ribbon", stretch(), [image(color, "UI/Panel", sliced=True, corner=2.2)]),
        node("RibbonRim", stretch(), [image([1, 1, 1, 0.35], "UI/PanelRim", sliced=True,
                                            corner=2.2)]),
        icon("StampIcon", sprite, rect((0.5, 1), pos=(0, 4), size=(76, 76))),
        text_node("StampText", stretch(16, 8, 16, 28), text_key, size=36),
    ])


def holder(name, r, child):
    """An element that pops in by scale, around its button."""
    return node(name, r, [], [child])


def end_screen():
    complete = node("MissionComplete", stretch(), [], [
        stamp("CompletedStamp", "mission-complete", GREEN, "UI/Star", 260),
        holder("RewardLabel", rect((0.5, 0.5), pos=(0, 140), size=(300, 40)),
               text_node("RewardCaption", stretch(), "reward", size=28, color=MUTED)),
        holder("RewardHolder", rect((0.5, 0.5), pos=(0, 70), size=(300, 92)), node(
            "RewardBox", stretch(), [], [
                node("Back", stretch(), [image([0, 0, 0, 0.4], "UI/RoundedRect", sliced=True,
                                               corner=2.5)]),
                icon("RewardCoinIcon", "UI/Coin", rect((0, 0.5), pos=(56, 0), size=(60, 60)),
                     extra=[mirror("AnchorAndPosition")]),
                text_node("CashRewardTxt", stretch(96, 0, 30, 0), text="+200", size=52,
                          color=GOLD, extra=[mirror("MinMaxOffset")])])),
        holder("ClaimBttnHolder", rect((0.5, 0.5), pos=(0, -90), size=(400, 110)),
               button("DoubleRewardBttn", stretch(), PURPLE, "double-reward",
                      icon_sprite="UI/Video", size=28, depth=8)),
        holder("NoThanksHolder", rect((0.5, 0.5), pos=(0, -230), size=(300, 70)),
               button("NoThanksBttn", stretch(), "#55607E", "no-thanks", size=26, depth=5)),
    ])
    failed = node("MissionFailed", stretch(), [], [
        stamp("FailedStamp", "mission-failed", RED, "UI/Skull", 260),
        holder("ResetBttnHolder", rect((0.5, 0.5), pos=(0, 80), size=(400, 104)),
               button("ResetBttn", stretch(), GREEN, "restart", icon_sprite="UI/Restart",
                      size=34, depth=8)),
        holder("ExtraBulletHolder", rect((0.5, 0.5), pos=(0, -50), size=(400, 104)),
               button("ExtraBulletBttn", stretch(), PURPLE, "extra-bullet",
                      icon_sprite="UI/Video", size=30, depth=8)),
        # The skip-level slot of the panel; no action is given to a skip, so it stays empty.
        holder("SkipLevelBttnHolder", rect((0.5, 0.5), pos=(0, -150), size=(10, 10)),
               node("SkipLevelSlot", stretch())),
        holder("ExitBttnHolder", rect((0.5, 0.5), pos=(0, -200), size=(260, 76)),
               button("ExitBttn", stretch(), "#55607E", "exit", icon_sprite="UI/Home", size=26,
                      depth=5)),
    ])
    cont = node("ContinueRoot", rect((0.5, 0.5), pos=(0, 0), size=(0, 0)), [], [
        panel("ContinueCard", rect((0.5, 0.5), pos=(0, 20), size=(440, 470)), children=[
            icon("ContinueIcon", "UI/Restart", rect((0.5, 1), pos=(0, -70), size=(90, 90)),
                 color=GOLD),
            text_node("ContinueTitle", rect((0.5, 1), pos=(0, -156), size=(400, 56)),
                      "continue-question", size=36),
            text_node("VideoStartingLabel", rect((0.5, 1), pos=(0, -214), size=(400, 44)),
                      size=26, color=MUTED),
            button("ContinueBttn", rect((0.5, 0), pos=(0, 170), size=(360, 104)), GREEN,
                   "continue", icon_sprite="UI/Video", size=34, depth=8),
            button("ContinueNoThanksBttn", rect((0.5, 0), pos=(0, 60), size=(260, 70)),
                   "#55607E", "no-thanks", size=24, depth=5),
        ])])
    fields = dict(
        BlackBackground=ref("BlackBackground", "Image"),
        MissionCompleteRoot=ref("MissionComplete"),
        CompletedStamp=ref("CompletedStamp", "CanvasGroup"),
        RewardLabel=ref("RewardLabel"), RewardHolder=ref("RewardHolder"),
        ClaimBttnHolder=ref("ClaimBttnHolder"), NoThanksHolder=ref("NoThanksHolder"),
        NoThanksBttn=ref("NoThanksBttn", "Button"),
        DoubleRewardBttn=ref("DoubleRewardBttn", "Button"),
        CashRewardTxt=ref("CashRewardTxt", "Text"),
        MissionFailedRoot=ref("MissionFailed"), FailedStamp=ref("FailedStamp", "CanvasGroup"),
        ResetBttnHolder=ref("ResetBttnHolder"), ExtraBulletHolder=ref("ExtraBulletHolder"),
        SkipLevelBttnHolder=ref("SkipLevelBttnHolder"), ExitBttnHolder=ref("ExitBttnHolder"),
        ResetBttn=ref("ResetBttn", "Button"), ExtraBulletBttn=ref("ExtraBulletBttn", "Button"),
        ExitBttn=ref("ExitBttn", "Button"),
        ContinueRoot=ref("ContinueRoot"), VideoStartingLabel=ref("VideoStartingLabel", "Text"),
        ContinueBttn=ref("ContinueBttn", "Button"),
        ContinueNoThanksBttn=ref("ContinueNoThanksBttn", "Button"),
        PopInCurve=POP_IN, PopOutCurve=POP_OUT)
    return finish(canvas("EndScreen", 200, comps=[comp("LevelEndScreen", **fields)], children=[
        node("BlackBackground", stretch(), [image([0.02, 0.03, 0.08, 0], raycast=True)]),
        complete, failed, cont]))


def game_overlays():
    """The game scene's own screens: the level end screen, the reward popup and the toast."""
    return [end_screen(), reward_popup(), toast()]


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    write(os.path.join("assets", "scenes", "Splash.json"), splash_scene())
    write(os.path.join("assets", "scenes", "MainMenu.json"), main_menu_scene())
    print("Splash and MainMenu written")


if __name__ == "__main__":
    main()
