/*
 * Checks that haptic plays are recorded with their type, time and frame while a runtime lives, and
 * that gamepad rumble is an extra which leaves this record as it is. Record and rumble are reached
 * through static calls, so every test opens its own runtime, and those that turn rumble on turn it
 * off again.
 */
#include <gtest/gtest.h>

#include "app/Frame.h"
#include "platform/engine/Runtime.h"
#include "platform/haptics/Haptics.h"
#include "tests/platform/LoadedLibraries.h"

using namespace Engine;

namespace {

// First in this file: a run of every test in one process has asked for no rumble before it.
TEST(Haptics, SdlIsLoadedOnlyWhenRumbleIsAskedFor) {
    {
        // A play without rumble comes first, to show that playing alone does not load the library.
        Runtime rt;
        Haptics::Play(HapticTypes::Success);
    }
    EXPECT_FALSE(Loaded("libSDL2")) << "linked: every start of the program would load it";
    Haptics::UseGamepadRumble();
    EXPECT_TRUE(Loaded("libSDL2"));
    Haptics::StopGamepadRumble();
}

TEST(Haptics, PlaysAreRecordedInOrderWithTheirTimeAndEndWithTheRuntime) {
    {
        App::HeadlessRuntime rt;
        Haptics::Play(HapticTypes::LightImpact);
        rt.StepFrames(30, 1.f / 60.f);
        Haptics::Play(HapticTypes::Success);
        const auto played = Haptics::Played();
        ASSERT_EQ(played.size(), 2u);
        EXPECT_EQ(played[0].type, HapticTypes::LightImpact);
        EXPECT_EQ(played[1].type, HapticTypes::Success);
        // Thirty frames of 1/60 s make half a second.
        EXPECT_NEAR(played[1].time - played[0].time, 0.5, 1e-3);
        EXPECT_EQ(played[1].frame - played[0].frame, 30);
        Haptics::ClearPlayed();
        EXPECT_TRUE(Haptics::Played().empty());
        // Leaves an entry behind after the clearing, so the check below can pass only if the
        // runtime's end empties the record.
        Haptics::Play(HapticTypes::Failure);
    }
    EXPECT_TRUE(Haptics::Played().empty());
}

TEST(Haptics, RumbleIsOptionalAndNeverStopsTheRecord) {
    App::HeadlessRuntime rt;
    Haptics::UseGamepadRumble();  // with or without a controller (or controller support)
    for (auto type : {HapticTypes::Success, HapticTypes::Failure, HapticTypes::Warning,
                      HapticTypes::LightImpact, HapticTypes::HeavyImpact})
        Haptics::Play(type);
    Haptics::StopGamepadRumble();
    const auto played = Haptics::Played();
    ASSERT_EQ(played.size(), 5u);
    EXPECT_EQ(ToString(played[0].type), "Success");
    EXPECT_EQ(ToString(played[4].type), "HeavyImpact");
}

}  // namespace
