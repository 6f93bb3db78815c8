#pragma once

namespace Engine {
class Runtime;
}

// Makes every screen of the scenes loadable by name (the overlays, widgets and settings too).
// Safe to call again.
void RegisterFlowTypes();

// Links the session of `rt` to the fade and loading overlays.
void InstallLevelOverlays(Engine::Runtime& rt);
