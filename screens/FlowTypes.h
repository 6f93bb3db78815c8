#pragma once

// Makes every screen of the scenes loadable by name (the overlays, widgets and settings too)
// and links the game scene's session to the fade and loading overlays. Safe to call again.
void RegisterFlowTypes();
