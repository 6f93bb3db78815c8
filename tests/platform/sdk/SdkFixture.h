#pragma once
// A headless runtime with the stand-in services over a data directory of its own (so no test
// reads the player's behaviour file), a journal of what the services report, and frame helpers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "app/Frame.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Sandbox.h"
#include "platform/sdk/ServiceThread.h"

namespace SdkTest {

constexpr float kFrame = 1.f / 60.f;

// Where each entry came from: the game's main thread, or a service's work (its own thread, or the
// main thread when single-threaded).
struct Entry {
    long frame;
    std::string what;
    bool onMain;
    bool operator==(const Entry&) const = default;
};

class Journal {
  public:
    void Note(const std::string& what) {
        std::lock_guard lock(mutex_);
        entries_.push_back({Engine::Time::frameCount(), what, !Sdk::ServiceThread::InWork()});
    }
    std::vector<Entry> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<std::string> Whats() const {
        std::vector<std::string> out;
        for (const auto& e : Entries()) out.push_back(e.what);
        return out;
    }
    // The frame of the first entry `what`, or -1.
    long FrameOf(const std::string& what) const {
        for (const auto& e : Entries())
            if (e.what == what) return e.frame;
        return -1;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Counts the back-key presses the game's own code sees.
class BackProbe : public Engine::Behaviour {
  public:
    int backs = 0;
    void Update() override { backs += Engine::Input::GetKeyDown(Engine::KeyCode::Escape); }
};

// A fresh data directory for as long as it lives.
class ScratchDataDir {
  public:
    ScratchDataDir() : saved_(Engine::Paths::DataDir()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnfell-sdk-XXXXXX");
        if (mkdtemp(pattern.data())) dir_ = pattern;
        Engine::Paths::SetDataDir(dir_);
    }
    ~ScratchDataDir() {
        Engine::Paths::SetDataDir(saved_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& Path() const { return dir_; }
    void WriteBehaviour(const std::string& text) const {
        std::ofstream(dir_ / "sdk-sandbox.json") << text;
    }

  private:
    std::filesystem::path saved_, dir_;
};

class SdkFixture : public ::testing::Test {
  protected:
    SdkFixture() {
        Sdk::UnitBehaviour quick;
        quick.latency = 0;
        quick.duration = 1;
        sandbox().Ads().SetDefault(quick);
    }
    Sdk::Sandbox& sandbox() { return Sdk::Sandbox::Current(); }
    void Frames(int n) { rt.StepFrames(n, kFrame); }
    // Steps until `done` holds (at most `limit` frames); answers whether it did.
    template <class Pred>
    bool FramesUntil(Pred done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) rt.Step(kFrame);
        return done();
    }

    ScratchDataDir data;  // before the runtime: the sandbox reads the file when first used
    App::HeadlessRuntime rt;
    Journal journal;
};

}  // namespace SdkTest
