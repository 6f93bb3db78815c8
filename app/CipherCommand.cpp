// tarnfell cipher: the text cipher that protects stored progress.
#include <cstdio>

#include "app/Commands.h"
#include "core/Encryption.h"

namespace App {

namespace {

constexpr const char* kCipherHelp =
    "usage: tarnfell cipher encrypt TEXT | decrypt BASE64 | hash TEXT\n\n"
    "  encrypt  TEXT to Base64 cipher text, as the player record is stored\n"
    "  decrypt  Base64 cipher text back to text; exits 1 on malformed input\n"
    "  hash     Base64 of the MD5 digest of TEXT's UTF-16 bytes\n";

class Cipher final : public Command {
  public:
    Cipher()
        : Command("cipher", "encipher, decipher or hash a text as the game stores it",
                  kCipherHelp) {}

    void Define(CLI::App& cli) override {
        cli.require_subcommand(1);
        // The three subcommands share text_, which works because exactly one of them has to be
        // given. Run tells them apart by the kept pointers.
        encrypt_ = cli.add_subcommand("encrypt");
        encrypt_->add_option("TEXT", text_)->required();
        decrypt_ = cli.add_subcommand("decrypt");
        decrypt_->add_option("BASE64", text_)->required();
        cli.add_subcommand("hash")->add_option("TEXT", text_)->required();
    }

    int Run() override {
        // Hash is the remaining case: Define demands one subcommand, so when neither encrypt nor
        // decrypt was parsed it was hash. A fourth subcommand needs a test of its own here, or it
        // would be hashed.
        auto out = encrypt_->parsed()   ? Kelvo::Encryption::Encrypt(text_)
                   : decrypt_->parsed() ? Kelvo::Encryption::Decrypt(text_)
                                        : Kelvo::Encryption::GetHash(text_);
        // On an error nothing has gone to stdout yet; the message goes to stderr and the exit code
        // is 1.
        if (!out) return Fail(out.Error());
        // Every byte: a deciphered text may hold NUL characters.
        std::fwrite(out.Value().data(), 1, out.Value().size(), stdout);
        // This newline is not part of the result, so whoever compares bytes has to leave off the
        // last one.
        std::fputc('\n', stdout);
        return kOk;
    }

  private:
    // Owned by the CLI::App and set in Define; Run dereferences both, so Define has to come first.
    CLI::App *encrypt_ = nullptr, *decrypt_ = nullptr;
    std::string text_;
};

}  // namespace

std::unique_ptr<Command> CipherCommand() {
    return std::make_unique<Cipher>();
}

}  // namespace App
