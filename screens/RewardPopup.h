#pragma once
// Announces cash just received ("+500"): animates in, holds for 2 s, animates out and then tells
// its caller. The cash is credited and saved by the caller before.
#include <functional>

#include "core/Singleton.h"
#include "platform/engine/Ref.h"

namespace Engine {
class GameObject;
namespace UI {
class Text;
}
}  // namespace Engine

namespace Kelvo::UI::Animation {
class UIAnimGroup;
}

class RewardPopup : public Kelvo::Generics::Instancer<RewardPopup> {
  public:
    Engine::Ref<Engine::GameObject> Root;
    Engine::Ref<Kelvo::UI::Animation::UIAnimGroup> AnimGroup;
    Engine::Ref<Engine::UI::Text> RewardTxt;
    // The completion callback of the last Show; a later Show replaces it. It is called once,
    // when the popup has gone out after the last Show.
    std::function<void()> OnOutComplete;

    // The popup of the scene, if it has one.
    static void Show(int reward, std::function<void()> onComplete = nullptr);
    void ShowReward(int reward, std::function<void()> onComplete);

    void Awake() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    enum class Phase { Hidden, In, Holding, Out };

    Engine::Routine HoldCo();
    void OnGone();

    Phase phase_ = Phase::Hidden;
    bool showAgain_ = false;
};
