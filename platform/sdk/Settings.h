#pragma once
// Settings assets of the services (keys, ids, configuration), loaded by resource name. A missing
// asset is reported here in one line; a broken one is reported by the loader that read it.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Debug.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Resources.h"

namespace Sdk {

// Null when the asset is missing or cannot be read (in either case one line is logged).
template <class T>
std::shared_ptr<T> LoadSettings(std::string_view path, std::string_view who) {
    static const bool registered = [] {
        Engine::Resources::RegisterDataAsset<T>();
        return true;
    }();
    (void)registered;
    auto settings = Engine::Resources::Load<T>(path);
    std::error_code ec;
    if (!settings && !std::filesystem::exists(Engine::Paths::Resource(std::string(path) + ".json"), ec))
        Engine::Debug::LogError(std::string(who) + " The settings asset '" + std::string(path) +
                                "' is missing.");
    return settings;
}

}  // namespace Sdk
