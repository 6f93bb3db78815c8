// The command line as a player or a tester uses it: the real binary, a fresh data directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Encryption.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code;
    std::string out;
};

class Cli : public ::testing::Test {
  protected:
    // A folder of its own: other checkouts may run these tests at the same time.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tarnfell-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Arguments are quoted for the shell; our test inputs hold no single quotes. With
    // `withErrors` the error output is read too, after the standard output.
    Outcome Run(const std::string& args, bool withErrors = false) {
        std::string cmd = env + "'" + TARNFELL_BINARY + "' --data-dir '" + dir.string() + "' " +
                          args + (withErrors ? " 2>&1" : " 2>/dev/null") + " </dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        std::string out;
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
            out.append(buf.data(), n);
        int status = pclose(p);
        if (!out.empty() && out.back() == '\n') out.pop_back();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }
    fs::path dir;
    std::string env;  // variables set for the program, "NAME='value' "
};

TEST_F(Cli, ExitCodesForHelpVersionAndBadUsage) {
    struct {
        const char* args;
        int code;
    } cases[] = {{"--help", 0},
                 {"--version", 0},
                 {"prefs --help", 0},
                 {"bogus", 2},
                 {"--bogus", 2},
                 {"prefs", 2},
                 {"prefs set k int nine", 2},
                 {"prefs set k double 1", 2},
                 {"--seed -3", 2},
                 {"cipher", 2},
                 {"record show extra", 2},
                 // every option is read and checked the same way, wherever it stands
                 {"autoplay --level 1 --seed -3", 2},
                 {"autoplay --level 1 --levels 1-2", 2},
                 {"autoplay --level 1.5", 2},
                 {"play --level 0", 2},
                 {"screenshot a.png --level 1 --scene Gallery", 2},
                 {"screenshot a.png --level 1 --bot --start", 2},
                 {"screenshot a.png --scene Gallery --start", 2},
                 {"screenshot a.png --frames 0", 2},
                 {"screenshot a.png --size 10x0", 2},
                 {"text shape x --wrap 0", 2},
                 {"text shape x --wrap 100 --size ten", 2},
                 {"monkey --help", 0},
                 {"monkey --events 0", 2},
                 {"monkey --ads sometimes", 2},
                 // a text or key that names a command is still a text
                 {"cipher hash play", 0},
                 {"prefs get list", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.args).code, c.code) << c.args;
}

// The commands of the overview, each with the column its summary starts at.
std::vector<std::pair<std::string, size_t>> HelpCommands(const std::string& help) {
    std::vector<std::pair<std::string, size_t>> commands;
    std::istringstream lines(help.substr(help.find("Commands:\n") + 10));
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        const size_t end = line.find(' ', 2);
        commands.emplace_back(line.substr(2, end - 2), line.find_first_not_of(' ', end));
    }
    return commands;
}

TEST_F(Cli, TheOverviewAlignsItsCommandsAndNoDisplayNamesEveryOneThatRunsHeadless) {
    const auto commands = HelpCommands(Run("--help").out);
    ASSERT_GT(commands.size(), 10u);
    for (const auto& [name, column] : commands)
        EXPECT_EQ(column, commands.front().second) << name;

    env = "DISPLAY= WAYLAND_DISPLAY= ";
    auto play = Run("play", true);
    ASSERT_EQ(play.code, 2) << play.out;
    // With no command at all the game is the one that runs, its options unset.
    EXPECT_EQ(Run("", true).code, 2);
    const std::string listed = play.out.substr(play.out.find("Without a display"));
    for (const auto& [name, column] : commands)
        if (name != "play") EXPECT_NE(listed.find(" " + name), std::string::npos) << name;
}

// An unknown scene is refused before any window opens, as screenshots refuse it.
TEST_F(Cli, AnUnknownSceneExitsOneNamingIt) {
    for (const char* command : {"play", "screenshot a.png"}) {
        auto run = Run(std::string(command) + " --scene Nope", true);
        EXPECT_EQ(run.code, 1) << command;
        EXPECT_NE(run.out.find("'Nope'"), std::string::npos) << run.out;
    }
}

// The flow monkey plays on the data folder it is given, and its seed walks the same way again
// from the same start.
TEST_F(Cli, TheMonkeyWalksTheSameWayAgainForItsSeedOnTheDataFolderItIsGiven) {
    auto walk = [&] {
        fs::remove_all(dir);
        fs::create_directory(dir);
        auto run = Run("monkey --events 400 --seed 3 --ads nofill");
        EXPECT_EQ(run.code, 0) << run.out;
        EXPECT_NE(run.out.find("invariant checks: "), std::string::npos) << run.out;
        EXPECT_TRUE(fs::exists(dir / "prefs.sqlite"));
        return run.out.substr(run.out.find('\n'));  // the first line holds the time it took
    };
    const std::string first = walk();
    EXPECT_EQ(walk(), first);
}

TEST_F(Cli, RecordShowOnAnEmptyDataDirectoryCreatesTheFirstRunRecord) {
    auto shown = Run("record show");
    EXPECT_EQ(shown.code, 0);
    EXPECT_EQ(
        shown.out,
        R"({"Cash":100,"SelectedCharacterSkin":0,"OwnedCharacterSkins":[0],"CurrentLevel":0,"LevelsPlayed":[]})");
    EXPECT_EQ(Run("prefs get PdP").code, 0);
    EXPECT_EQ(Run("record reset").code, 1);  // no confirmation on a closed input
    EXPECT_EQ(Run("record reset --yes").code, 0);
}

TEST_F(Cli, PrefsSetGetListDelete) {
    EXPECT_EQ(Run("prefs set Language int 1").code, 0);
    EXPECT_EQ(Run("prefs set Music float -12.5").code, 0);
    EXPECT_EQ(Run("prefs set Name string 'نور'").code, 0);
    EXPECT_EQ(Run("prefs get Language").out, "1");
    EXPECT_EQ(Run("prefs get Music").out, "-12.5");
    EXPECT_EQ(Run("prefs list").out, "Language\tint\t1\nMusic\tfloat\t-12.5\nName\tstring\tنور");
    EXPECT_EQ(Run("prefs delete Language").code, 0);
    EXPECT_EQ(Run("prefs get Language").code, 1);
    EXPECT_EQ(Run("prefs delete Language").code, 1);
}

// Keeping one value needs the store's library alone: the libraries of ciphers, fonts, pictures,
// regular expressions, windows and films are opened by their first use, not at every start.
TEST_F(Cli, PrefsSetLoadsNoLibraryItDoesNotUse) {
    env = "LD_DEBUG=files ";  // the dynamic loader names every file it opens on stderr
    const auto run = Run("prefs set Language int 1", true);
    ASSERT_EQ(run.code, 0) << run.out;
    ASSERT_NE(run.out.find("libsqlite3"), std::string::npos) << "the loader told nothing";
    for (const char* unused :
         {"libcrypto", "libfreetype", "libpng", "libicui18n", "libSDL2", "libavcodec"})
        EXPECT_EQ(run.out.find(unused), std::string::npos) << unused << " is loaded";
}

TEST_F(Cli, AnalyticsTailShowsTheLastEventsOldestFirst) {
    EXPECT_EQ(Run("analytics tail").out, "");  // nothing recorded yet
    {
        std::ofstream events(dir / "analytics.jsonl");
        for (int i = 1; i <= 12; ++i)
            events << "{\"name\":\"e" << i << "\"}\n";
    }
    auto ten = Run("analytics tail");
    EXPECT_EQ(ten.code, 0);
    EXPECT_EQ(ten.out.substr(0, ten.out.find('\n')), "{\"name\":\"e3\"}");
    EXPECT_EQ(Run("analytics tail -n 2").out, "{\"name\":\"e11\"}\n{\"name\":\"e12\"}");
    EXPECT_EQ(Run("analytics tail -n 0").code, 2);
    EXPECT_EQ(Run("analytics").code, 2);
}

TEST_F(Cli, StoreListsTheCatalogueAndBuysThroughTheDialog) {
    EXPECT_EQ(Run("store list").out,
              "removeads\tNonConsumable\tUS$2.99\t-\tRemove Ads\n"
              "tarnfellpremiumskin01\tNonConsumable\tUS$1.99\t-\tPremium Character\n"
              "tarnfellcash1000\tConsumable\tUS$0.99\t-\t1,000 Cash Pack");
    EXPECT_EQ(Run("store buy removeads").out, "bought removeads");
    EXPECT_EQ(Run("prefs get score_a").out, "1");
    EXPECT_EQ(Run("store buy removeads").code, 1);  // owned: a duplicate transaction
    EXPECT_EQ(Run("store buy tarnfellpremiumskin01").code, 0);
    EXPECT_NE(Run("record show").out.find("\"OwnedCharacterSkins\":[0,4]"), std::string::npos);
    EXPECT_EQ(Run("store list").out.find("removeads\tNonConsumable\tUS$2.99\towned"), 0u);
    EXPECT_EQ(Run("store buy gold").code, 1);
    std::ofstream(dir / "sdk-sandbox.json")
        << R"({"purchases": {"products": {"tarnfellcash1000": {"failure": "PaymentDeclined"}}}})";
    EXPECT_EQ(Run("store buy tarnfellcash1000").code, 1);
    EXPECT_EQ(Run("store").code, 2);
}

TEST_F(Cli, ASandboxFileThatCannotBeReadIsOneLineAndNothingFillsWhereverTheGameStarts) {
    for (const char* text : {R"({"ads":{"default":{"latency":1e400}}})", "6e666"}) {
        SCOPED_TRACE(text);
        std::ofstream(dir / "sdk-sandbox.json") << text;
        auto status = Run("ads status", true);
        EXPECT_EQ(status.code, 0);
        EXPECT_EQ(status.out.find("internal error"), std::string::npos) << status.out;
        size_t lines = 0;
        for (size_t at = 0; (at = status.out.find("[SdkSandbox]", at)) != std::string::npos; ++at)
            ++lines;
        EXPECT_EQ(lines, 1u) << status.out;
        EXPECT_NE(status.out.find("failed (the sandbox behaviour file cannot be used)"),
                  std::string::npos);
        EXPECT_EQ(Run("store buy tarnfellcash1000").code, 0);
        EXPECT_EQ(Run("campaign --levels 1").code, 0);  // the splash moves on
    }
}

TEST_F(Cli, ThePlayersDataIsTheirsAloneWhateverTheUmask) {
    const fs::path root = dir;
    for (std::string mask : {"000", "022", "077", "277"}) {
        SCOPED_TRACE("umask " + mask);
        const fs::path made = root / ("new-" + mask);  // no folder there yet
        dir = made / "tarnfell";
        env = "umask " + mask + "; ";
        ASSERT_EQ(Run("campaign --levels 1").code, 0);
        size_t files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(made)) {
            const auto mode = entry.status().permissions() & fs::perms::all;
            if (entry.is_directory()) {
                EXPECT_EQ(mode, fs::perms::owner_all) << entry.path();
            } else {
                EXPECT_EQ(mode, fs::perms::owner_read | fs::perms::owner_write) << entry.path();
                ++files;
            }
        }
        EXPECT_GE(files, 4u);  // the store, analytics and two services' stand-in files
    }
    dir = root;
    env.clear();
}

// The cash pack is credited as the store screen credits it, and the store's dialog is answered as
// the behaviour file says: cancelled or left waiting, nothing is bought and the exit is 1 with
// the reason.
TEST_F(Cli, StoreBuyCreditsTheCashPackAndFollowsTheDialogsAnswer) {
    EXPECT_EQ(Run("store buy tarnfellcash1000").out,
              "bought tarnfellcash1000: +1000 cash, 1100 in all");
    EXPECT_NE(Run("record show").out.find("\"Cash\":1100"), std::string::npos);
    EXPECT_EQ(Run("prefs get IAP-Pending").out, "[]");
    std::ofstream(dir / "sdk-sandbox.json") << R"({"purchases": {"answer": "cancel"}})";
    auto cancelled = Run("store buy tarnfellcash1000", true);
    EXPECT_EQ(cancelled.code, 1);
    EXPECT_NE(cancelled.out.find("tarnfellcash1000: the purchase failed (UserCancelled)"),
              std::string::npos);
    std::ofstream(dir / "sdk-sandbox.json") << R"({"purchases": {"answer": "wait"}})";
    auto waiting = Run("store buy removeads", true);
    EXPECT_EQ(waiting.code, 1);
    EXPECT_NE(waiting.out.find("removeads: the store's dialog was not answered"),
              std::string::npos);
    EXPECT_EQ(Run("prefs get score_a").code, 1);
    EXPECT_EQ(Run("prefs get IAP-Owned").code, 1);
    EXPECT_NE(Run("record show").out.find("\"Cash\":1100"), std::string::npos);
}

// What the store charged and the game never granted (it stopped in between) is granted by
// whatever starts next, before any advertisement is asked for.
TEST_F(Cli, EveryStartGrantsWhatWasBoughtFirst) {
    ASSERT_EQ(Run(R"(prefs set IAP-Owned string '["removeads","tarnfellpremiumskin01"]')").code, 0);
    auto shown = Run("ads show interstitial --id default");
    EXPECT_EQ(shown.code, 1);
    EXPECT_NE(shown.out.find("the player owns remove-ads"), std::string::npos);
    EXPECT_EQ(Run("prefs get score_a").out, "1");
    ASSERT_EQ(Run(R"(prefs set IAP-Pending string '["tarnfellcash1000"]')").code, 0);
    EXPECT_EQ(Run("store list").code, 0);
    EXPECT_EQ(Run("store list").code, 0);  // credited once
    const std::string record = Run("record show").out;
    EXPECT_NE(record.find("\"Cash\":1100"), std::string::npos) << record;
    EXPECT_NE(record.find("\"OwnedCharacterSkins\":[0,4]"), std::string::npos) << record;
    EXPECT_EQ(Run("prefs get IAP-Pending").out, "[]");
}

TEST_F(Cli, CipherRoundTripsAndRejectsMalformedInput) {
    auto enc = Run("cipher encrypt 'héllo wörld'");
    ASSERT_EQ(enc.code, 0);
    EXPECT_EQ(Run("cipher decrypt '" + enc.out + "'").out, "héllo wörld");
    EXPECT_EQ(Run("cipher decrypt 'not base64!'").code, 1);
    EXPECT_EQ(Run("cipher decrypt QUJD").code, 1);
    EXPECT_EQ(Run("cipher hash ''").out, "1B2M2Y8AsgTpgAmY7PhCfg==");
    // A deciphered text is written whole, NUL characters inside it too.
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(Run("cipher decrypt '" + Kelvo::Encryption::Encrypt(withNul).Value() + "'").out,
              withNul);
}

// Broken cipher settings are a failure of their own: one message naming the asset and the
// field, exit 1, and the stored record left exactly as it was.
TEST_F(Cli, RecordCommandsRefuseBrokenCipherSettingsAndTouchNothing) {
    ASSERT_EQ(Run("record show").code, 0);
    const std::string stored = Run("prefs get PdP").out;
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "resources");
    std::ofstream(assets / "resources" / "Cipher-Settings.json")
        << R"({"HashKey":"k","SaltKey":"s","VIKey":"too short"})";
    for (const char* command : {"record show", "record reset --yes"}) {
        SCOPED_TRACE(command);
        auto refused = Run("--assets '" + assets.string() + "' " + command, true);
        EXPECT_EQ(refused.code, 1);
        EXPECT_EQ(refused.out,
                  "tarnfell: the player record cannot be read or saved: Cipher settings \"" +
                      (assets / "resources" / "Cipher-Settings.json").string() +
                      "\": \"VIKey\" must be 16 bytes, not 9");
    }
    EXPECT_EQ(Run("prefs get PdP").out, stored);
    EXPECT_EQ(Run("prefs get PdP-unreadable").code, 1);
}

TEST_F(Cli, UnreadableStoreIsReportedAndLeftAlone) {
    {
        std::FILE* f = std::fopen((dir / "prefs.sqlite").c_str(), "wb");
        std::fputs("garbage", f);
        std::fclose(f);
    }
    EXPECT_EQ(Run("record show").code, 1);
    EXPECT_EQ(fs::file_size(dir / "prefs.sqlite"), 7u);
}

}  // namespace

#include "platform/render/Image.h"

namespace {

// Counts the pixels in a box (from the top-left, as the picture is seen) that pass `test`.
template <class Test>
int CountPixels(const Engine::Image& img, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto p = img.Pixel(x, img.height - 1 - y);
            n += test(p[0], p[1], p[2]);
        }
    return n;
}

// A scene that moves on by itself was still the one asked for: the film goes on to the splash.
TEST_F(Cli, ScreenshotOfASceneThatMovesOnIsTakenAfterIt) {
    const std::string png = (dir / "film.png").string();
    auto shot = Run("screenshot '" + png + "' --scene SplashVideo --frames 240", true);
    if (shot.code != 0 && shot.out.find("could not be loaded") == std::string::npos)
        GTEST_SKIP() << "no GL context here to render with";
    EXPECT_EQ(shot.code, 0) << shot.out;
    EXPECT_EQ(Run("screenshot '" + png + "' --scene NoSuchScene").code, 1);
}

// The splash comes out of black: with the default frames the picture waits for that, and for
// the language panel fading in on a first run.
TEST_F(Cli, ScreenshotOfTheSplashShowsItOnceItHasFadedIn) {
    const std::string png = (dir / "splash.png").string();
    if (Run("screenshot '" + png + "' --scene Splash").code != 0)
        GTEST_SKIP() << "no GL context here to render with";
    auto image = Engine::LoadPng(png);
    ASSERT_TRUE(image.Ok()) << image.Error();
    const Engine::Image& img = image.Value();
    auto count = [&](int x0, int y0, int x1, int y1, auto test) {
        return CountPixels(img, x0, y0, x1, y1, test);
    };
    auto gold = [](int r, int g, int b) { return r > 200 && g > 150 && b < 110; };
    auto green = [](int r, int g, int b) { return g > 150 && r < 120 && b < 140; };
    EXPECT_GT(count(60, 180, 480, 260, gold), 3000);    // the title
    EXPECT_GT(count(120, 735, 420, 815, green), 8000);  // the panel's confirm button, faded in
}

// One tap starts the run and nothing is shot: the first enemy fires back, and once the continue
// popup has counted down the level shows mission failed.
TEST_F(Cli, ScreenshotWithAStartTapShowsTheLostLevel) {
    const std::string png = (dir / "lost.png").string();
    if (Run("screenshot '" + png + "' --level 1 --start --frames 900").code != 0)
        GTEST_SKIP() << "no GL context here to render with";
    auto image = Engine::LoadPng(png);
    ASSERT_TRUE(image.Ok()) << image.Error();
    auto red = [](int r, int g, int b) { return r > 200 && g < 110 && b < 110; };
    EXPECT_GT(CountPixels(image.Value(), 60, 170, 480, 270, red), 10000);  // the failed banner
}

// SIGTERM or SIGINT ends a command between two frames, however many it was asked for: nothing
// half-done is left (no picture, no events file, no worker process or its scratch folder), it
// says it stopped, and the program ends by the signal.
TEST_F(Cli, AStopSignalEndsACommandAtOnceAndLeavesNothingHalfDone) {
    struct {
        int signal;
        std::vector<std::string> args;
        fs::path output;
        const char* says;
    } cases[] = {
        {SIGTERM, {"screenshot", (dir / "shot.png").string(), "--level", "1", "--frames", "9999999"},
         dir / "shot.png", "stopped"},
        {SIGINT, {"campaign", "--levels", "10000", "--events", (dir / "events.jsonl").string()},
         dir / "events.jsonl", "stopped"},
        // the walk so far is reported
        {SIGTERM, {"monkey", "--events", "1000000000", "--seed", "2"}, {},
         "invariant checks: "},
        // the workers (which hold the log's pipe too) stop with it
        {SIGTERM, {"levels", "difficulty", "--players", "100000", "--jobs", "2", "--level", "1"},
         {}, "stopped by a signal while level 1 was played"},
        {SIGINT, {"levels", "difficulty", "--players", "100000", "--jobs", "1", "--level", "1"},
         {}, "stopped by a signal while level 1 was played"},
    };
    const fs::path said = dir / "said.txt", scratch = dir / "tmp";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args[1] + " " + c.args[2]);
        fs::create_directory(scratch);
        // The log reaches us through a pipe: its first line says the frames are running.
        int log[2];
        ASSERT_EQ(pipe(log), 0);
        std::vector<std::string> args = {TARNFELL_BINARY, "--data-dir", dir.string(),
                                         "--log-file", "/dev/fd/" + std::to_string(log[1])};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(log[0]);
            const int null = open("/dev/null", O_RDWR);
            const int out = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(null, 0);
            dup2(out, 1);
            dup2(out, 2);
            setenv("TMPDIR", scratch.c_str(), 1);
            setpgid(0, 0);  // a group of its own, so that whatever it left running can be ended
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(log[1]);
        // Generous bounds: the point is that it ends, not how fast.
        constexpr int kPatienceMs = 60000;
        pollfd ready = {log[0], POLLIN, 0};
        ASSERT_EQ(poll(&ready, 1, kPatienceMs), 1) << "the command never logged a line";
        kill(child, c.signal);
        // It has ended once its end of the pipe is closed, by every process that holds it; one
        // that goes on logging must not hold the test past the bound either.
        char buf[4096];
        bool ended = false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
        for (auto now = std::chrono::steady_clock::now(); !ended && now < until;
             now = std::chrono::steady_clock::now()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now);
            if (poll(&ready, 1, static_cast<int>(left.count()) + 1) != 1) break;
            ended = read(log[0], buf, sizeof buf) <= 0;
        }
        close(log[0]);
        if (!ended) kill(-child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(ended) << "still running long after the signal";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        if (!c.output.empty()) {
            EXPECT_FALSE(fs::exists(c.output));
        }
        EXPECT_TRUE(fs::is_empty(scratch));
        std::ifstream in(said);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        fs::remove_all(scratch);
    }
}

// The gallery drawn off screen by the real program, probed where its widgets stand.
TEST_F(Cli, ScreenshotOfTheGalleryShowsItsWidgetsAndText) {
    const std::string png = (dir / "gallery.png").string();
    auto shot = Run("screenshot '" + png + "' --scene Gallery --frames 10");
    if (shot.code != 0) GTEST_SKIP() << "no GL context here to render with";
    auto image = Engine::LoadPng(png);
    ASSERT_TRUE(image.Ok()) << image.Error();
    const Engine::Image& img = image.Value();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    auto count = [&](int x0, int y0, int x1, int y1, auto test) {
        return CountPixels(img, x0, y0, x1, y1, test);
    };
    auto white = [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; };
    auto blue = [](int r, int g, int b) { return b > 180 && r < 100 && g > 100 && g < 160; };
    auto gold = [](int r, int g, int b) { return r > 200 && g > 150 && b < 110; };
    EXPECT_GT(count(150, 20, 390, 62, white), 300);   // the title's glyphs
    EXPECT_GT(count(40, 122, 175, 172, blue), 3000);  // the first button
    EXPECT_GT(count(410, 64, 525, 100, blue), 2000);  // the chosen first tab, right in Arabic
    EXPECT_GT(count(250, 836, 505, 871, gold), 200);  // the Arabic line, shaped and drawn
}

}  // namespace

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(Cli, AutoplayWinsReplaysReproduceAndLevelsValidate) {
    const fs::path rec = dir / "run.jsonl", first = dir / "a.jsonl", second = dir / "b.jsonl";
    auto won = Run("--seed 3 autoplay --level 2 --record '" + rec.string() + "' --events '" +
                   first.string() + "'");
    EXPECT_EQ(won.code, 0);
    EXPECT_EQ(won.out.rfind("level 2: won", 0), 0u) << won.out;
    auto again = Run("replay '" + rec.string() + "' --events '" + second.string() + "'");
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out, won.out);
    EXPECT_EQ(ReadAll(first), ReadAll(second));
    EXPECT_NE(ReadAll(first).find("\"event\":\"finish\""), std::string::npos);

    // Only the touch that starts play: the enemy fires and the level is lost.
    std::ofstream(dir / "lose.jsonl")
        << "{\"level\":1,\"seed\":1}\n{\"frame\":1,\"x\":270,\"y\":480}\n";
    auto lost = Run("replay '" + (dir / "lose.jsonl").string() + "'");
    EXPECT_EQ(lost.code, 1);
    EXPECT_EQ(lost.out.rfind("level 1: lost", 0), 0u) << lost.out;

    EXPECT_EQ(Run("autoplay --level 0").code, 2);
    EXPECT_EQ(Run("autoplay --levels 3-1").code, 2);
    auto valid = Run("levels validate --level 2");
    EXPECT_EQ(valid.code, 0) << valid.out;
    EXPECT_NE(valid.out.find("level 2: no problems"), std::string::npos) << valid.out;
    EXPECT_EQ(Run("levels validate --level 0").code, 2);
}

// The splash parses its next scene on a worker thread; a headless run must not hang on how fast.
TEST_F(Cli, CampaignsFromAFreshStartWriteTheSameEventsEachTime) {
    std::string events[2];
    for (std::string& written : events) {
        fs::remove_all(dir);
        fs::create_directory(dir);
        const fs::path file = dir / "events.jsonl";
        auto run = Run("campaign --levels 4 --events '" + file.string() + "'");
        ASSERT_EQ(run.code, 0) << run.out;
        written = ReadAll(file);
    }
    EXPECT_NE(events[0].find("\"event\":\"finish\""), std::string::npos);
    EXPECT_EQ(events[0], events[1]);
}

// Without levels the level commands say so and fail; none of them plays an empty world.
TEST_F(Cli, LevelCommandsWithoutLevelsFail) {
    const std::string none = "--assets '" + (dir / "no-assets").string() + "' ";
    struct {
        const char* args;
        int code;
    } cases[] = {{"autoplay", 1}, {"autoplay --level 1", 2}, {"levels validate", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Run(none + c.args).code, c.code) << c.args;
}

TEST_F(Cli, ARecordingThatDoesNotReadBackExitsTwoBeforeAnythingPlays) {
    const char* recordings[] = {
        R"({"frame":"soon"})",
        R"({"level":1,"seed":-3})",
        R"({"level":1,"seed":4294967296})",
        R"({"level":1,"seed":1.5})",
        R"({"level":1e10})",
        R"({"level":2.5})",
        R"({"level":true})",
        R"({"level":0})",
        R"({"level":99})",
        "{\"level\":1}\n{\"frame\":1e300,\"x\":1,\"y\":1}",
        "{\"level\":1}\n{\"frame\":9223372036854775808,\"x\":1,\"y\":1}",
        "{\"level\":1}\n{\"frame\":2.5,\"x\":1,\"y\":1}",
        "{\"level\":1}\n{\"frame\":-1,\"x\":1,\"y\":1}",
        "{\"level\":1}\n{\"frame\":1,\"x\":1e300,\"y\":1}",
        "{\"level\":1}\n{\"frame\":1,\"x\":true,\"y\":1}",
        "{\"level\":1}\n{\"frame\":1,\"x\":1}",
        "{\"level\":1}\nnot a touch",
    };
    fs::create_directories(dir);
    const fs::path file = dir / "rec.jsonl";
    for (const char* text : recordings) {
        std::ofstream(file, std::ios::trunc) << text << "\n";
        auto replayed = Run("replay '" + file.string() + "'");
        EXPECT_EQ(replayed.code, 2) << text;
        EXPECT_EQ(replayed.out, "") << text;
    }
    EXPECT_EQ(Run("replay '" + (dir / "absent.jsonl").string() + "'").code, 2);
}

TEST_F(Cli, AutoplayChecksItsRecordingPathBeforeItPlays) {
    auto run = Run("autoplay --level 1 --record '" + (dir / "no" / "such" / "run.jsonl").string() +
                   "'");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");  // nothing was played
}

TEST_F(Cli, ARunThatFailsOnBrokenAssetsRemovesItsScratchFolder) {
    const fs::path assets = dir / "assets", tmp = dir / "tmp";
    fs::create_directories(tmp);
    fs::copy(fs::path(TARNFELL_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    std::ofstream(assets / "resources" / "Levels" / "Level01.json") << "[\"not a level\"]";
    env = "TMPDIR='" + tmp.string() + "' ";
    EXPECT_EQ(Run("--assets '" + assets.string() + "' autoplay --level 1").code, 1);
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(Cli, AdsCommandsListTheUnitsAndShowOneAdvertisementHeadless) {
    std::ofstream(dir / "sdk-sandbox.json")
        << R"({"ads": {"default": {"latency": 0, "duration": 1}}})";
    auto status = Run("ads status");
    EXPECT_EQ(status.code, 0);
    for (const char* row : {"interstitial           default", "rewarded               level",
                            "rewarded-interstitial  default", "app-open", "continue"})
        EXPECT_NE(status.out.find(row), std::string::npos) << row << "\n" << status.out;
    EXPECT_EQ(status.out.find("not loaded"), std::string::npos) << status.out;

    // The events in order, then the outcome.
    auto shown = Run("ads show rewarded --placement main_menu_gift");
    EXPECT_EQ(shown.code, 0);
    size_t at = 0;
    for (const char* line : {"asks for rewarded", "rewarded displayed", "received reward",
                             "rewarded hidden", "game          reward earned", "game          closed",
                             "outcome: shown; the reward was earned"}) {
        at = shown.out.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << "\n" << shown.out;
    }
    auto early = Run("--ads close-early ads show rewarded");
    EXPECT_EQ(early.code, 0);
    EXPECT_NE(early.out.find("closed before the end, so no reward"), std::string::npos);
    EXPECT_EQ(early.out.find("reward earned"), std::string::npos);
    EXPECT_EQ(Run("--ads nofill ads show interstitial").code, 1);
    EXPECT_EQ(Run("ads show app-open --ads fail-display").code, 1);
    EXPECT_EQ(Run("ads show banner").code, 0);
    // What was asked for reached analytics.
    std::ifstream analytics(dir / "analytics.jsonl");
    std::stringstream events;
    events << analytics.rdbuf();
    EXPECT_NE(events.str().find("main_menu_gift"), std::string::npos);

    EXPECT_EQ(Run("ads").code, 2);
    EXPECT_EQ(Run("ads show poster").code, 2);
    EXPECT_EQ(Run("--ads sometimes ads status").code, 2);
    std::ofstream(dir / "sdk-sandbox.json") << "{\"ads\": ";
    auto broken = Run("ads show rewarded", true);
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.out.find("sdk-sandbox.json"), std::string::npos) << broken.out;
}

TEST_F(Cli, ScreenshotOfAnAdvertisementShowsItOverTheScene) {
    std::ofstream(dir / "sdk-sandbox.json") << R"({"ads": {"default": {"latency": 0}}})";
    const fs::path shot = dir / "ad.png";
    auto made = Run("screenshot '" + shot.string() + "' --scene Gallery --ad rewarded --frames 2");
    EXPECT_EQ(made.code, 0);
    EXPECT_GT(fs::file_size(shot), 0u);
    EXPECT_EQ(Run("--ads nofill screenshot '" + shot.string() + "' --ad interstitial").code, 1);
    EXPECT_EQ(Run("screenshot '" + shot.string() + "' --ad poster").code, 2);
}

}  // namespace
