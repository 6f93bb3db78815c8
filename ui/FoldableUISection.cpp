/*
 * Folds and unfolds a section's content by animating its height and switching its object on or
 * off. A click on the header button leads to Fold or Unfold, and both change the icon, raise their
 * event and go through AnimateHeight, which keeps the one running animation in animation_.
 * Sections that share a group meet in its SelectedSection, through which an opening section finds
 * the one to close.
 */
#include "ui/FoldableUISection.h"

#include "platform/engine/GameObject.h"

namespace Kelvo::UI {

void FoldableUISectionsGroup::Reflect(Engine::TypeBuilder& t) {
    t.Field("AllowMultiple", &FoldableUISectionsGroup::AllowMultiple);
    t.Field("SelectedSection", &FoldableUISectionsGroup::SelectedSection);
}

void FoldableUISection::Reflect(Engine::TypeBuilder& t) {
    t.Field("Group", &FoldableUISection::Group);
    t.Field("ActiveByDefault", &FoldableUISection::ActiveByDefault);
    t.Field("MinusIcon", &FoldableUISection::MinusIcon);
    t.Field("PlusIcon", &FoldableUISection::PlusIcon);
    t.Field("ContentRect", &FoldableUISection::ContentRect);
    t.Field("PlusMinusIconImage", &FoldableUISection::PlusMinusIconImage);
    t.Field("FoldUnfoldBttn", &FoldableUISection::FoldUnfoldBttn);
    t.Field("ContentHeight", &FoldableUISection::ContentHeight);
    t.Field("AnimationDuration", &FoldableUISection::AnimationDuration);
    t.Field("OnFold", &FoldableUISection::OnFold);
    t.Field("OnUnFold", &FoldableUISection::OnUnFold);
    t.Method("Fold", &FoldableUISection::Fold);
    t.Method("Unfold", &FoldableUISection::Unfold);
}

void FoldableUISection::Awake() {
    auto* button = FoldUnfoldBttn.Get();
    if (!button) return;
    Engine::Ref<FoldableUISection> self(this);
    button->onClick.AddListener([self] {
        FoldableUISection* section = self.Get();
        if (!section) return;
        // The content object's own active flag serves as the open state, so no separate flag has
        // to be kept in step with it.
        auto* content = section->ContentRect.Get();
        if (content && content->gameObject()->ActiveSelf())
            section->Fold();
        else
            section->Unfold();
    });
}

// Puts the section in its default state at once, without animation or events, each time it is
// enabled.
void FoldableUISection::OnEnable() {
    if (auto* content = ContentRect.Get()) {
        content->gameObject()->SetActive(ActiveByDefault);
        SetContentHeight(ActiveByDefault ? ContentHeight : 0.f);
    }
    ShowIcon(ActiveByDefault ? MinusIcon : PlusIcon);
    if (ActiveByDefault)
        if (auto* group = Group.Get()) group->SelectedSection = this;
}

void FoldableUISection::OnDestroy() {
    animation_.Kill();
}

void FoldableUISection::Fold() {
    ShowIcon(PlusIcon);
    OnFold.Invoke();
    Engine::Ref<Engine::RectTransform> content = ContentRect;
    // The content is switched off only when the height has reached 0; doing it earlier would hide
    // the animation. OnFold has already been raised by then.
    AnimateHeight(0.f).OnComplete([content] {
        if (auto* c = content.Get()) c->gameObject()->SetActive(false);
    });
}

void FoldableUISection::Unfold() {
    ShowIcon(MinusIcon);
    if (auto* group = Group.Get(); group && !group->AllowMultiple) {
        // Fold does not clear SelectedSection, so it can still name this section when it reopens;
        // without the second check the section would fold itself while opening.
        if (auto* open = group->SelectedSection.Get(); open && open != this) open->Fold();
        group->SelectedSection = this;
    }
    OnUnFold.Invoke();
    // Must be active before the height grows, or the unfolding would not be seen.
    if (auto* content = ContentRect.Get()) content->gameObject()->SetActive(true);
    AnimateHeight(ContentHeight);
}

void FoldableUISection::ShowIcon(const std::shared_ptr<Engine::Sprite>& icon) {
    if (auto* image = PlusMinusIconImage.Get()) image->SetSprite(icon);
}

void FoldableUISection::SetContentHeight(float height) {
    if (auto* content = ContentRect.Get()) content->sizeDelta.y = height;
}

// Replaces any running animation of the content's height; the width stays as it is.
Engine::Tween FoldableUISection::AnimateHeight(float to) {
    animation_.Kill();
    Engine::Ref<Engine::RectTransform> content = ContentRect;
    if (!content) return {};
    // Starts from the current height, not from a fixed end, so unfolding a section that is halfway
    // folded at 25 runs from 25 to ContentHeight. The callbacks hold a Ref to the content, which
    // may be destroyed while the animation runs.
    animation_ = Engine::Tween::To([content] { return content.Get() ? content->sizeDelta.y : 0.f; },
                                   [content](float h) {
                                       if (auto* c = content.Get()) c->sizeDelta.y = h;
                                   },
                                   to, AnimationDuration)
                     .SetAliveCheck([content] { return content.Get() != nullptr; });
    return animation_;
}

}  // namespace Kelvo::UI
