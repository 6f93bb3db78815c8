#pragma once
// Makes every level-play component loadable by name from scenes and templates, with the
// "Levels-List" data asset.
void RegisterGameplayTypes();
