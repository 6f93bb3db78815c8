/*
 * Pins the stored form of saved progress: text is zero-padded to 16-byte blocks, enciphered and
 * carried as Base64, and the tests compare this with fixed results before going back the other
 * way. The keys are static state, read from a settings asset or set in code, so the fixtures reset
 * them around a test. A derived fixture also points the asset path at a temporary directory to try
 * missing, broken and late settings. Blocking and future-returning forms are held to the same
 * results. Hashing and integer scrambling follow without a fixture.
 */
#include "core/Encryption.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/crypto/Crypto.h"
#include "platform/engine/Paths.h"

namespace {

using Kelvo::Encryption;
using namespace std::string_literals;
namespace fs = std::filesystem;

std::string TextOf(const Encryption::Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}
Encryption::Bytes BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed call
// yields "", which is also the cipher text of empty text, so only the recorded failure tells the
// two apart.
std::string MustEncrypt(std::string_view text) {
    auto r = Encryption::Encrypt(text);
    EXPECT_TRUE(r.Ok()) << r.Error();
    return r.Ok() ? r.Value() : "";
}

// Keys are static, so a test that calls SetKeys would change the results of the next one.
// Resetting on both sides keeps the tests independent of their order.
class Cipher : public ::testing::Test {
  protected:
    void SetUp() override { Encryption::ResetKeys(); }
    void TearDown() override { Encryption::ResetKeys(); }
};

// Expected values computed independently (Python hashlib PBKDF2 + `openssl enc -nopad` over the
// zero-padded text); they pin the stored format of saved progress.
TEST_F(Cipher, KnownCipherTextsFromTheSettingsAsset) {
    // The third text is 19 bytes: five Arabic letters of two bytes each, a space and eight ASCII
    // letters. It is padded to 32 bytes, which Base64 turns into 44 characters.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"Cash":100,"SelectedCharacterSkin":0,"OwnedCharacterSkins":[0],"CurrentLevel":0,"LevelsPlayed":[]})",
         "SbqP4FtGDehlaag5gq3krrpZLxW2ZoLWmtR5bMBTvyHNicqdpfrxTmWkOHZt4faPnOnLPeYk8EhKl8DMUaluZGTpe"
         "W2"
         "g5e+jjhz7mdaK/z+88c2rQKdrDpUkOpkIj1xGxL/R64ctC8pnoi/VrCXsXw=="},
        {"Hello", "Vrg3Wo/FiLk4NDboyaUuoA=="},
        {"مرحبا Tarnfell", "VS50EL133ghX0JHGAdketk+tehiW7JGQO0Bn8b0or0I="},
    };
    for (const auto& [plain, cipher] : cases) {
        EXPECT_EQ(MustEncrypt(plain), cipher) << plain;
        auto back = Encryption::Decrypt(cipher);
        ASSERT_TRUE(back.Ok()) << back.Error();
        EXPECT_EQ(back.Value(), plain);
    }
}

TEST_F(Cipher, RoundTripsAndPadsToWholeBlocks) {
    struct Case {
        std::string text;
        size_t cipherBytes;
    };
    const Case cases[] = {
        {"", 0},
        {"a", 16},
        {"0123456789abcdef", 16},   // exactly one block: no padding block
        {"0123456789abcdefg", 32},  // one byte more: a second block
        {"عربي", 16},               // 8 UTF-8 bytes
        {"éééééééé", 16},           // 16 bytes of two-byte characters
        {"😀 emoji 😀 beyond the BMP", 32},
    };
    for (const auto& c : cases) {
        const std::string cipher = MustEncrypt(c.text);
        auto raw = Engine::Crypto::Base64Decode(cipher);
        ASSERT_TRUE(raw.Ok()) << raw.Error();
        EXPECT_EQ(raw.Value().size(), c.cipherBytes) << c.text;
        // Base64 writes four characters for each started group of three bytes: 16 bytes give (16 +
        // 2) / 3 * 4 = 24 characters, 32 give 44.
        EXPECT_EQ(cipher.size(), (c.cipherBytes + 2) / 3 * 4) << c.text;
        auto back = Encryption::Decrypt(cipher);
        ASSERT_TRUE(back.Ok()) << back.Error();
        EXPECT_EQ(back.Value(), c.text);
        EXPECT_EQ(MustEncrypt(c.text), cipher) << "same text, same cipher text";
    }
}

TEST_F(Cipher, TrailingNulCharactersAreLostOnTheWayBack) {
    // Padding is zero bytes with no length stored, so zeros at the end of the text look like
    // padding and go with it; the one inside "a\0b" stays. Without the s suffix the strings would
    // end at their first zero.
    for (const auto& [plain, expected] :
         {std::pair{"abc\0\0"s, "abc"s}, std::pair{"\0"s, ""s}, std::pair{"a\0b\0"s, "a\0b"s}}) {
        auto back = Encryption::Decrypt(MustEncrypt(plain));
        ASSERT_TRUE(back.Ok()) << back.Error();
        EXPECT_EQ(back.Value(), expected);
    }
}

TEST_F(Cipher, InvalidUtf8IsReplacedNotPassedOn) {
    // One U+FFFD stands for each longest run that could still have begun a valid character. ED may
    // not be followed by A0, so ED, A0 and 80 are replaced one by one, while E2 82 is a valid
    // beginning and gives a single mark.
    const std::pair<std::string, std::string> cases[] = {
        {"A\xC3(", "A\uFFFD("},                        // lead byte without continuation
        {"\xFF", "\uFFFD"},                            // never valid
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},        // encoded surrogate
        {"\xC0\xAF", "\uFFFD\uFFFD"},                  // overlong
        {"ok\xE2\x82", "ok\uFFFD"},                    // cut short by the zero padding
        {"\xF0\x9F\x98\x80\x80", "\U0001F600\uFFFD"},  // stray continuation byte
    };
    for (const auto& [bytes, expected] : cases) {
        auto cipher = Encryption::EncryptBytesAsync(BytesOf(bytes)).get();
        ASSERT_TRUE(cipher.Ok()) << cipher.Error();
        auto back = Encryption::Decrypt(Engine::Crypto::Base64Encode(cipher.Value()));
        ASSERT_TRUE(back.Ok()) << back.Error();
        EXPECT_EQ(back.Value(), expected);
    }
}

TEST_F(Cipher, DecryptRejectsMalformedBase64AndPartialBlocks) {
    // Both are well-formed Base64, so it is the decoded length that must be refused: 15 and 17 are
    // not multiples of 16.
    const std::string partial15 = Engine::Crypto::Base64Encode(Encryption::Bytes(15, 7));
    const std::string partial17 = Engine::Crypto::Base64Encode(Encryption::Bytes(17, 7));
    for (const std::string& text : {"not base64!"s, "Vrg3Wo/FiLk4NDboyaUuoA"s,
                                    "Vrg3Wo/FiLk4NDboyaUuoA==\n"s, "Zg=="s, partial15, partial17}) {
        auto r = Encryption::Decrypt(text);
        EXPECT_FALSE(r.Ok()) << text;
        EXPECT_FALSE(r.Error().empty());
        auto a = Encryption::DecryptAsync(text).get();
        EXPECT_FALSE(a.Ok()) << text;
        EXPECT_EQ(a.Error(), r.Error());
    }
    auto bytes = Encryption::DecryptBytesAsync(Encryption::Bytes(5)).get();
    ASSERT_FALSE(bytes.Ok());
    EXPECT_NE(bytes.Error().find("16-byte blocks"), std::string::npos) << bytes.Error();
}

TEST_F(Cipher, AsyncFormsAgreeWithTheBlockingOnes) {
    const std::string text = "Kelvo: مرحبا";
    auto cipher = Encryption::EncryptAsync(text).get();
    ASSERT_TRUE(cipher.Ok()) << cipher.Error();
    EXPECT_EQ(cipher.Value(), MustEncrypt(text));
    auto back = Encryption::DecryptAsync(cipher.Value()).get();
    ASSERT_TRUE(back.Ok()) << back.Error();
    EXPECT_EQ(back.Value(), text);

    auto raw = Encryption::EncryptBytesAsync(BytesOf(text)).get();
    ASSERT_TRUE(raw.Ok()) << raw.Error();
    EXPECT_EQ(Engine::Crypto::Base64Encode(raw.Value()), cipher.Value());
}

TEST_F(Cipher, DecryptBytesAsyncAnswersThePaddingToo) {
    auto raw = Engine::Crypto::Base64Decode(MustEncrypt("abcde"));
    ASSERT_TRUE(raw.Ok()) << raw.Error();
    auto plain = Encryption::DecryptBytesAsync(raw.Value()).get();
    ASSERT_TRUE(plain.Ok()) << plain.Error();
    // Five characters leave 16 - 5 = 11 zero bytes. A caller of the byte form who wants text has
    // to strip them, as Decrypt does.
    EXPECT_EQ(TextOf(plain.Value()), "abcde"s + std::string(11, '\0'));
}

TEST_F(Cipher, OtherKeysGiveOtherCipherTextAndNoiseOnTheWayBack) {
    const std::string ours = MustEncrypt("Hello");
    Encryption::SetKeys("another password", "another salt", "0123456789abcdef");
    const std::string theirs = MustEncrypt("Hello");
    EXPECT_NE(theirs, ours);
    // The block length is still right, so decrypting succeeds and yields unrelated text. A
    // successful result therefore does not prove that the keys were the right ones.
    auto noise = Encryption::Decrypt(ours);
    ASSERT_TRUE(noise.Ok()) << "there is no integrity check";
    EXPECT_NE(noise.Value(), "Hello");
    Encryption::ResetKeys();
    EXPECT_EQ(MustEncrypt("Hello"), ours);
}

// Runs the cipher against a private asset directory that starts without a settings file. The asset
// path is shared state, so the old one is kept and put back; otherwise later tests would look in a
// deleted directory.
class CipherSettings : public Cipher {
  protected:
    void SetUp() override {
        Cipher::SetUp();
        original_ = Engine::Paths::Assets();
        dir_ = fs::temp_directory_path() /
               ("tarnfell-cipher-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "resources");
        Engine::Paths::SetAssets(dir_);
    }
    void TearDown() override {
        Engine::Paths::SetAssets(original_);
        fs::remove_all(dir_);
        Cipher::TearDown();
    }
    void WriteSettings(const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the next call reads it.
        std::ofstream(dir_ / "resources" / Encryption::kSettingsResource, std::ios::binary) << text;
    }
    // Every operation fails with `fragment` in its message, and none falls back to other keys.
    void ExpectEveryOperationFails(const std::string& fragment) {
        auto check = [&](const std::string& what, bool ok, const std::string& error) {
            EXPECT_FALSE(ok) << what;
            EXPECT_NE(error.find(fragment), std::string::npos) << what << ": " << error;
        };
        auto status = Encryption::Status();
        check("Status", status.Ok(), status.Error());
        auto e = Encryption::Encrypt("Hello");
        check("Encrypt", e.Ok(), e.Error());
        // Well-formed cipher text of exactly one block, so the input itself gives no reason to
        // fail.
        auto d = Encryption::Decrypt("Vrg3Wo/FiLk4NDboyaUuoA==");
        check("Decrypt", d.Ok(), d.Error());
        auto ea = Encryption::EncryptAsync("Hello").get();
        check("EncryptAsync", ea.Ok(), ea.Error());
        auto da = Encryption::DecryptAsync("Vrg3Wo/FiLk4NDboyaUuoA==").get();
        check("DecryptAsync", da.Ok(), da.Error());
        auto eb = Encryption::EncryptBytesAsync(BytesOf("Hello")).get();
        check("EncryptBytesAsync", eb.Ok(), eb.Error());
        auto db = Encryption::DecryptBytesAsync(Encryption::Bytes(16)).get();
        check("DecryptBytesAsync", db.Ok(), db.Error());
    }

    fs::path original_;
    fs::path dir_;
};

// Each failure names the asset and, where one is at fault, the field.
TEST_F(CipherSettings, MissingOrMalformedSettingsFailEveryOperation) {
    ExpectEveryOperationFails("Cipher-Settings.json\": the file cannot be opened");

    const struct {
        std::string text, fragment;
    } bad[] = {
        {"", "not a JSON object"},
        {"HashKey=Lk3", "not a JSON object"},
        {R"(["Lk3;Wq8sGv+Yt0e"])", "not a JSON object"},
        {R"({"HashKey":"Lk3;Wq8sGv+Yt0e","SaltKey":"7E19F0D4A2C86B3159DE0F7A4C21B968"})",
         "the member \"VIKey\" is missing"},
        {R"({"HashKey":"Lk3;Wq8sGv+Yt0e","SaltKey":"7E19F0D4A2C86B3159DE0F7A4C21B968","VIKey":16})",
         "\"VIKey\" must be a text"},
        {R"({"HashKey":"Lk3;Wq8sGv+Yt0e","SaltKey":"7E19F0D4A2C86B3159DE0F7A4C21B968","VIKey":"yR4$qLw9@Zc2&Vn"})",
         "\"VIKey\" must be 16 bytes, not 15"},
        {R"({"HashKey":"","SaltKey":"7E19F0D4A2C86B3159DE0F7A4C21B968","VIKey":"yR4$qLw9@Zc2&Vn8"})",
         "\"HashKey\" must not be empty"},
        {R"({"HashKey":"Lk3;Wq8sGv+Yt0e","SaltKey":"","VIKey":"yR4$qLw9@Zc2&Vn8"})",
         "\"SaltKey\" must not be empty"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        // Clears the key state left by the previous case, so that this case's file decides the
        // outcome.
        Encryption::ResetKeys();
        WriteSettings(c.text);
        ExpectEveryOperationFails("Cipher-Settings.json\": " + c.fragment);
    }
}

TEST_F(CipherSettings, UnusableKeysSetInCodeFailEveryOperation) {
    // The vector is one byte too long. No settings file exists here, yet the message speaks of the
    // vector, so keys set in code are used in place of the asset.
    Encryption::SetKeys("Lk3;Wq8sGv+Yt0e", "7E19F0D4A2C86B3159DE0F7A4C21B968", "yR4$qLw9@Zc2&Vn8!");
    ExpectEveryOperationFails("\"VIKey\" must be 16 bytes, not 17");
}

TEST_F(CipherSettings, ASettingsFileWrittenLaterIsPickedUp) {
    ExpectEveryOperationFails("Cipher-Settings.json");
    // No ResetKeys stands between the failure and the retry: a failed read must not be remembered.
    WriteSettings(
        R"({"HashKey":"Lk3;Wq8sGv+Yt0e","SaltKey":"7E19F0D4A2C86B3159DE0F7A4C21B968","VIKey":"yR4$qLw9@Zc2&Vn8"})");
    EXPECT_EQ(MustEncrypt("Hello"), "Vrg3Wo/FiLk4NDboyaUuoA==");
}

TEST(CipherHash, Md5OfUtf16LittleEndianBytes) {
    struct Case {
        std::string raw, hash;
        int32_t intHash;
    };
    // The integer is the first four digest bytes read as a little-endian signed number. For empty
    // text the digest starts D4 1D 8C D9, which is 0xD98C1DD4 and, as a signed value, -645128748.
    const Case cases[] = {
        {"", "1B2M2Y8AsgTpgAmY7PhCfg==", -645128748},
        {"Tarnfell", "1BS9L5MoeQKDzV5gPIAwCQ==", 800920788},
        {"مرحبا", "TRjovRWYd/IQuTVI0d9Tzw==", -1108862899},
        {"a😀b", "D13BzLwxpQiqcayvH5qvag==", -859742961},  // a surrogate pair
    };
    for (const auto& c : cases) {
        auto hash = Encryption::GetHash(c.raw);
        ASSERT_TRUE(hash.Ok()) << hash.Error();
        EXPECT_EQ(hash.Value(), c.hash) << c.raw;
        auto intHash = Encryption::GetIntHash(c.raw);
        ASSERT_TRUE(intHash.Ok()) << intHash.Error();
        EXPECT_EQ(intHash.Value(), c.intHash) << c.raw;
    }
}

TEST(CipherInt, ScrambleIsExactlyReversibleOverItsRange) {
    EXPECT_EQ(Encryption::EncryptInt(0), Encryption::kIntOffset);
    EXPECT_EQ(Encryption::EncryptInt(10), 10 * Encryption::kIntFactor + Encryption::kIntOffset);
    int mismatches = 0;
    // kIntExactRange must stay below INT32_MAX, or the loop condition would hold for every int32_t
    // and ++v would overflow.
    for (int32_t v = -Encryption::kIntExactRange; v <= Encryption::kIntExactRange; ++v)
        if (Encryption::DecryptInt(Encryption::EncryptInt(v)) != v) ++mismatches;
    EXPECT_EQ(mismatches, 0);
    // Far outside the range the result saturates instead of overflowing.
    EXPECT_EQ(Encryption::EncryptInt(INT32_MAX), INT32_MAX);
    EXPECT_EQ(Encryption::EncryptInt(INT32_MIN), INT32_MIN);
}

}  // namespace
