#pragma once
// The one popup layout shared by every popup window: a title, accept and reject buttons, a
// button behind the popup that closes it, and four content panels (single-line input,
// multi-line input, plain message, icon with message). It is placed once in a scene and then
// survives scene loads; the popup windows fill it and show it.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Texture.h"

namespace Engine {
class Font;
namespace UI {
class Button;
class Canvas;
class Image;
class InputField;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Kelvo::Common {

enum class PopUpType { SingleLineInput = 0, MultiLineInput = 1, SimpleTextMessage = 2, IconTextMessage = 3 };

// What a popup window asks of the layout when it is shown (texts as given, shaped here).
struct PopupButtons {
    std::string Title;
    bool TwoButtons = false;
    std::string SubmitText;
    std::string CancelText;
    bool HideOnSubmit = true;
    bool BackBackable = true;
    std::function<void(std::function<void()> next)> Hide;  // the popup's own Hide
    std::function<void()> Submit;
    std::function<void()> Cancel;
};

class PopupsUiController : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Canvas> PopupsCanvas;
    Engine::Ref<Engine::GameObject> RootPanel;
    Engine::Ref<Engine::GameObject> TitleSection;
    Engine::Ref<Engine::UI::Text> PanelTitle;
    Engine::Ref<Engine::UI::Button> BackBack;
    // Measures Arabic text for wrapping; without one, the message text's own font.
    std::shared_ptr<const Engine::Font> InputFieldsFont;
    Engine::Ref<Engine::UI::Button> AcceptButton;
    Engine::Ref<Engine::UI::Text> AcceptButtonText;
    Engine::Ref<Engine::UI::Button> RejectButton;
    Engine::Ref<Engine::UI::Text> RejectButtonText;
    Engine::Ref<Engine::GameObject> SingleLineInputPanel;
    Engine::Ref<Engine::UI::InputField> SingleLineInput;
    Engine::Ref<Engine::UI::Text> SingleLineInputPlaceholder;
    Engine::Ref<Engine::GameObject> MultiLineInputPanel;
    Engine::Ref<Engine::UI::InputField> MultiLineInput;
    Engine::Ref<Engine::UI::Text> MultiLineInputPlaceholder;
    Engine::Ref<Engine::GameObject> SimpleMessagePanel;
    Engine::Ref<Engine::UI::Text> SimpleMessageText;
    Engine::Ref<Engine::GameObject> IconTextMessagePanel;
    Engine::Ref<Engine::UI::Image> MessageIcon;
    std::shared_ptr<Engine::Sprite> DefaultMessageIcon;
    Engine::Ref<Engine::UI::Text> IconTextMessageText;
    bool Initialized = false;

    // The layout in use, or none.
    static PopupsUiController* Instance();
    // The layout when it is ready to show a popup; none, with an error line, otherwise.
    static PopupsUiController* Ready();

    // Switches the panel of `type` on and the other three off.
    void ShowPanel(PopUpType type);
    // Fills the title and buttons, redirects back navigation to the popup and shows it.
    void ShowPopup(const PopupButtons& popup);
    // Gives back navigation back, switches the layout off, then runs `next`.
    static void HidePopup(const std::function<void()>& next);

    // In Arabic: `text` wrapped to the plain message's width and shaped for display; in English
    // as it is.
    static std::string PrepareText(const std::string& text);

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);
};

}  // namespace Kelvo::Common
