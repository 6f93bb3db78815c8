// tarnfell prefs: inspect and edit the preferences store.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/Commands.h"
#include "platform/prefs/PlayerPrefs.h"

namespace App {

namespace {

using Engine::PlayerPrefs;

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

std::string Show(const Engine::PrefEntry& e) {
    if (auto* i = std::get_if<int32_t>(&e.Value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&e.Value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", *f);
        return text;
    }
    return std::get<std::string>(e.Value);
}

int Run(const Command& self, std::vector<std::string>& args) {
    if (args.empty()) return UsageError(self, "which action: list, get, set or delete?");
    const std::string action = args[0];
    const size_t expected = action == "list"                        ? 1
                            : action == "get" || action == "delete" ? 2
                            : action == "set"                       ? 4
                                                                    : 0;
    if (expected == 0) return UsageError(self, "unknown action '" + action + "'");
    if (args.size() != expected)
        return UsageError(
            self, "'" + action + "' takes " + std::to_string(expected - 1) + " argument(s)");
    if (!OpenStore()) return kFailed;

    if (action == "list") {
        auto entries = PlayerPrefs::Entries();
        if (!entries) return Fail(entries.Error());
        for (const auto& e : entries.Value())
            std::printf("%s\t%s\t%s\n", e.Key.c_str(),
                        std::string(Engine::ToString(e.Type)).c_str(), Show(e).c_str());
        return kOk;
    }
    const std::string& key = args[1];
    if (action == "get" || action == "delete") {
        auto entries = PlayerPrefs::Entries();
        if (!entries) return Fail(entries.Error());
        for (const auto& e : entries.Value()) {
            if (e.Key != key) continue;
            if (action == "get") {
                std::printf("%s\n", Show(e).c_str());
                return kOk;
            }
            auto deleted = PlayerPrefs::TryDeleteKey(key);
            return deleted ? kOk : Fail(deleted.Error());
        }
        return Fail("no key '" + key + "' in " + PlayerPrefs::Path().string());
    }
    // set KEY TYPE VALUE
    const std::string& type = args[2];
    const std::string& value = args[3];
    Engine::Result<void> written = Engine::Failure{"unknown type"};
    if (type == "int") {
        int32_t v;
        if (!ParseNumber(value, v))
            return UsageError(self, "'" + value + "' is not a 32-bit integer");
        written = PlayerPrefs::TrySetInt(key, v);
    } else if (type == "float") {
        float v;
        if (!ParseNumber(value, v) || !std::isfinite(v))
            return UsageError(self, "'" + value + "' is not a number");
        written = PlayerPrefs::TrySetFloat(key, v);
    } else if (type == "string") {
        written = PlayerPrefs::TrySetString(key, value);
    } else {
        return UsageError(self, "the type must be int, float or string, not '" + type + "'");
    }
    return written ? kOk : Fail(written.Error());
}

}  // namespace

Command PrefsCommand() {
    Command c;
    c.name = "prefs";
    c.summary = "inspect and edit the preferences store";
    c.help =
        "usage: tarnfell prefs list | get KEY | set KEY int|float|string VALUE | delete KEY\n\n"
        "  list     every key with its type and value, one per line (tab separated)\n"
        "  get      the value of KEY; exits 1 when there is no such key\n"
        "  set      stores VALUE under KEY with the given type (replacing any other type)\n"
        "  delete   removes KEY; exits 1 when there is no such key\n\n"
        "The store is prefs.sqlite in the data directory (see --data-dir).\n"
        "Example: tarnfell prefs set Language int 1   (English from the next start)\n";
    c.run = [c](std::vector<std::string>& args) { return Run(c, args); };
    return c;
}

}  // namespace App
