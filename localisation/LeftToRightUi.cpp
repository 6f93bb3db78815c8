/*
 * Mirrors a UI object for the other reading direction by running its configured changes in order,
 * at start and at each language event. The slider and grid changes are set from the stored
 * language and can be repeated freely. The others flip whatever they find, so a second run undoes
 * the first, and the layout stays right only while each event stands for a real change of
 * language.
 */
#include "localisation/LeftToRightUi.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"
#include "platform/gui/Layout.h"
#include "platform/gui/Slider.h"

namespace Kelvo {

namespace {

using Engine::UI::GridLayoutGroup;
using Engine::UI::TextAnchor;

// Any stored value other than English counts as Arabic.
bool Arabic() {
    return !LanguageSelector::IsEnglish();
}

}  // namespace

// Null when the object has a plain transform; the rectangle changes then do nothing.
Engine::RectTransform* LeftToRightUi::Rect() const {
    return dynamic_cast<Engine::RectTransform*>(transform());
}

Engine::Result<void> LeftToRightUi::ApplyChange(LTRChangeType changeType) {
    Engine::Transform* t = transform();
    Engine::RectTransform* rt = Rect();
    switch (changeType) {
        case LTRChangeType::LayoutOrder: {
            // Moving each child, in turn, to the front reverses the order.
            const int count = t->childCount();
            // With A B C the steps give A B C, B A C, then C B A.
            for (int i = 0; i < count; ++i)
                t->GetChild(i)->SetAsFirstSibling();
            return {};
        }
        case LTRChangeType::Slider:
            if (auto* slider = GetComponent<Engine::UI::Slider>())
                slider->SetDirection(Arabic() ? Engine::UI::Slider::Direction::RightToLeft
                                              : Engine::UI::Slider::Direction::LeftToRight);
            return {};
        case LTRChangeType::GridLayout:
            if (auto* grid = GetComponent<GridLayoutGroup>()) {
                // Only the horizontal side follows the language; a grid that fills from the bottom
                // keeps doing so.
                const bool upper = grid->startCorner == GridLayoutGroup::Corner::UpperLeft ||
                                   grid->startCorner == GridLayoutGroup::Corner::UpperRight;
                if (upper)
                    grid->startCorner = Arabic() ? GridLayoutGroup::Corner::UpperRight
                                                 : GridLayoutGroup::Corner::UpperLeft;
                else
                    grid->startCorner = Arabic() ? GridLayoutGroup::Corner::LowerRight
                                                 : GridLayoutGroup::Corner::LowerLeft;
            }
            return {};
        case LTRChangeType::MinMaxOffset:
            if (rt) {
                // Both offsets are read before either is written, as each new one comes from the
                // opposite old one. Offsets of 10 and -30 become 30 and -10, which swaps the left
                // and right margins.
                const Engine::Vector2 oldMin = rt->offsetMin(), oldMax = rt->offsetMax();
                rt->SetOffsetMin({-oldMax.x, oldMin.y});
                rt->SetOffsetMax({-oldMin.x, oldMax.y});
            }
            return {};
        case LTRChangeType::AnchorAndPosition:
            if (rt) {
                // An element anchored at 0 with position 20 ends up anchored at 1 with position
                // -20, the same distance from the opposite edge.
                rt->anchorMin.x = 1 - rt->anchorMin.x;
                rt->anchorMax.x = 1 - rt->anchorMax.x;
                rt->anchoredPosition.x = -rt->anchoredPosition.x;
            }
            return {};
        case LTRChangeType::XPivot:
            if (rt) {
                // The anchored position is kept, so the rectangle itself moves: with pivot 0 it
                // extends to the right of that point, with pivot 1 to the left.
                const float x = rt->anchoredPosition.x;
                rt->pivot.x = 1 - rt->pivot.x;
                rt->anchoredPosition = {x, rt->anchoredPosition.y};
            }
            return {};
        case LTRChangeType::ScaleX:
            // Negative scale mirrors the children too, including any text among them.
            t->localScale = t->localScale * Engine::Vector3(-1, 1, 1);
            return {};
        case LTRChangeType::LayoutChildAlignment:
            // Toggles between the two upper corners; any other alignment becomes UpperLeft on the
            // first run.
            if (auto* group = GetComponent<Engine::UI::LayoutGroup>())
                group->childAlignment = group->childAlignment == TextAnchor::UpperLeft
                                            ? TextAnchor::UpperRight
                                            : TextAnchor::UpperLeft;
            return {};
    }
    // Reached only by a value outside the enum; a missing component or rectangle counts as success
    // above.
    return Engine::Failure{"changeType is out of range: " +
                           std::to_string(static_cast<int>(changeType))};
}

void LeftToRightUi::OnLanguageChange() {
    // A failed change is logged and the remaining ones still run.
    for (LTRChangeType change : ChangeType)
        if (auto applied = ApplyChange(change); !applied)
            Engine::Debug::LogError("[LeftToRightUi] (" + GetName() + ") " +
                                    applied.Error());
}

void LeftToRightUi::Awake() {
    // The object is taken to be laid out for StartingLanguage, so it is flipped only when the
    // stored language differs.
    if (LanguageSelector::SelectedLanguage() != static_cast<int>(StartingLanguage))
        OnLanguageChange();
    if (!SubscribeToLanguageChange) return;
    Engine::Ref<LeftToRightUi> self(this);
    subscription_ = LanguageSelector::OnLanguageChange.Add([self] {
        if (LeftToRightUi* s = self.Get()) s->OnLanguageChange();
    });
}

void LeftToRightUi::OnDestroy() {
    // The event is static and outlives this object, so the listener has to be taken off here.
    if (subscription_) LanguageSelector::OnLanguageChange.Remove(*subscription_);
    subscription_.reset();
}

void LeftToRightUi::Reflect(Engine::TypeBuilder& t) {
    t.Field("SubscribeToLanguageChange", &LeftToRightUi::SubscribeToLanguageChange);
    t.Field("StartingLanguage", &LeftToRightUi::StartingLanguage);
    t.Field("ChangeType", &LeftToRightUi::ChangeType);
    t.Method("OnLanguageChange", &LeftToRightUi::OnLanguageChange);
}

}  // namespace Kelvo
