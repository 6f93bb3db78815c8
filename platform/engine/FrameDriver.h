#pragma once
// The one frame loop. Every way of running the game steps its frames here: the window, the
// watched bot, replays, screenshots, headless level runs and campaigns. Each frame the tap
// sources put in their touches, the runtime steps, and the sources hear that the frame is done;
// a run goes on until its condition holds after a frame, its frames are spent, or a source ends
// it (the window was closed).
//
// The driver counts frames from one run to the next, so a run through several scenes is a few
// runs in a row, each until the moment the next one starts from:
//
//   Engine::FrameDriver driver(rt);
//   BotTaps bot;
//   driver.Run({&bot}, 600, [] { return SceneIs("GameScene"); });
//   driver.Run({&bot}, Engine::FrameDriver::kNoLimit, LevelEnded);
#include <chrono>
#include <functional>
#include <memory>
#include <limits>
#include <vector>

#include "platform/engine/Math.h"

namespace Engine {

class FrameDriver;
class Runtime;

// A touch: in frame `frame` of a driver (0 is its first frame) or, when `frame` is negative, in
// the first frame whose game time at its start is at least `time`.
struct RecordedTap {
    long frame = -1;
    double time = 0;
    Vector2 point{270, 480};
};

// Where a run's touches come from: the window, a recording, the bot. A run with none has no
// touches at all.
class TapSource {
  public:
    virtual ~TapSource() = default;
    // Before each frame: touch with driver.Tap. False ends the run before that frame.
    virtual bool BeforeFrame(FrameDriver& driver) = 0;
    // After each frame has run.
    virtual void AfterFrame(FrameDriver& driver) { (void)driver; }
};

// Touches given beforehand, each by its frame or by game time.
class RecordedTaps final : public TapSource {
  public:
    explicit RecordedTaps(const std::vector<RecordedTap>& taps);
    bool BeforeFrame(FrameDriver& driver) override;

  private:
    std::vector<RecordedTap> byFrame_, byTime_;
    size_t nextFrame_ = 0, nextTime_ = 0;
};

class FrameDriver {
  public:
    // A fixed step repeats exactly: runs with the same seed and taps are the same runs, however
    // fast the frames go (a background scene load is ready at a set frame, see Scene.h).
    static constexpr float kFixedStep = 1.f / 60.f;
    static constexpr long kNoLimit = std::numeric_limits<long>::max();

    // `step`: how long each frame lasts; 0 steps the real time since the previous frame.
    explicit FrameDriver(Runtime& rt, float step = kFixedStep);

    enum class End { Until, Frames, Closed, Stopped };
    // Steps up to `frames` frames, asking `sources` in order before and after each, until
    // `until` holds after a frame, a source ends the run, or a stop was asked for.
    End Run(const std::vector<TapSource*>& sources, long frames,
            const std::function<bool()>& until = {});

    // Asked for by a signal (SIGTERM, SIGINT): every run ends before its next frame and later
    // runs step none, so whatever runs frames ends between two of them. Safe in a signal
    // handler.
    static void RequestStop();
    static bool StopRequested();

    // The player's frames until a source ends the run (the window closes). On the desktop a
    // loop. A browser page must get control back after every frame: there each of the page's
    // animation frames steps one frame (the browser sends none while the page is hidden), this
    // call does not return, and `keep` holds what the frames use (this driver and the sources
    // among them, none of it on the caller's stack) until the run ends.
    void RunUntilClosed(const std::vector<TapSource*>& sources, std::shared_ptr<void> keep);

    // A touch at a screen point in the coming frame.
    void Tap(Vector2 point);
    // Frames stepped so far; the number of the coming frame.
    long Frame() const { return frame_; }
    // Game time at the start of the coming frame.
    double GameTime() const;

    // Every press the frames saw, whatever its source, in order: a recording that plays the
    // same run again.
    const std::vector<RecordedTap>& Presses() const { return presses_; }
    // Hears each press as the frame that saw it ends.
    std::function<void(const RecordedTap&)> onPress;

  private:
    Runtime& rt_;
    float step_;
    long frame_ = 0;
    bool clockStarted_ = false;
    std::chrono::steady_clock::time_point lastFrame_;  // for real-time steps
    std::vector<RecordedTap> presses_;
};

}  // namespace Engine
