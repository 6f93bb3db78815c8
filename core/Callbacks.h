#pragma once
// The callback types passed around the toolkit and the game. Each holds several handlers,
// invoked in the order they were added; Add answers an id that Remove takes.
#include <memory>
#include <string>

#include "platform/engine/Callbacks.h"
#include "platform/engine/Math.h"

namespace Engine {
class Texture;
class Sprite;
}  // namespace Engine

namespace Kelvo {

using VoidCallback = Engine::Event<>;
using IntegerCallback = Engine::Event<int>;
using StringCallback = Engine::Event<const std::string&>;
using BooleanCallback = Engine::Event<bool>;
using TextureCallback = Engine::Event<std::shared_ptr<Engine::Texture>>;
using SpriteCallback = Engine::Event<std::shared_ptr<Engine::Sprite>>;
using SpriteColorCallback = Engine::Event<std::shared_ptr<Engine::Sprite>, Engine::Color>;

}  // namespace Kelvo
