/*
 * Looks up the widget state of the current runtime at each call.
 */
#include "platform/gui/GuiState.h"

#include "platform/engine/Runtime.h"

namespace Engine::UI {

GuiState& Gui() {
    return Runtime::Current().Facility<GuiState>();
}

}  // namespace Engine::UI
