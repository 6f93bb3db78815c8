#pragma once
// The controllers of the gallery's toolkit pages (assets/resources/Templates/Gallery/):
//   SoundPage    the sound settings over the main mixer, each volume shown in decibels
//   ToolkitPage  icons taken from an object pool, the radial menu's choice, a toggle group's chip
//   PopupsPage   every kind of popup and notice, and a chat line masked by the profanity filter
#include <memory>
#include <string>
#include <vector>

#include "core/ObjectPooler.h"
#include "localisation/LocalizedString.h"
#include "platform/audio/AudioMixer.h"
#include "platform/gui/Gui.h"

namespace App {

class SoundPage : public Engine::Behaviour {
  public:
    std::shared_ptr<Engine::AudioMixer> mixer;
    std::vector<Engine::Ref<Engine::UI::Slider>> volumeSliders;
    std::vector<Engine::Ref<Engine::UI::Text>> volumeLabels;  // one per slider

    // Attaches the mixer before the sound settings' sliders read it on their first frame.
    void Awake() override;
    void Start() override;
    static void Reflect(Engine::TypeBuilder& t);

    // "-6 dB", "Off" at the silent end.
    static std::string VolumeText(float linear);
};

class ToolkitPage : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::GameObject> pooledIcon;  // the inactive original the pool copies
    Engine::Ref<Engine::Transform> poolParent;
    Engine::Ref<Engine::UI::Text> poolLabel;
    int poolCap = 12;
    std::vector<std::shared_ptr<Engine::Sprite>> poolSprites;
    Engine::Ref<Engine::GameObject> radialMenu;
    Engine::Ref<Engine::UI::Text> radialLabel;
    std::vector<Kelvo::LocalizedString> radialChoices;
    Engine::Ref<Engine::UI::Text> chipLabel;
    std::vector<Kelvo::LocalizedString> chipNames;

    void Awake() override;
    static void Reflect(Engine::TypeBuilder& t);

    // Takes an icon from the pool; past the cap the oldest one is taken again.
    void SpawnIcon();
    void ReturnIcons();
    void ToggleRadialMenu();
    void ShowRadialChoice(int index);
    void ShowChip(int index);

    int Spawned() const { return spawned_; }
    const Kelvo::Common::ObjectPooler<Kelvo::Common::PoolObjectBase>* Pool() const {
        return pool_.get();
    }

  private:
    void ShowPool();
    std::unique_ptr<Kelvo::Common::ObjectPooler<Kelvo::Common::PoolObjectBase>> pool_;
    int spawned_ = 0;
};

class PopupsPage : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Text> answer;
    Engine::Ref<Engine::UI::InputField> chatInput;
    Engine::Ref<Engine::UI::Text> chatEcho;

    void Start() override;
    static void Reflect(Engine::TypeBuilder& t);

    void ShowMessagePopup();
    void ShowIconPopup();
    void ShowNamePopup();
    void ShowPinPopup();
    void ShowNotePopup();
    void ShowErrorPopup();
    void ShowNotice();
    void ShowNoticeMessage();

  private:
    void Answer(const Kelvo::LocalizedString& text, const std::string& value = {});
};

}  // namespace App
