#pragma once
// Mirrors a UI object laid out for one language when the other one is active: rows reversed,
// anchors and pivots flipped, sliders and grids started from the other side. It keeps no record
// of being mirrored: "flip" operations reverse themselves when applied again, "set" operations
// follow the current language, and every language change applies the list once more.
#include <optional>
#include <vector>

#include "localisation/LanguageSelector.h"
#include "platform/engine/Result.h"

namespace Engine {
class RectTransform;
}

namespace Kelvo {

class LeftToRightUi : public Engine::Behaviour {
  public:
    enum class LTRChangeType {
        LayoutOrder = 0,           // flip: children in reverse order
        Slider = 1,                // set: fills from the right in Arabic
        GridLayout = 2,            // set: start corner on the right in Arabic
        MinMaxOffset = 3,          // flip: horizontal offsets mirrored
        AnchorAndPosition = 4,     // flip: horizontal anchors and position mirrored
        XPivot = 5,                // flip: horizontal pivot mirrored, position kept
        ScaleX = 6,                // flip: horizontal scale negated
        LayoutChildAlignment = 7,  // upper-left becomes upper-right, anything else upper-left
    };

    bool SubscribeToLanguageChange = true;
    LanguageSelector::Languages StartingLanguage = LanguageSelector::Languages::English;
    std::vector<LTRChangeType> ChangeType{LTRChangeType::LayoutOrder};

    // Applies every entry of ChangeType in order; a bad entry is logged and skipped.
    void OnLanguageChange();
    // Applies one operation; a value outside the enumeration fails and changes nothing.
    Engine::Result<void> ApplyChange(LTRChangeType changeType);

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(Engine::TypeBuilder& t);

  private:
    Engine::RectTransform* Rect() const;
    std::optional<VoidCallback::Id> subscription_;
};

TARNFELL_ENUM(LeftToRightUi::LTRChangeType,
                  {LeftToRightUi::LTRChangeType::LayoutOrder, "LayoutOrder"},
                  {LeftToRightUi::LTRChangeType::Slider, "Slider"},
                  {LeftToRightUi::LTRChangeType::GridLayout, "GridLayout"},
                  {LeftToRightUi::LTRChangeType::MinMaxOffset, "MinMaxOffset"},
                  {LeftToRightUi::LTRChangeType::AnchorAndPosition, "AnchorAndPosition"},
                  {LeftToRightUi::LTRChangeType::XPivot, "XPivot"},
                  {LeftToRightUi::LTRChangeType::ScaleX, "ScaleX"},
                  {LeftToRightUi::LTRChangeType::LayoutChildAlignment, "LayoutChildAlignment"})

}  // namespace Kelvo
