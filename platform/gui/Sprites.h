#pragma once
// Sprites drawn by our own code, loaded by name through Resources::Load<Sprite>:
//
//   "UI/RoundedRect"  white rounded rectangle, nine-slice border 16 (stretch it as Sliced)
//   "UI/Circle"       white disc              "UI/White"       plain white square
//   "UI/Bullet"  "UI/BulletSpent" (a fired one's empty slot)  "UI/Crosshair"  "UI/Coin"
//   "UI/Star"  "UI/Checkmark"  "UI/Gear"
//   "UI/ArrowLeft"  "UI/ArrowRight"  "UI/ArrowUp"  "UI/ArrowDown"  "UI/Close"  "UI/Play"
//   "UI/Exclamation"  "UI/Error"   coloured notice badges (orange "!", red cross)
//   "UI/Panel"   rounded card, lighter at the top (Sliced, border 16)
//   "UI/PanelRim"  its 4-pixel rim (Sliced)     "UI/Shadow"  soft blot: shadows, glows (Sliced, 24)
//   "UI/Gradient"  white at the top, darker to the bottom (stretch it over a backdrop)
//   "UI/Ring"  "UI/Spinner"  "UI/Cart"  "UI/Person"  "UI/Gun"  "UI/Gift"  "UI/Speaker"  "UI/Music"
//   "UI/Vibration"  "UI/Video"  "UI/Restart"  "UI/Home"  "UI/Lock"  "UI/Globe"  "UI/Skull"
//   "Flags-Shiny-64/XX"  country flags by upper-case code: SA GB US EG AE KW QA JO FR DE IT,
//                        and "Flags-Shiny-64/_unknown"
//
// Any other name loads as null. White sprites are meant to be tinted by the image colour.
// A sprite field in scene data is the sprite's resource path, or null.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/render/Texture.h"

namespace Engine::UI {

class SpriteLibrary {
  public:
    // Registers the loader (RegisterGuiTypes does this).
    static void RegisterLoader();
    // Draws the named sprite anew; null for unknown names.
    static std::shared_ptr<Sprite> Create(const std::string& name);
    static std::vector<std::string> Names();
    // The resource path a sprite was loaded from, or empty for sprites made elsewhere.
    static std::string PathOf(const Sprite* sprite);
};

}  // namespace Engine::UI

namespace Engine {

template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static void Read(std::shared_ptr<Sprite>& sprite, const Json& j, LoadContext& ctx);
    static void Write(const std::shared_ptr<Sprite>& sprite, Json& j, SaveContext& ctx);
};

// Textures have no resource path; a copied object keeps pointing at the same texture.
template <>
struct FieldCodec<std::shared_ptr<Texture>> {
    static void Read(std::shared_ptr<Texture>& texture, const Json& j, LoadContext& ctx);
    static void Write(const std::shared_ptr<Texture>& texture, Json& j, SaveContext& ctx);
};

}  // namespace Engine
