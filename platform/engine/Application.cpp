/*
 * Answers the app's version with a string built from TARNFELL_VERSION.
 */
#include "platform/engine/Application.h"

namespace Engine {

std::string Application::version() {
    return TARNFELL_VERSION;
}

}  // namespace Engine
