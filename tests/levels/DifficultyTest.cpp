// Simulated players: the model draws reactions where a human's lie, a level's figures follow its
// pace and allowance, and a seed gives the same players however many processes play them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/GameTypes.h"
#include "bot/HumanPlayer.h"
#include "platform/json/JsonUtility.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/levels/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

class Difficulty : public ScratchFolder {
  protected:
    // The one-enemy fixture as level 2 (level 1 holds a lesson), at this slow motion, runner's
    // speed (0: the character's own) and with these bullets.
    void OneEnemy(float slow, int bullets, float speed = 0) {
        assets = dir / "assets";
        if (!fs::exists(assets)) fs::copy(kShippedAssets, assets, fs::copy_options::recursive);
        std::ifstream in(fs::path(TARNFELL_SOURCE_DIR) / "tests/levels/fixtures/OneEnemy.json");
        Engine::Json level = Engine::Json::parse(in);
        level["components"][0]["fields"]["slowMotion"] = slow;
        if (speed > 0) level["components"][0]["fields"]["moveSpeed"] = speed;
        for (auto& child : level["children"])
            if (child["name"] == "Action1")
                child["components"][0]["fields"]["allowBullet"] = bullets;
        std::ofstream(assets / "resources/Levels/OneEnemy.json") << level.dump();
        std::ofstream(assets / "resources/Levels-List.json")
            << R"({"LevelsPaths": ["Levels/Level01", "Levels/OneEnemy"]})";
    }
    static constexpr int kFixture = 1;
    fs::path assets;
};

TEST_F(Difficulty, PlayersReactLikePeople) {
    const HumanModel model;
    std::vector<double> reactions;
    for (uint32_t seed = 0; seed < 2000; ++seed)
        reactions.push_back(HumanTaps(model, seed).Reaction());
    std::sort(reactions.begin(), reactions.end());
    EXPECT_GE(reactions.front(), 0.3);
    EXPECT_LE(reactions.back(), 0.8);
    EXPECT_NEAR(reactions[reactions.size() / 2], 0.45, 0.03);
    // Spread over the span, not bunched at its middle.
    EXPECT_LT(reactions[reactions.size() / 10], 0.36);
    EXPECT_GT(reactions[reactions.size() * 9 / 10], 0.58);
    EXPECT_NEAR(model.doubleTapChance, 0.1, 0.05);
}

TEST_F(Difficulty, TheLevelsPaceAndAllowanceDecideTheFigures) {
    struct {
        float slow;
        int bullets;
        float speed;
        double winRate;
        LossCause loss;
    } cases[] = {
        {0.05f, 3, 0, 100, LossCause::None},        // time enough for every thumb
        {0.05f, 0, 0, 0, LossCause::OutOfBullets},  // taps on an empty gun
        {1.0f, 3, 0, 0, LossCause::ShotByEnemy},    // no slow motion: nobody is quick enough
        {0.3f, 3, 1.2f, 100, LossCause::None},      // a slow runner: time enough again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "slow " << c.slow << ", bullets " << c.bullets << ", speed " << c.speed);
        OneEnemy(c.slow, c.bullets, c.speed);
        const auto results = PlayPopulation(kFixture, 1, 8, 1, {}, assets.string());
        ASSERT_TRUE(results);
        const DifficultyFigures f = SummariseDifficulty(*results);
        EXPECT_EQ(f.players, 8);
        EXPECT_DOUBLE_EQ(f.WinRate(), c.winRate);
        EXPECT_EQ(f.commonestLoss, c.loss);
        if (f.wins > 0) {
            EXPECT_GT(f.medianSeconds, 1.0);
        }
    }
}

TEST_F(Difficulty, ASeedGivesTheSamePlayersInAnyNumberOfProcesses) {
    OneEnemy(0.3f, 3);
    const auto alone = PlayPopulation(kFixture, 5, 12, 1, {}, assets.string());
    const auto shared = PlayPopulation(kFixture, 5, 12, 3, {}, assets.string());
    ASSERT_TRUE(alone && shared);
    int wins = 0;
    for (size_t i = 0; i < alone->size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*alone)[i].won, (*shared)[i].won);
        EXPECT_EQ((*alone)[i].cause, (*shared)[i].cause);
        EXPECT_DOUBLE_EQ((*alone)[i].seconds, (*shared)[i].seconds);
        wins += (*alone)[i].won;
    }
    // At this pace the window is about a usual reaction: some players make it, some do not.
    EXPECT_GT(wins, 0);
    EXPECT_LT(wins, 12);
}

}  // namespace
