#pragma once

namespace Kelvo {

// Makes the toolkit's components loadable by name from scenes and templates.
void RegisterCoreTypes();

}  // namespace Kelvo
