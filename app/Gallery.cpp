/*
 * Drives the widget gallery: it turns button presses, slider moves, typing and a toggle into label
 * texts. Start shapes the Arabic phrase, adds the listeners and fills the slider label once;
 * Update fades one canvas group. CountPress, ResetCount and ShowToggle are not called here but
 * offered by name through Reflect. Widget handles are checked before use, so a missing one costs
 * only its own part of the display.
 */
#include "app/Gallery.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/Time.h"
#include "platform/text/TextShaper.h"

namespace App {

using namespace Engine;
using namespace Engine::UI;

void GalleryController::CountPress() {
    // Counted even when there is no label to show it.
    ++presses_;
    if (Text* t = counterLabel.Get()) t->text = "Pressed " + std::to_string(presses_) + " times";
}

void GalleryController::ResetCount() {
    presses_ = 0;
    if (Text* t = counterLabel.Get()) t->text = "Press a button";
}

void GalleryController::ShowToggle(bool on) {
    if (Text* t = toggleLabel.Get()) t->text = on ? "Sound: on" : "Sound: off";
}

void GalleryController::ShowSliders() {
    Text* t = sliderLabel.Get();
    if (!t) return;
    char buf[96];
    // A missing slider shows as 0. The cast cuts the level off rather than rounding it: 3.7 shows
    // as 3.
    std::snprintf(buf, sizeof buf, "Volume %.2f   Level %d", slider ? slider->value() : 0.f,
                  rightToLeftSlider ? static_cast<int>(rightToLeftSlider->value()) : 0);
    t->text = buf;
}

void GalleryController::Start() {
    if (Text* t = arabicLabel.Get()) t->text = TextShaper::Convert(arabicText);
    // Listeners hold the controller by handle: the widgets may outlive it.
    Ref<GalleryController> self(this);
    // The new value passed in is ignored, since ShowSliders reads both sliders afresh; so one
    // listener serves both.
    auto show = [self](float) {
        if (self) self->ShowSliders();
    };
    if (Slider* s = slider.Get()) s->onValueChanged.AddListener(show);
    if (Slider* s = rightToLeftSlider.Get()) s->onValueChanged.AddListener(show);
    if (InputField* f = input.Get())
        f->onValueChanged.AddListener([self](const std::string& text) {
            if (Text* echo = self ? self->inputEcho.Get() : nullptr)
                echo->text = "You typed: " + text;
        });
    // The listeners wait for a change, so the label gets its first text here.
    ShowSliders();
}

void GalleryController::Update() {
    CanvasGroup* g = fadingGroup.Get();
    // A period of 0 would divide by zero below; with 0 or less the group keeps the alpha it has.
    if (!g || fadePeriod <= 0) return;
    // One cosine wave a period: with the default 3 s, alpha is 1 at 0 s, 0.2 at 1.5 s and 1 again
    // at 3 s.
    fadeTime_ += Time::unscaledDeltaTime();
    // Between 0.2 and 1, so the faded panel never disappears entirely.
    g->alpha = 0.6f + 0.4f * std::cos(fadeTime_ * 2 * 3.14159265f / fadePeriod);
}

// The strings are separate from the C++ names, so renaming a member does not change the name it is
// reflected under. The press count and fade time are running state and are left out.
void GalleryController::Reflect(TypeBuilder& t) {
    t.Field("counterLabel", &GalleryController::counterLabel);
    t.Field("sliderLabel", &GalleryController::sliderLabel);
    t.Field("slider", &GalleryController::slider);
    t.Field("rightToLeftSlider", &GalleryController::rightToLeftSlider);
    t.Field("input", &GalleryController::input);
    t.Field("inputEcho", &GalleryController::inputEcho);
    t.Field("toggleLabel", &GalleryController::toggleLabel);
    t.Field("fadingGroup", &GalleryController::fadingGroup);
    t.Field("arabicLabel", &GalleryController::arabicLabel);
    t.Field("arabicText", &GalleryController::arabicText);
    t.Field("fadePeriod", &GalleryController::fadePeriod);
    t.Method("CountPress", &GalleryController::CountPress);
    t.Method("ResetCount", &GalleryController::ResetCount);
    t.Method("ShowToggle", &GalleryController::ShowToggle);
}

}  // namespace App
