#include "app/ToolkitGallery.h"

#include <cmath>
#include <cstdio>

#include "localisation/StringExtension.h"
#include "platform/engine/Resources.h"
#include "ui/SoundSettings.h"

namespace App {

namespace {

using Kelvo::Common::StringExtension;

// The gallery's own texts, in the player's language (popups and notices shape what they get).
std::string Say(const char* arabic, const char* english) {
    return Kelvo::LocalizedString(arabic, english).GetValue();
}

// A text set straight on a label: shaped for display.
std::string Shown(const std::string& text) {
    return StringExtension::FixRtlLetters(text);
}

}  // namespace

// ---- SoundPage ----

void SoundPage::Reflect(Engine::TypeBuilder& t) {
    t.Field("mixer", &SoundPage::mixer);
    t.Field("volumeSliders", &SoundPage::volumeSliders);
    t.Field("volumeLabels", &SoundPage::volumeLabels);
}

void SoundPage::Awake() {
    if (mixer) Kelvo::Common::Settings::SoundSettings::Initialize(mixer);
}

void SoundPage::Start() {
    for (size_t i = 0; i < volumeSliders.size() && i < volumeLabels.size(); ++i) {
        Engine::UI::Slider* slider = volumeSliders[i].Get();
        if (!slider) continue;
        Engine::Ref<Engine::UI::Text> label = volumeLabels[i];
        auto show = [label](float linear) {
            if (label) label->SetText(VolumeText(linear));
        };
        slider->onValueChanged.AddListener(show);
        show(slider->value());
    }
}

std::string SoundPage::VolumeText(float linear) {
    const float dB = Kelvo::Common::Settings::SoundSettings::LinearToDecibel(linear);
    if (dB <= Engine::AudioMixer::kSilentDb) return "Off";
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.0f dB", std::round(dB) == 0 ? 0.0 : std::round(dB));
    return buf;
}

// ---- ToolkitPage ----

void ToolkitPage::Reflect(Engine::TypeBuilder& t) {
    t.Field("pooledIcon", &ToolkitPage::pooledIcon);
    t.Field("poolParent", &ToolkitPage::poolParent);
    t.Field("poolLabel", &ToolkitPage::poolLabel);
    t.Field("poolCap", &ToolkitPage::poolCap);
    t.Field("poolSprites", &ToolkitPage::poolSprites);
    t.Field("radialMenu", &ToolkitPage::radialMenu);
    t.Field("radialLabel", &ToolkitPage::radialLabel);
    t.Field("radialChoices", &ToolkitPage::radialChoices);
    t.Field("chipLabel", &ToolkitPage::chipLabel);
    t.Field("chipNames", &ToolkitPage::chipNames);
    t.Method("SpawnIcon", &ToolkitPage::SpawnIcon);
    t.Method("ReturnIcons", &ToolkitPage::ReturnIcons);
    t.Method("ToggleRadialMenu", &ToolkitPage::ToggleRadialMenu);
    t.Method("ShowRadialChoice", &ToolkitPage::ShowRadialChoice);
    t.Method("ShowChip", &ToolkitPage::ShowChip);
}

void ToolkitPage::Awake() {
    if (Engine::GameObject* original = pooledIcon.Get()) {
        pool_ = std::make_unique<Kelvo::Common::ObjectPooler<Kelvo::Common::PoolObjectBase>>(
            Kelvo::Common::PoolSource(original), 0, poolParent.Get());
        pool_->MaxPooledObjects = poolCap;
    }
    ShowPool();
}

void ToolkitPage::SpawnIcon() {
    if (!pool_) return;
    Kelvo::Common::PoolObjectBase* icon = pool_->GetObject();
    if (!icon) return;
    if (auto* image = icon->GetComponent<Engine::UI::Image>(); image && !poolSprites.empty())
        image->SetSprite(poolSprites[spawned_ % poolSprites.size()]);
    ++spawned_;
    ShowPool();
}

void ToolkitPage::ReturnIcons() {
    if (pool_) pool_->ResetAllPooledObjects();
    ShowPool();
}

void ToolkitPage::ShowPool() {
    Engine::UI::Text* label = poolLabel.Get();
    if (!label) return;
    const int active = pool_ ? static_cast<int>(pool_->GetAllActive().size()) : 0;
    const int made = pool_ ? pool_->PooledObjectsCount() : 0;
    label->SetText(Shown(Say("ظاهرة ", "shown ") + std::to_string(active) + Say(" · مصنوعة ", " · made ") +
                         std::to_string(made) + " / " + std::to_string(poolCap)));
}

void ToolkitPage::ToggleRadialMenu() {
    // Closing the menu disables its items; the one under the pointer reports itself chosen.
    if (Engine::GameObject* menu = radialMenu.Get()) menu->SetActive(!menu->ActiveSelf());
}

void ToolkitPage::ShowRadialChoice(int index) {
    if (Engine::UI::Text* label = radialLabel.Get();
        label && index >= 0 && index < static_cast<int>(radialChoices.size()))
        label->SetText(radialChoices[index].GetValueFixed());
}

void ToolkitPage::ShowChip(int index) {
    if (Engine::UI::Text* label = chipLabel.Get();
        label && index >= 0 && index < static_cast<int>(chipNames.size()))
        label->SetText(chipNames[index].GetValueFixed());
}

}  // namespace App
