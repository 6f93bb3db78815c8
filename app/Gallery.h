#pragma once
// The widget gallery's controller (assets/scenes/Gallery.json): counts button presses into a
// label, shows the slider values and the typed text, fades a canvas group back and forth and
// puts an Arabic phrase through the shaper.
#include <string>

#include "platform/gui/Gui.h"

namespace App {

class GalleryController : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Text> counterLabel;
    Engine::Ref<Engine::UI::Text> sliderLabel;
    Engine::Ref<Engine::UI::Slider> slider;
    Engine::Ref<Engine::UI::Slider> rightToLeftSlider;
    Engine::Ref<Engine::UI::InputField> input;
    Engine::Ref<Engine::UI::Text> inputEcho;
    Engine::Ref<Engine::UI::Text> toggleLabel;
    Engine::Ref<Engine::UI::CanvasGroup> fadingGroup;
    Engine::Ref<Engine::UI::Text> arabicLabel;
    std::string arabicText;
    float fadePeriod = 3;

    int presses() const { return presses_; }
    void CountPress();
    void ResetCount();
    void ShowToggle(bool on);

    void Start() override;
    void Update() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    void ShowSliders();
    int presses_ = 0;
    float fadeTime_ = 0;
};

}  // namespace App
