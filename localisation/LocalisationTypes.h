#pragma once

namespace Kelvo {

// Makes the localisation components loadable by name and the "Translation" table loadable as a
// data asset. Safe to call again.
void RegisterLocalisationTypes();

}  // namespace Kelvo
