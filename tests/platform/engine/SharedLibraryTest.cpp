/*
 * Looks up C library functions by file and name through SharedLibraries, and checks that the first
 * failure sticks to the object.
 */
#include "platform/engine/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Engine::SharedLibraries;

TEST(SharedLibraries, FunctionsAreFoundInTheNamedFile) {
    SharedLibraries libraries;
    // The lookup gives an untyped address, so the cast takes its signature from the declared
    // strlen; calling it then proves that the address is the right function.
    auto length = reinterpret_cast<decltype(&std::strlen)>(libraries.Find("libc.so.6", "strlen"));
    ASSERT_NE(length, nullptr) << libraries.Error();
    EXPECT_EQ(length("four"), 4u);
    EXPECT_NE(libraries.Find("libc.so.6", "memcpy"), nullptr);
    EXPECT_FALSE(libraries.Failed());
}

// A missing file or function is told once, by name, and every later lookup answers none, so a
// facility never runs with half its functions.
TEST(SharedLibraries, TheFirstMissingFileOrFunctionIsKeptAndEndsTheLookups) {
    struct Case {
        const char* file;
        const char* name;
        const char* inError;
    };
    const Case cases[] = {
        {"libtarnfell-missing.so.1", "anything", "libtarnfell-missing.so.1"},
        {"libc.so.6", "tarnfell_no_such_function", "tarnfell_no_such_function"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SharedLibraries libraries;
        EXPECT_EQ(libraries.Find(c.file, c.name), nullptr);
        ASSERT_TRUE(libraries.Failed());
        EXPECT_EQ(libraries.FailedFile(), c.file);
        EXPECT_NE(libraries.Error().find(c.inError), std::string::npos) << libraries.Error();
        // The first test finds this same function, so null here comes from the earlier failure and
        // not from the lookup itself. FailedFile must still name the first culprit afterwards.
        EXPECT_EQ(libraries.Find("libc.so.6", "strlen"), nullptr);
        EXPECT_EQ(libraries.FailedFile(), c.file);
    }
}

}  // namespace
