#pragma once
namespace Kelvo {

// Makes the services' components loadable by name from scenes and templates.
void RegisterServicesTypes();

}  // namespace Kelvo
