#pragma once
// A section whose content folds away under its header button, its height animated, and a group
// that keeps at most one section of a set open (unless it allows several).
#include <memory>

#include "core/BindableEvents.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/gui/Image.h"
#include "platform/gui/Selectable.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tween.h"

namespace Kelvo::UI {

class FoldableUISection;

class FoldableUISectionsGroup : public Engine::Behaviour {
  public:
    bool AllowMultiple = false;
    Engine::Ref<FoldableUISection> SelectedSection;

    static void Reflect(Engine::TypeBuilder& t);
};

class FoldableUISection : public Engine::Behaviour {
  public:
    Engine::Ref<FoldableUISectionsGroup> Group;
    bool ActiveByDefault = false;
    std::shared_ptr<Engine::Sprite> MinusIcon;
    std::shared_ptr<Engine::Sprite> PlusIcon;
    Engine::Ref<Engine::RectTransform> ContentRect;
    Engine::Ref<Engine::UI::Image> PlusMinusIconImage;
    Engine::Ref<Engine::UI::Button> FoldUnfoldBttn;
    float ContentHeight = 50;
    float AnimationDuration = 0.25f;
    BindableVoidEvent OnFold;
    BindableVoidEvent OnUnFold;

    static void Reflect(Engine::TypeBuilder& t);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Fold();
    void Unfold();

  private:
    void ShowIcon(const std::shared_ptr<Engine::Sprite>& icon);
    void SetContentHeight(float height);
    Engine::Tween AnimateHeight(float to);

    Engine::Tween animation_;
};

}  // namespace Kelvo::UI
