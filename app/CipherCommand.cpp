// tarnfell cipher: the text cipher that protects stored progress.
#include <cstdio>

#include "app/Commands.h"
#include "core/Encryption.h"

namespace App {

namespace {

int Run(const Command& self, std::vector<std::string>& args) {
    if (args.size() != 2) return UsageError(self, "give an action and one text");
    const std::string& action = args[0];
    Engine::Result<std::string> out = Engine::Failure{""};
    if (action == "encrypt")
        out = Kelvo::Encryption::Encrypt(args[1]);
    else if (action == "decrypt")
        out = Kelvo::Encryption::Decrypt(args[1]);
    else if (action == "hash")
        out = Kelvo::Encryption::GetHash(args[1]);
    else
        return UsageError(self, "unknown action '" + action + "'");
    if (!out) return Fail(out.Error());
    std::printf("%s\n", out.Value().c_str());
    return kOk;
}

}  // namespace

Command CipherCommand() {
    Command c;
    c.name = "cipher";
    c.summary = "encipher, decipher or hash a text as the game stores it";
    c.help =
        "usage: tarnfell cipher encrypt TEXT | decrypt BASE64 | hash TEXT\n\n"
        "  encrypt  TEXT to Base64 cipher text, as the player record is stored\n"
        "  decrypt  Base64 cipher text back to text; exits 1 on malformed input\n"
        "  hash     Base64 of the MD5 digest of TEXT's UTF-16 bytes\n";
    c.run = [c](std::vector<std::string>& args) { return Run(c, args); };
    return c;
}

}  // namespace App
