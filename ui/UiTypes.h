#pragma once
namespace Kelvo {

// Makes the toolkit's UI components loadable by name from scenes and templates.
void RegisterUiTypes();

}  // namespace Kelvo
