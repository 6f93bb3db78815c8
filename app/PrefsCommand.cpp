// tarnfell prefs: inspect and edit the preferences store.
#include <cmath>
#include <cstdio>

#include "app/Commands.h"
#include "platform/engine/CharConv.h"
#include "platform/prefs/PlayerPrefs.h"

namespace App {

namespace {

using Engine::PlayerPrefs;

// Passes only when the whole text is one number: parsing must succeed, stop exactly at the end and
// have had something to read. "12" passes, while "12x" stops at the x and is refused. Read out
// only after a true result, since callers pass it in uninitialised.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = Engine::FromChars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

std::string Show(const Engine::PrefEntry& e) {
    if (auto* i = std::get_if<int32_t>(&e.Value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&e.Value)) {
        char text[32];
        // Nine significant digits are enough to tell any two 32-bit floats apart, so the printed
        // text can be given back to set without changing the value; 0.1f shows as 0.100000001. The
        // longest result, with sign, point and exponent, fits well within the 32 bytes.
        std::snprintf(text, sizeof text, "%.9g", *f);
        return text;
    }
    return std::get<std::string>(e.Value);
}

constexpr const char* kPrefsHelp =
    "usage: tarnfell prefs list | get KEY | set KEY int|float|string VALUE | delete KEY\n\n"
    "  list     every key with its type and value, one per line (tab separated)\n"
    "  get      the value of KEY; exits 1 when there is no such key\n"
    "  set      stores VALUE under KEY with the given type (replacing any other type)\n"
    "  delete   removes KEY; exits 1 when there is no such key\n\n"
    "The store is prefs.sqlite in the data directory (see --data-dir).\n"
    "Example: tarnfell prefs set Language int 1   (English from the next start)\n";

// The parser fills the fields through the references Define hands it, and Run then acts on them,
// so Define must come first and the object must outlive the parse.
class Prefs final : public Command {
  public:
    Prefs() : Command("prefs", "inspect and edit the preferences store", kPrefsHelp) {}

    void Define(CLI::App& cli) override {
        cli.require_subcommand(1);
        list_ = cli.add_subcommand("list");
        get_ = cli.add_subcommand("get");
        // get, set and delete can share key_ because exactly one action is accepted per run.
        get_->add_option("KEY", key_)->required();
        set_ = cli.add_subcommand("set");
        set_->add_option("KEY", key_)->required();
        set_->add_option("TYPE", type_)
            ->required()
            ->check(CLI::IsMember({"int", "float", "string"}));
        set_->add_option("VALUE", value_)->required();
        delete_ = cli.add_subcommand("delete");
        delete_->add_option("KEY", key_)->required();
    }

    int Run() override {
        if (!OpenStore()) return kFailed;
        if (list_->parsed()) return List();
        // Handled before the search below, because set may name a key that does not exist yet.
        if (set_->parsed()) return Set();
        auto entries = PlayerPrefs::Entries();
        if (!entries) return Fail(entries.Error());
        for (const auto& e : entries.Value()) {
            // Past this test the key exists and the action is get or delete; a missing key runs
            // out of the loop to the failure at the end.
            if (e.Key != key_) continue;
            if (get_->parsed()) {
                std::printf("%s\n", Show(e).c_str());
                return kOk;
            }
            // Returns straight after deleting, so the loop never goes on over entries read before
            // the store changed.
            auto deleted = PlayerPrefs::TryDeleteKey(key_);
            return deleted ? kOk : Fail(deleted.Error());
        }
        return Fail("no key '" + key_ + "' in " + PlayerPrefs::Path().string());
    }

  private:
    int List() {
        auto entries = PlayerPrefs::Entries();
        if (!entries) return Fail(entries.Error());
        for (const auto& e : entries.Value())
            std::printf("%s\t%s\t%s\n", e.Key.c_str(),
                        std::string(Engine::ToString(e.Type)).c_str(), Show(e).c_str());
        return kOk;
    }

    int Set() {
        // Only a starting value: each branch below either replaces it or returns early. A value
        // that does not parse is a usage error, while a write the store refuses is a plain
        // failure.
        Engine::Result<void> written = Engine::Failure{"unknown type"};
        if (type_ == "int") {
            int32_t v;
            if (!ParseNumber(value_, v))
                return UsageError("'" + value_ + "' is not a 32-bit integer");
            written = PlayerPrefs::TrySetInt(key_, v);
        } else if (type_ == "float") {
            float v;
            // The order matters: v has no value until ParseNumber succeeds. The finite test is
            // needed because text such as "inf" or "nan" can parse as a float.
            if (!ParseNumber(value_, v) || !std::isfinite(v))
                return UsageError("'" + value_ + "' is not a number");
            written = PlayerPrefs::TrySetFloat(key_, v);
        } else {
            written = PlayerPrefs::TrySetString(key_, value_);
        }
        return written ? kOk : Fail(written.Error());
    }

    // Set in Define and owned by the parser; null before that, so Run cannot be called first.
    CLI::App *list_ = nullptr, *get_ = nullptr, *set_ = nullptr, *delete_ = nullptr;
    std::string key_, type_, value_;
};

}  // namespace

std::unique_ptr<Command> PrefsCommand() {
    return std::make_unique<Prefs>();
}

}  // namespace App
