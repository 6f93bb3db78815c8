#pragma once
namespace Sdk {

// Makes the stand-in services' components loadable by name from scenes and templates.
void RegisterSdkTypes();

}  // namespace Sdk
