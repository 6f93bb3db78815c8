/*
 * Holds the key derivation, digest, AES-CBC and Base64 functions to published test vectors, and
 * checks that bad input comes back as a failed result. Binary values go through the two hex
 * helpers, so expectations are written as text and a mismatch prints readably. Results are
 * asserted to be Ok before their value is read. The tests share no fixture, but the first one
 * depends on process-wide state, namely which libraries are loaded, so its place in the order
 * matters.
 */
#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/LoadedLibraries.h"

namespace {

using namespace Engine::Crypto;

// The high four bits come first and both digits are written, so 0x0b gives "0b". Digits are
// lowercase, and the expected strings must be too, since they are compared as text.
std::string Hex(std::span<const uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Takes two digits at a time; an odd last digit is dropped, so "2b7" gives the single byte 0x2b.
// std::stoi throws if a pair does not start with a hex digit.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// First in this file: a run of every test in one process has asked for no key or digest before it.
TEST(Crypto, LibcryptoIsLoadedOnlyWhenAKeyCipherOrDigestIsAskedFor) {
    EXPECT_EQ(Base64Encode(AsBytes("any")), "YW55");
    // Must stay between the two calls: it shows that Base64 alone did not load the library, and
    // the digest below does load it.
    EXPECT_FALSE(Loaded("libcrypto")) << "linked: every start of the program would load it";
    EXPECT_TRUE(Md5(AsBytes("any")));
    EXPECT_TRUE(Loaded("libcrypto"));
}

TEST(Crypto, Pbkdf2HmacSha1MatchesRfc6070) {
    struct Case {
        std::string password, salt;
        int iterations;
        size_t length;
        const char* expected;
    };
    // The lengths matter: SHA-1 yields 20 bytes, so 25 needs a second derived block and 16 cuts
    // the first one short. The last case passes explicit sizes because a string built from the
    // bare literal would end at the NUL, leaving "pass" and "sa".
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
         "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        auto key = Pbkdf2HmacSha1(AsBytes(c.password), AsBytes(c.salt), c.iterations, c.length);
        ASSERT_TRUE(key.Ok()) << key.Error();
        EXPECT_EQ(Hex(key.Value()), c.expected) << c.password << " / " << c.iterations;
    }
    EXPECT_FALSE(Pbkdf2HmacSha1(AsBytes("p"), AsBytes("s"), 0, 20).Ok());
}

TEST(Crypto, Md5MatchesRfc1321TestSuite) {
    // The 62-character text fits one 64-byte block but leaves no room for MD5's padding and
    // length, which forces a second block; the 80-character text spills over by itself.
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, expected] : cases) {
        auto digest = Md5(AsBytes(text));
        ASSERT_TRUE(digest.Ok()) << digest.Error();
        EXPECT_EQ(Hex(digest.Value()), expected) << text;
    }
}

// NIST SP 800-38A, F.2.5 / F.2.6 (CBC-AES256).
TEST(Crypto, Aes256CbcMatchesNistVectorBothWays) {
    const Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const std::string plainHex =
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
    const std::string cipherHex =
        "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
        "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";
    // 64 bytes in must give exactly 64 out: the cipher adds no padding, where PKCS#7 would append
    // a block and give 80.
    auto cipher = Aes256CbcEncrypt(key, iv, FromHex(plainHex));
    ASSERT_TRUE(cipher.Ok()) << cipher.Error();
    EXPECT_EQ(Hex(cipher.Value()), cipherHex);
    auto plain = Aes256CbcDecrypt(key, iv, FromHex(cipherHex));
    ASSERT_TRUE(plain.Ok()) << plain.Error();
    EXPECT_EQ(Hex(plain.Value()), plainHex);

    // No blocks in, no blocks out, and this counts as success rather than an error.
    auto empty = Aes256CbcEncrypt(key, iv, Bytes{});
    ASSERT_TRUE(empty.Ok()) << empty.Error();
    EXPECT_TRUE(empty.Value().empty());
}

TEST(Crypto, AesRejectsPartialBlocksAndWrongKeyOrVectorSizes) {
    const Bytes key(32, 1), iv(16, 2);
    // Lengths just off one block, at both ends, and one short of two.
    for (size_t n : {1u, 15u, 17u, 31u}) {
        EXPECT_FALSE(Aes256CbcEncrypt(key, iv, Bytes(n)).Ok()) << n;
        auto r = Aes256CbcDecrypt(key, iv, Bytes(n));
        ASSERT_FALSE(r.Ok()) << n;
        EXPECT_NE(r.Error().find("16-byte blocks"), std::string::npos) << r.Error();
    }
    // A 16-byte key would suit AES-128 but is refused here.
    EXPECT_FALSE(Aes256CbcEncrypt(Bytes(16, 1), iv, Bytes(16)).Ok());
    EXPECT_FALSE(Aes256CbcDecrypt(key, Bytes(15, 2), Bytes(16)).Ok());
    EXPECT_FALSE(Aes256CbcDecrypt(key, Bytes(17, 2), Bytes(16)).Ok());
}

// RFC 4648, section 10.
TEST(Crypto, Base64MatchesRfc4648BothWays) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(AsBytes(plain)), encoded);
        auto decoded = Base64Decode(encoded);
        ASSERT_TRUE(decoded.Ok()) << encoded << ": " << decoded.Error();
        EXPECT_EQ(std::string(decoded.Value().begin(), decoded.Value().end()), plain);
    }
    // Every byte value once. As 256 is 85 * 3 + 1, the text also ends in a padded group, "/w==".
    const Bytes all = [] {
        Bytes b;
        for (int i = 0; i < 256; ++i)
            b.push_back(static_cast<uint8_t>(i));
        return b;
    }();
    auto back = Base64Decode(Base64Encode(all));
    ASSERT_TRUE(back.Ok()) << back.Error();
    EXPECT_EQ(back.Value(), all);
}

TEST(Crypto, StrictBase64DecodeRejectsEverythingButTheCanonicalForm) {
    using namespace std::string_view_literals;
    // "Zh==" carries the same byte as "Zg==": h is 100001 and g is 100000, and only the top two
    // bits are used. The sv suffix keeps the NUL inside the view, so that text has a valid length
    // of 4 and fails on its content.
    const std::string_view rejected[] = {
        "Zg",      // padding missing
        "Zg=",     // padding short
        "Zm9",     // not a multiple of 4
        "Zg==\n",  // line break
        "Zm9v\r\nYmFy",
        " Zm9v",  // whitespace
        "Zm 9v",        "Zm9v\tYmFy",
        "Zg==Zg==",  // text after the padding
        "Zm9v====",
        "Zg=a",  // data after "="
        "Z===",  // padding too long
        "====",         "=Zm9",
        "Zh==",  // non-zero leftover bits
        "Zm9=",
        "Zm-v",  // URL-safe alphabet is not ours
        "Zm_v",
        "Zm9v*mFy",  // outside any alphabet
        "Zm\0v"sv,   // embedded NUL
    };
    for (const auto text : rejected) {
        auto r = Base64Decode(text);
        EXPECT_FALSE(r.Ok()) << "accepted: " << text;
        if (!r.Ok()) {
            // rfind from position 0 can only match at the start, so this is a prefix check.
            EXPECT_EQ(r.Error().rfind("Base64: ", 0), 0u) << r.Error();
        }
    }
}

}  // namespace
