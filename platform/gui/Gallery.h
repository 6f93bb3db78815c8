#pragma once
// The widget gallery's controller (assets/scenes/Gallery.json): counts button presses into a
// label, shows the slider values and the typed text, fades a canvas group back and forth and
// puts an Arabic phrase through the shaper.
#include <string>

#include "platform/gui/Gui.h"

namespace Engine::UI {

class GalleryController : public Behaviour {
  public:
    Ref<Text> counterLabel;
    Ref<Text> sliderLabel;
    Ref<Slider> slider;
    Ref<Slider> rightToLeftSlider;
    Ref<InputField> input;
    Ref<Text> inputEcho;
    Ref<Text> toggleLabel;
    Ref<CanvasGroup> fadingGroup;
    Ref<Text> arabicLabel;
    std::string arabicText;
    float fadePeriod = 3;

    int presses() const { return presses_; }
    void CountPress();
    void ResetCount();
    void ShowToggle(bool on);

    void Start() override;
    void Update() override;
    static void Reflect(TypeBuilder& t);

  private:
    void ShowSliders();
    int presses_ = 0;
    float fadeTime_ = 0;
};

}  // namespace Engine::UI
