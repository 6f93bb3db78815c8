#include "platform/sdk/AdOverlay.h"

#include <cmath>
#include <map>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/gui/Gui.h"
#include "platform/text/TextShaper.h"

namespace Sdk {

using namespace Engine;
using namespace Engine::UI;

namespace {

// Stand-in screens draw above every canvas of the game.
constexpr int kBannerOrder = 31000;
// The gaps between these orders decide what covers what when several overlays are up: a
// full-screen ad hides banners, the debugger opens over an ad, and the purchase dialog lies over
// all of them.
constexpr int kFullScreenOrder = 32000;
constexpr int kDebuggerOrder = 32100;
constexpr int kPurchaseOrder = 32200;
// Reference units per density-independent pixel on the 540-unit-wide canvas of a 360 dp phone.
constexpr float kUnitsPerDp = 1.5f;

// Built once, on the first call, and shared by every overlay. The ad format names double as keys,
// because the full-screen ad looks its format up here. In each pair Arabic comes first, and
// OverlayText relies on that order.
const std::map<std::string, std::pair<const char*, const char*>>& Texts() {
    // key → (Arabic, English)
    static const std::map<std::string, std::pair<const char*, const char*>> texts = {
        {"badge", {"إعلان تجريبي", "TEST AD"}},
        {"title", {"هذا إعلان تجريبي", "Test advertisement"}},
        // One sentence a line: a shaped text is wrapped by its own lines only.
        {"body", {"هنا يُعرض محتوى المعلن.\nلا شيء حقيقي هنا.",
                  "The advertiser's content would play here.\nNothing here is real."}},
        {"ad", {"إعلان", "Ad"}},
        {"interstitial", {"إعلان بيني", "Interstitial"}},
        {"rewarded", {"إعلان بمكافأة", "Rewarded"}},
        {"rewarded interstitial", {"إعلان بيني بمكافأة", "Rewarded interstitial"}},
        {"app open", {"إعلان فتح التطبيق", "App open"}},
        {"reward-in", {"المكافأة بعد {0} ث", "Reward in {0} s"}},
        {"reward-earned", {"حصلت على المكافأة، يمكنك الإغلاق", "Reward earned: you may close"}},
        {"forfeit", {"الإغلاق الآن يُفقدك المكافأة", "Closing now forfeits the reward"}},
        {"ends-in", {"ينتهي بعد {0} ث", "Ends in {0} s"}},
        {"finished", {"انتهى الإعلان، أغلقه للعودة", "Finished: close to return"}},
        {"banner", {"لافتة إعلانية تجريبية", "Test banner"}},
        {"debugger", {"أداة فحص الوساطة", "Mediation debugger"}},
        {"store-badge", {"شراء تجريبي", "TEST PURCHASE"}},
        {"store-note", {"متجر تجريبي: لن يُدفع أي مال.", "A test store: no money is charged."}},
        {"store-owned", {"أنت تملك هذا العنصر بالفعل", "You already own this item"}},
        {"store-buy", {"شراء", "Buy"}},
        {"store-ok", {"حسناً", "OK"}},
        {"store-cancel", {"إلغاء", "Cancel"}},
    };
    return texts;
}

// The one place where an object gets its rectangle. The object is parented first, without keeping
// its world placement, and then given anchors, pivot and size relative to that parent. The
// unchecked cast holds only while Create with true yields a RectTransform.
GameObject* Box(GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                Vector2 position, Vector2 size, const std::string& name) {
    GameObject* go = GameObject::Create(name, true);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return go;
}

// With anchors at opposite corners, the size is an amount added to the parent's, so -2 * inset
// takes `inset` off every side. An inset of 18 inside the 72-unit close button leaves a 36-unit
// cross.
GameObject* Stretch(GameObject* parent, const std::string& name, float inset = 0) {
    return Box(parent, Vector2(0), Vector2(1), Vector2(0.5f), Vector2(0), Vector2(-2 * inset),
               name);
}

// Images ignore taps unless `raycast` is set, so decoration lets a tap through to the surface
// behind it. Giving a sprite also switches the image to Sliced; a caller that wants it drawn whole
// sets Simple afterwards, as CloseButton does.
Image* Paint(GameObject* go, Color color, const char* sprite = nullptr, bool raycast = false) {
    auto* image = go->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = raycast;
    if (sprite) {
        image->sprite = Resources::Load<Sprite>(sprite);
        image->type = Image::ImageType::Sliced;
    }
    return image;
}

// Labels never take taps, otherwise the text on top of a button or an ad would catch the tap meant
// for what lies under it.
Text* Write(GameObject* go, const std::string& text, int size, Color color,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = alignment;
    t->raycastTarget = false;
    return t;
}

// The object also needs an image painted with `raycast` true, since that is what receives the tap.
// No target graphic is set here; the button is returned so that the caller can set one.
Button* Tappable(GameObject* go, std::function<void()> onClick) {
    auto* button = go->AddComponent<Button>();
    button->transition = Selectable::Transition::None;
    button->onClick.AddListener(std::move(onClick));
    return button;
}

// The round close button in the top corner (top left when the screen reads right to left).
void CloseButton(GameObject* root, Language language, std::function<void()> onClose) {
    const bool rtl = language == Language::Arabic;
    const float side = rtl ? 0.f : 1.f;
    // Anchor and pivot share the same corner, so the offset is the margin from that corner and its
    // sign must point inwards: +24 from the left edge in Arabic, -24 from the right edge in
    // English.
    GameObject* close = Box(root, Vector2(side, 1), Vector2(side, 1), Vector2(side, 1),
                            Vector2(rtl ? 24.f : -24.f, -24), Vector2(72), "Close");
    auto* disc = Paint(close, Color{1, 1, 1, 0.95f}, "UI/Circle", true);
    disc->type = Image::ImageType::Simple;
    Tappable(close, std::move(onClose))->targetGraphic = Ref<Graphic>(disc);
    auto* cross = Paint(Stretch(close, "Cross", 18), Color{0.1f, 0.1f, 0.12f, 1}, "UI/Close");
    cross->type = Image::ImageType::Simple;
}

// Rounds up, so a countdown reads 1 until the time has really run out: 4.2 gives "5". The small
// subtraction stops floating-point noise just above a whole number from adding a second, so
// 5.0000000001 gives "5", not "6". Negative times give "0".
std::string Seconds(double s) {
    return std::to_string(static_cast<long>(std::ceil(std::max(0.0, s) - 1e-9)));
}

}  // namespace

// A key that isn't in the table is shown as it stands, so an unknown ad format still gets a label.
// The argument replaces the first {0} before shaping, so the shaper sees the finished sentence.
// The result is ready to display and should not be shaped again.
std::string OverlayText(Language language, const std::string& key, const std::string& arg) {
    auto it = Texts().find(key);
    std::string text = it == Texts().end() ? key
                       : language == Language::Arabic ? it->second.first
                                                      : it->second.second;
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, arg);
    if (language == Language::English) return text;
    return TextShaper::Convert(std::string_view(text));
}

// Sizes throughout the overlays are units of this 540 by 960 reference canvas; a 1080 by 1920
// screen draws them at twice the size. The root survives scene loads, so nothing but the
// destructor here takes it down.
OverlayCanvas::OverlayCanvas(const std::string& name, int sortingOrder) {
    RegisterGuiTypes();
    GameObject* go = GameObject::Create(name, true);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vector2(540, 960);
    scaler->matchWidthOrHeight = 0.5f;
    go->AddComponent<GraphicRaycaster>();
    SceneManager::DontDestroyOnLoad(go);
    root_ = Ref<GameObject>(go);
}

// The root is held through a Ref and looked up again, so an object that has already gone is simply
// skipped.
OverlayCanvas::~OverlayCanvas() {
    // Off at once, so the frame that ends it no longer draws it; gone at the end of the frame.
    if (GameObject* go = root_.Get()) {
        go->SetActive(false);
        Object::Destroy(go);
    }
}

// Children made later lie above earlier ones, which is why the tappable body comes first and the
// close button last: in the other order the body would cover the button and turn a close into a
// click. The countdown and hint stay blank until SetProgress is called.
FullScreenOverlay::FullScreenOverlay(const Content& content, Language language,
                                     std::function<void()> onClose,
                                     std::function<void()> onClick)
    : canvas_("[Test advertisement]", kFullScreenOrder), content_(content), language_(language) {
    GameObject* root = canvas_.Root();
    const bool rtl = language == Language::Arabic;
    const Color white{1, 1, 1, 1}, soft{0.78f, 0.8f, 0.88f, 1};

    // The whole screen is the advertisement: a tap anywhere but the close button clicks it.
    GameObject* body = Stretch(root, "Body");
    Paint(body, Color{0.09f, 0.1f, 0.15f, 1}, nullptr, true);
    Tappable(body, std::move(onClick));

    // The badge takes the top corner opposite the close button, so the two swap sides together
    // when the language changes.
    const float side = rtl ? 1.f : 0.f;
    GameObject* badge = Box(root, Vector2(side, 1), Vector2(side, 1), Vector2(side, 1),
                            Vector2(rtl ? -24.f : 24.f, -36), Vector2(200, 48), "Badge");
    Paint(badge, Color{1, 0.8f, 0.1f, 1}, "UI/RoundedRect");
    Write(Stretch(badge, "Label"), OverlayText(language, "badge"), 22, Color{0.1f, 0.08f, 0, 1});

    Write(Box(root, Vector2(0.5f), Vector2(0.5f), Vector2(0.5f), Vector2(0, 250),
              Vector2(500, 60), "Title"),
          OverlayText(language, "title"), 40, white);
    Write(Box(root, Vector2(0.5f), Vector2(0.5f), Vector2(0.5f), Vector2(0, 195),
              Vector2(500, 40), "Format"),
          OverlayText(language, content.format), 26, soft);
    Write(Box(root, Vector2(0.5f), Vector2(0.5f), Vector2(0.5f), Vector2(0, 160),
              Vector2(500, 30), "Unit"),
          content.unitId, 18, soft);

    GameObject* creative = Box(root, Vector2(0.5f), Vector2(0.5f), Vector2(0.5f),
                               Vector2(0, -20), Vector2(440, 280), "Creative");
    Paint(creative, Color{0.2f, 0.42f, 0.82f, 1}, "UI/RoundedRect");
    Write(Stretch(creative, "Text", 28), OverlayText(language, "body"), 24, white);

    countdown_ = Ref<Text>(Write(Box(root, Vector2(0.5f), Vector2(0.5f), Vector2(0.5f),
                                     Vector2(0, -230), Vector2(500, 44), "Countdown"),
                                 "", 30, white));
    hint_ = Ref<Text>(Write(Box(root, Vector2(0.5f), Vector2(0.5f), Vector2(0.5f),
                                Vector2(0, -275), Vector2(500, 34), "Hint"),
                            "", 21, Color{1, 0.7f, 0.65f, 1}));
    CloseButton(root, language, std::move(onClose));
}

// Meant to be called again and again as time passes. For a rewarded ad `rewardEarned` alone picks
// the wording, and the seconds just fill in the number; for other formats the seconds decide. An
// interstitial with 4.2 left reads "Ends in 5 s", and at 0 it reads as finished.
void FullScreenOverlay::SetProgress(double secondsLeft, bool rewardEarned) {
    std::string line, hint;
    if (content_.rewarded) {
        line = rewardEarned ? OverlayText(language_, "reward-earned")
                            : OverlayText(language_, "reward-in", Seconds(secondsLeft));
        if (!rewardEarned) hint = OverlayText(language_, "forfeit");
    } else {
        line = secondsLeft > 0 ? OverlayText(language_, "ends-in", Seconds(secondsLeft))
                               : OverlayText(language_, "finished");
    }
    // Comparing the countdown line is enough to cover the hint too, because the hint changes only
    // when `rewardEarned` does, and that changes the line as well. A hint that varied on its own
    // would be missed here. Since the seconds are whole numbers, the labels are rewritten about
    // once a second rather than on every call.
    if (line == shown_) return;
    shown_ = line;
    if (Text* t = countdown_.Get()) t->text = line;
    if (Text* t = hint_.Get()) t->text = hint;
}

// `size` is in density-independent pixels, and a negative width means the full width of the
// screen. `where` runs from 0 to 1 on each axis, with y at 1 for the top.
BannerOverlay::BannerOverlay(const std::string& unitId, Vector2 size, ScreenAnchor where,
                             Color background, Language language, std::function<void()> onClick)
    : canvas_("[Test banner]", kBannerOrder) {
    const bool fullWidth = size.x < 0;
    // A 320 by 50 banner becomes 480 by 75 units. At full width the anchors already span the
    // screen, so the extra width must be 0.
    const Vector2 box = Vector2(fullWidth ? 0.f : size.x, size.y) * kUnitsPerDp;
    const Vector2 anchor(where.x, where.y);
    // Using the same point as anchor and pivot keeps the banner flush with its edge or corner,
    // without any offset: (0.5, 0) sits centred on the bottom edge.
    GameObject* banner = Box(canvas_.Root(), fullWidth ? Vector2(0, where.y) : anchor,
                             fullWidth ? Vector2(1, where.y) : anchor, anchor, Vector2(0), box,
                             "Banner");
    Paint(banner, background, nullptr, true);
    Tappable(banner, std::move(onClick));
    // The inset of 4 leaves the background colour showing as a rim around the content. The content
    // takes no taps, so they reach the banner behind it.
    GameObject* content = Stretch(banner, "Content", 4);
    Paint(content, Color{0.96f, 0.96f, 0.98f, 1});
    const bool rtl = language == Language::Arabic;
    const float side = rtl ? 1.f : 0.f;
    GameObject* badge = Box(content, Vector2(side, 0.5f), Vector2(side, 0.5f),
                            Vector2(side, 0.5f), Vector2(rtl ? -8.f : 8.f, 0), Vector2(52, 28),
                            "Badge");
    Paint(badge, Color{1, 0.8f, 0.1f, 1}, "UI/RoundedRect");
    Write(Stretch(badge, "Label"), OverlayText(language, "ad"), 16, Color{0.1f, 0.08f, 0, 1});
    GameObject* label = Stretch(content, "Label", 4);
    auto* rt = static_cast<RectTransform*>(label->transform());
    // These offsets replace the inset given by Stretch. The badge ends 8 + 52 = 60 units in, so 68
    // leaves a gap of 8 before the label, on the right in Arabic and on the left in English.
    rt->SetOffsetMin(Vector2(rtl ? 6.f : 68.f, 4));
    rt->SetOffsetMax(Vector2(rtl ? -68.f : -6.f, -4));
    // The unit id is appended after OverlayText has done its shaping, so it is displayed exactly
    // as given.
    Write(label, OverlayText(language, "banner") + "  ·  " + unitId, 18,
          Color{0.12f, 0.13f, 0.2f, 1}, rtl ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft);
}

DebuggerOverlay::DebuggerOverlay(Language language, std::function<void()> onClose)
    : canvas_("[Mediation debugger]", kDebuggerOrder) {
    GameObject* root = canvas_.Root();
    Paint(Stretch(root, "Panel"), Color{0.05f, 0.06f, 0.09f, 0.97f}, nullptr, true);
    Write(Box(root, Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1), Vector2(0, -40),
              Vector2(-140, 60), "Title"),
          OverlayText(language, "debugger"), 32, Color{1, 1, 1, 1});
    GameObject* body = Stretch(root, "Units");
    auto* rt = static_cast<RectTransform*>(body->transform());
    rt->SetOffsetMin(Vector2(24, 24));
    // The title's box ends 40 + 60 = 100 units below the top, so starting the list at 120 keeps it
    // clear of the title.
    rt->SetOffsetMax(Vector2(-24, -120));
    // Unit ids and states are Latin text: they read left to right in either language.
    body_ = Ref<Text>(Write(body, "", 18, Color{0.85f, 0.88f, 0.95f, 1}, TextAnchor::UpperLeft));
    CloseButton(root, language, std::move(onClose));
}

// Cheap to call with the same list repeatedly: the text is rebuilt only when the lines differ from
// the last ones. An empty list clears the text.
void DebuggerOverlay::SetLines(const std::vector<std::string>& lines) {
    if (lines == lines_) return;
    lines_ = lines;
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    if (Text* t = body_.Get()) t->text = text;
}

// Builds one of two forms: Buy and Cancel, or a single OK when the item is already owned. Both
// callbacks are moved into the buttons, so each can be handed to one button at most.
PurchaseDialogOverlay::PurchaseDialogOverlay(const PurchaseDialogContent& content,
                                             Language language, std::function<void()> onConfirm,
                                             std::function<void()> onCancel)
    : canvas_("[Purchase dialog]", kPurchaseOrder) {
    GameObject* root = canvas_.Root();
    const bool rtl = language == Language::Arabic;
    const Color ink{0.11f, 0.12f, 0.16f, 1}, soft{0.36f, 0.38f, 0.45f, 1};
    const TextAnchor along = rtl ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
    const CatalogueProduct& listing = content.product.listing;
    // For catalogue text, which arrives unshaped. OverlayText results have been shaped already and
    // must not go through it.
    auto shaped = [rtl](const std::string& text) {
        return rtl ? TextShaper::Convert(std::string_view(text)) : text;
    };

    // The sheet rises from the bottom; the dim above it swallows every tap on the game.
    Paint(Stretch(root, "Dim"), Color{0, 0, 0, 0.6f}, nullptr, true);
    // The sheet is 500 units high but starts 24 below the screen's bottom edge, so 476 show. The
    // width of -16 leaves 8 units free on either side.
    GameObject* sheet = Box(root, Vector2(0, 0), Vector2(1, 0), Vector2(0.5f, 0),
                            Vector2(0, -24), Vector2(-16, 500), "Sheet");
    Paint(sheet, Color{0.97f, 0.97f, 0.99f, 1}, "UI/RoundedRect", true);

    const float side = rtl ? 1.f : 0.f;
    GameObject* badge = Box(sheet, Vector2(side, 1), Vector2(side, 1), Vector2(side, 1),
                            Vector2(rtl ? -28.f : 28.f, -26), Vector2(230, 40), "Badge");
    Paint(badge, Color{1, 0.8f, 0.1f, 1}, "UI/RoundedRect");
    Write(Stretch(badge, "Label"), OverlayText(language, "store-badge"), 20,
          Color{0.1f, 0.08f, 0, 1});

    // A line across the sheet, `top` units below its top edge.
    auto line = [&](const char* name, float top, float height, const std::string& text,
                    int size, Color color) {
        // The width of -64 gives margins of 32. Tops and heights are set by hand and must not
        // overlap: the title covers 86 to 136, the description 142 to 206, the price 220 to 268
        // and the note 276 to 308. The buttons start 356 below the sheet's top.
        return Write(Box(sheet, Vector2(0, 1), Vector2(1, 1), Vector2(0.5f, 1), Vector2(0, -top),
                         Vector2(-64, height), name),
                     text, size, color, along);
    };
    line("Title", 86, 50, shaped(rtl ? listing.TitleArabic : listing.TitleEnglish), 34, ink);
    line("Description", 142, 64,
         shaped(rtl ? listing.DescriptionArabic : listing.DescriptionEnglish), 21, soft);
    line("Price", 220, 48,
         content.alreadyOwned ? OverlayText(language, "store-owned") : listing.Price,
         content.alreadyOwned ? 26 : 32, ink);
    line("Note", 276, 32, OverlayText(language, "store-note"), 18, soft);

    auto button = [&](const char* name, float x, const std::string& label, Color fill,
                      Color text, std::function<void()> onTap) {
        // `x` is a fraction of the sheet's width, marking the button's centre. On a 540-unit
        // screen the sheet is 524 wide, so 0.27 and 0.73 put two 220-unit buttons about 21 units
        // apart; wider buttons would soon collide.
        GameObject* go = Box(sheet, Vector2(x, 0), Vector2(x, 0), Vector2(0.5f, 0),
                             Vector2(0, 64), Vector2(220, 80), name);
        auto* image = Paint(go, fill, "UI/RoundedRect", true);
        Tappable(go, std::move(onTap))->targetGraphic = Ref<Graphic>(image);
        Write(Stretch(go, "Label"), label, 30, text);
    };
    const Color green{0.14f, 0.6f, 0.33f, 1}, grey{0.86f, 0.87f, 0.9f, 1}, white{1, 1, 1, 1};
    if (content.alreadyOwned) {
        // OK runs `onConfirm`, so the receiver has to know for itself that nothing is being bought
        // in this case. `onCancel` is not attached to anything.
        button("OkBttn", 0.5f, OverlayText(language, "store-ok"), green, white,
               std::move(onConfirm));
        // Leaving here is required, not just tidy: `onConfirm` has been moved away and the Buy
        // button below would get an emptied callback.
        return;
    }
    // The confirming button stands where reading ends: right in English, left in Arabic.
    button("BuyBttn", rtl ? 0.27f : 0.73f, OverlayText(language, "store-buy"), green, white,
           std::move(onConfirm));
    button("CancelBttn", rtl ? 0.73f : 0.27f, OverlayText(language, "store-cancel"), grey, ink,
           std::move(onCancel));
}

}  // namespace Sdk
