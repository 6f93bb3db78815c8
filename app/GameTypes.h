#pragma once

namespace App {

// Makes every component and data asset the game's scenes and templates use loadable by name,
// from every room, the widget gallery's controller included. The registry is the program's, so
// once, before the first scene loads, is enough.
void RegisterGameTypes();

}  // namespace App
