#include "bot/HumanPlayer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bot/AimBot.h"
#include "bot/LevelRun.h"
#include "gameplay/Damage.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PlayerGun.h"
#include "platform/engine/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace Engine;

const char* LossCauseName(LossCause cause) {
    switch (cause) {
        case LossCause::None:
            return "none";
        case LossCause::ShotByEnemy:
            return "shot by an enemy";
        case LossCause::OutOfBullets:
            return "out of bullets";
        case LossCause::HostageHit:
            return "hostage hit";
        case LossCause::Barrel:
            return "barrel";
    }
    return "none";
}

HumanTaps::HumanTaps(const HumanModel& model, uint32_t seed) : model_(model), random_(seed) {
    std::lognormal_distribution<double> usual(std::log(model.reactionMedian), model.reactionSpread);
    // Drawn again until inside the span, so that the span's edges are no likelier than their
    // neighbours.
    do
        reaction_ = usual(random_);
    while (reaction_ < model.reactionLow || reaction_ > model.reactionHigh);
}

long HumanTaps::FramesAfter(double seconds) const {
    return frame_ + std::max(1L, std::lround(seconds / FrameDriver::kFixedStep));
}

void HumanTaps::Plan(long frame) {
    planned_.insert(std::upper_bound(planned_.begin(), planned_.end(), frame), frame);
}

bool HumanTaps::BeforeFrame(FrameDriver& driver) {
    bool tapped = false;
    while (!planned_.empty() && planned_.front() <= driver.Frame()) {
        planned_.erase(planned_.begin());
        tapped = true;
    }
    if (tapped) {
        GunCursorUI* cursor = GunCursorUI::Instance();
        driver.Tap(cursor ? cursor->ScreenPosition() : Screen::size() * 0.5f);
    }
    return true;
}

void HumanTaps::AfterFrame(FrameDriver& driver) {
    frame_ = driver.Frame();
    GameManager* gm = GameManager::Instance();
    PlayerController* player = GameManager::Player();
    if (!gm || !player) return;
    if (gm->CurrentGameState == GameManager::GameState::Waiting) {
        // A start touch that the level did not take yet (it was fading in) is tried again.
        if (planned_.empty()) Plan(FramesAfter(model_.startDelay));
        return;
    }
    if (gm->CurrentGameState != GameManager::GameState::Playing) return;
    PlayerGun* gun = player->playerGun.Get();
    GunCursorUI* cursor = GunCursorUI::Instance();
    // The player aims at what the sight shows, also while the gun is not open yet.
    if (!gun || !cursor || !cursor->Showing()) {
        aimedTap_ = -1;
        return;
    }
    Ray ray;
    if (!PlayerGun::AimRay(ray)) return;
    RaycastHit hit;
    const bool onNothing = !Physics::Raycast(ray, hit, PlayerGun::kAimDistance, gun->layerCanHit) ||
                           !hit.collider || !DamageReceiverOn(hit.collider->gameObject());
    if (onNothing &&
        std::bernoulli_distribution(model_.strayTapRate * FrameDriver::kFixedStep)(random_))
        Plan(frame_ + 1);
    if (aimedTap_ >= frame_) return;  // the thumb is already on its way
    aimedTap_ = -1;
    if (!ShotIsGood(ray, gun->layerCanHit)) return;
    const double noise = std::normal_distribution<double>(0, model_.aimNoise)(random_);
    aimedTap_ = FramesAfter(std::max(model_.reactionLow / 2, reaction_ + noise));
    Plan(aimedTap_);
    if (std::bernoulli_distribution(model_.doubleTapChance)(random_))
        Plan(aimedTap_ + FramesAfter(model_.doubleTapGap) - frame_);
}

HumanResult PlayAsHuman(int levelIndex, uint32_t seed, int player, const HumanModel& model,
                        const std::string& assets) {
    std::seed_seq seeds{seed, static_cast<uint32_t>(player)};
    uint32_t playerSeed = 0;
    seeds.generate(&playerSeed, &playerSeed + 1);
    HumanTaps human(model, playerSeed);

    HumanResult result;
    long explosionFrame = -1;
    auto lose = [&](LossCause cause) {
        if (result.cause == LossCause::None) result.cause = cause;
    };
    RunOptions options;
    options.bot = false;
    options.seed = seed + static_cast<uint32_t>(player);
    options.assets = assets;
    options.watcher = &human;
    options.lessonLearnt = false;  // every simulated player is new to the game
    options.eventSink = [&](const GameEvent& e) {
        switch (e.kind) {
            case GameEvent::Kind::Explosion:
                explosionFrame = e.frame;
                break;
            case GameEvent::Kind::Kill:
                if (e.detail == "hostage")
                    lose(e.frame == explosionFrame ? LossCause::Barrel : LossCause::HostageHit);
                break;
            case GameEvent::Kind::EnemyFire: {
                // An enemy fires back at a player who let it live: for want of a bullet, or not.
                PlayerController* p = GameManager::Player();
                PlayerGun* gun = p ? p->playerGun.Get() : nullptr;
                lose(gun && gun->bulletsRemain <= 0 ? LossCause::OutOfBullets
                                                    : LossCause::ShotByEnemy);
                break;
            }
            case GameEvent::Kind::PlayerDeath:
                lose(e.frame == explosionFrame ? LossCause::Barrel : LossCause::ShotByEnemy);
                break;
            default:
                break;
        }
    };
    const RunOutcome run = RunLevel(levelIndex, options);
    result.won = run.won;
    if (run.won) result.cause = LossCause::None;
    result.seconds = run.frames * FrameDriver::kFixedStep;
    return result;
}

namespace {

// What a worker process sends back for each of its players.
struct WireResult {
    int32_t player;
    int32_t won;
    int32_t cause;
    double seconds;
};

// One worker as its parent sees it: the bytes it sent, until its end of the pipe closes.
struct Worker {
    pid_t pid;
    int fd;
    std::string got;
    bool open = true;
};

// Reads what the workers send until every one has closed its pipe, or a stop signal came: then
// each is asked to stop (SIGTERM) and nothing more is read. The stop signals are held back
// outside the wait, so that one arriving just before it still ends it. False when stopped or a
// read failed.
bool ReadAll(std::vector<Worker>& workers) {
    sigset_t stops, usual;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stops, &usual);
    bool ok = true;
    for (;;) {
        if (FrameDriver::StopRequested()) {
            for (const Worker& w : workers)
                if (w.open) kill(w.pid, SIGTERM);
            ok = false;
            break;
        }
        std::vector<pollfd> fds;
        std::vector<Worker*> of;
        for (Worker& w : workers)
            if (w.open) {
                fds.push_back({w.fd, POLLIN, 0});
                of.push_back(&w);
            }
        if (fds.empty()) break;
#ifdef __EMSCRIPTEN__
        // The page runs no worker processes (it has no fork) and has no ppoll to link.
        if (poll(fds.data(), fds.size(), -1) < 0) {
#else
        if (ppoll(fds.data(), fds.size(), nullptr, &usual) < 0) {
#endif
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) of[i]->got.append(buf, static_cast<size_t>(n));
            if (n == 0) of[i]->open = false;
            if (n < 0) of[i]->open = ok = false;
        }
    }
    pthread_sigmask(SIG_SETMASK, &usual, nullptr);
    return ok;
}

bool WriteAll(int fd, const WireResult& r) {
    const char* p = reinterpret_cast<const char*>(&r);
    size_t left = sizeof r;
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A worker: its own preferences store (a store's connection must not cross a fork), its share of
// the players, then out without running the parent's exit handlers.
[[noreturn]] void Work(int fd, int first, int stride, int players, int levelIndex, uint32_t seed,
                       const HumanModel& model, const std::string& assets) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarnfell-players-XXXXXX").string();
    const bool scratch = mkdtemp(pattern.data()) != nullptr;
    if (!scratch || !PlayerPrefs::Open(std::filesystem::path(pattern) / "prefs.sqlite")) _exit(3);
    int status = 0;
    for (int p = first; p < players && status == 0; p += stride) {
        const HumanResult r = PlayAsHuman(levelIndex, seed, p, model, assets);
        // A stopped run is no result.
        if (FrameDriver::StopRequested()) status = 5;
        else if (!WriteAll(fd, {p, r.won, static_cast<int32_t>(r.cause), r.seconds})) status = 4;
    }
    PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    _exit(status);
}

}  // namespace

std::optional<std::vector<HumanResult>> PlayPopulation(int levelIndex, uint32_t seed, int players,
                                                       int workers, const HumanModel& model,
                                                       const std::string& assets) {
    std::vector<HumanResult> results(static_cast<size_t>(std::max(players, 0)));
    workers = std::clamp(workers, 1, std::max(players, 1));
    if (workers == 1) {
        for (int p = 0; p < players; ++p) {
            results[p] = PlayAsHuman(levelIndex, seed, p, model, assets);
            if (FrameDriver::StopRequested()) return std::nullopt;
        }
        return results;
    }
    std::vector<Worker> running;
    bool ok = !FrameDriver::StopRequested();
    for (int w = 0; w < workers && ok; ++w) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            ok = false;
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            Work(fds[1], w, workers, players, levelIndex, seed, model, assets);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            ok = false;
            break;
        }
        running.push_back({pid, fds[0], {}, true});
    }
    if (!ok)  // no worker is left running when the others could not be started
        for (const Worker& w : running) kill(w.pid, SIGTERM);
    ok = ReadAll(running) && ok;
    std::vector<WireResult> got;
    for (Worker& w : running) {
        close(w.fd);
        int status = 0;
        while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
             w.got.size() % sizeof(WireResult) == 0;
        for (size_t at = 0; ok && at < w.got.size(); at += sizeof(WireResult)) {
            WireResult r;
            std::memcpy(&r, w.got.data() + at, sizeof r);
            got.push_back(r);
        }
    }
    if (!ok || got.size() != results.size()) return std::nullopt;
    for (const WireResult& r : got) {
        if (r.player < 0 || r.player >= players) return std::nullopt;
        results[r.player] = {r.won != 0, static_cast<LossCause>(r.cause), r.seconds};
    }
    return results;
}

DifficultyFigures SummariseDifficulty(const std::vector<HumanResult>& results) {
    DifficultyFigures f;
    f.players = static_cast<int>(results.size());
    std::map<LossCause, int> losses;
    std::vector<double> times;
    for (const HumanResult& r : results) {
        if (r.won) {
            ++f.wins;
            times.push_back(r.seconds);
        } else {
            ++losses[r.cause];
        }
    }
    int most = 0;
    for (auto [cause, count] : losses)
        if (count > most) most = count, f.commonestLoss = cause;
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        const size_t mid = times.size() / 2;
        f.medianSeconds = times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
    }
    return f;
}
