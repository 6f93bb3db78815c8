/*
 * Checks how the two holder bases give out one shared component per type, and which lines a logger
 * lets through at each level. Every test builds its own headless runtime before it touches a
 * holder or logger, and steps a frame wherever a destruction has to show. Log captures open just
 * before the calls under test, so the counts leave out lines written during earlier setup.
 */
#include <gtest/gtest.h>

#include "app/Frame.h"
#include "core/DebugLogger.h"
#include "core/Singleton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"

using namespace Engine;
using Kelvo::Common::DebugLogger;
using Kelvo::Generics::Instancer;
using Kelvo::Generics::Singleton;

// Adds nothing to its base, so the tests see the base's behaviour alone. The class name is what
// appears in brackets in the object's name and in the log lines.
class AudioService : public Singleton<AudioService> {};
// Unlike AudioService, reading this one while no panel exists gives null instead of making an
// object.
class HudPanel : public Instancer<HudPanel> {};

namespace {

TEST(Singleton, FirstReadCreatesOneNamedObjectAndLogsOnce) {
    App::HeadlessRuntime rt;
    LogCapture log;
    AudioService* a = AudioService::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->GetName(), "[AudioService]");
    EXPECT_EQ(AudioService::Instance(), a);
    EXPECT_EQ(log.Count("A New Instance of [AudioService] Created."), 1);
    // The second read above also falls inside the capture, so a repeated creation, or a line of
    // some other kind, would raise this total.
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(AudioService::HasInstance());
    EXPECT_EQ(a->gameObject()->GetScene(), rt.Scenes().Persistent());
}

TEST(Singleton, SecondHolderDestroysItsComponentOnly) {
    App::HeadlessRuntime rt;
    AudioService* first = AudioService::Instance();
    GameObject* other = GameObject::Create("other");
    other->AddComponent<AudioService>();
    // The duplicate is looked for only after a full frame, which leaves time for a deferred
    // destruction to finish.
    rt.Step(0.016f);
    EXPECT_EQ(other->GetComponent<AudioService>(), nullptr);
    // A Ref to a destroyed object tests false, so this shows that the object outlives the
    // component it lost.
    EXPECT_TRUE(Ref<GameObject>(other));
    EXPECT_EQ(AudioService::Instance(), first);
}

TEST(Singleton, DestroyedHolderIsFoundAgainOrRecreated) {
    App::HeadlessRuntime rt;
    AudioService* first = AudioService::Instance();
    Object::Destroy(first->gameObject());
    rt.Step(0.016f);
    // Has to be asked before the next Instance() call, because that read brings a live holder
    // back.
    EXPECT_TRUE(AudioService::IsDestroyed());
    AudioService* second = AudioService::Instance();
    EXPECT_NE(second, nullptr);
    EXPECT_TRUE(AudioService::HasInstance());
}

TEST(Singleton, AfterQuitBothHoldersAnswerNone) {
    App::HeadlessRuntime rt;
    AudioService::Instance();
    // With a panel really in the scene, the null read further down comes from the quit and not
    // from an empty scene.
    GameObject::Create("hud")->AddComponent<HudPanel>();
    rt.Quit();
    LogCapture log;
    EXPECT_EQ(AudioService::Instance(), nullptr);
    EXPECT_EQ(HudPanel::Instance(), nullptr);
    // One entry for two null reads: the singleton reports the late access, the instancer stays
    // silent.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message,
              "[AudioService] is already destroyed. Returning null. Please check HasInstance first "
              "before accessing instance in destructor.");
}

TEST(Instancer, LaterOneWinsWithOneWarningLineAndNeverCreates) {
    App::HeadlessRuntime rt;
    EXPECT_EQ(HudPanel::Instance(), nullptr);
    LogCapture log;
    auto* a = GameObject::Create("a")->AddComponent<HudPanel>();
    auto* b = GameObject::Create("b")->AddComponent<HudPanel>();
    EXPECT_EQ(HudPanel::Instance(), b);
    // Two panels and one read give a single line, so neither the first panel nor the read adds its
    // own.
    EXPECT_EQ(log.Count("[Kelvo][Instancer] Multiple instances of HudPanel found!"), 1);
    EXPECT_TRUE(Ref<HudPanel>(a));  // the earlier one is left alone
    // Gone with its scene: the next read searches and finds what survives.
    Object::Destroy(b->gameObject());
    rt.Step(0.016f);
    EXPECT_EQ(HudPanel::Instance(), a);
}

TEST(DebugLogger, LevelsDecideWhatIsWritten) {
    App::HeadlessRuntime rt;
    // The callStack flag only matters at Informational: ErrorsOnly drops the info line even with
    // the flag set, and Full adds the stack even without it. For ErrorsOnly infoHasStack is not
    // looked at, as there is no info line.
    struct Case {
        DebugLogger::LoggingLevel level;
        bool callStack;
        size_t infos, warnings;
        bool infoHasStack;
    } cases[] = {
        {DebugLogger::LoggingLevel::ErrorsOnly, true, 0, 0, false},
        {DebugLogger::LoggingLevel::Informational, false, 1, 0, false},
        {DebugLogger::LoggingLevel::Informational, true, 1, 0, true},
        {DebugLogger::LoggingLevel::Full, false, 1, 1, true},
    };
    for (const auto& c : cases) {
        DebugLogger logger("[Svc]:", c.level, c.callStack);
        LogCapture log;
        logger.Log("hello");
        logger.LogWarning("careful");
        logger.LogError("broken");
        auto infos = log.Messages(LogType::Info);
        EXPECT_EQ(infos.size(), c.infos);
        EXPECT_EQ(log.Messages(LogType::Warning).size(), c.warnings);
        if (!infos.empty()) {
            // rfind with position 0 matches only at the start, so a call stack may follow the
            // text. The next check takes anything beyond the bare text as that stack.
            EXPECT_EQ(infos[0].rfind("[Svc]:hello", 0), 0u);
            EXPECT_EQ(infos[0] != "[Svc]:hello", c.infoHasStack);
        }
        auto errors = log.Messages(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("[Svc]:broken\n\n", 0), 0u);  // always with the call stack
        EXPECT_GT(errors[0].size(), std::string("[Svc]:broken\n\n").size());
    }
}

TEST(DebugLogger, ForceEnabledWritesEverything) {
    App::HeadlessRuntime rt;
    DebugLogger logger("", DebugLogger::LoggingLevel::ErrorsOnly, false);
    // The switch is static and so shared by all loggers. It is turned off again before the checks,
    // or later tests would log at the wrong level.
    DebugLogger::ForceEnabled = true;
    LogCapture log;
    logger.Log("a");
    logger.LogWarning("b");
    DebugLogger::ForceEnabled = false;
    EXPECT_EQ(log.Messages(LogType::Info).size(), 1u);
    EXPECT_EQ(log.Messages(LogType::Warning).size(), 1u);
    // Forcing the output leaves the logger's own settings as they were constructed.
    EXPECT_TRUE(logger.PrintCallStack() == false && logger.IsLoggingOn() == false);
}

}  // namespace
