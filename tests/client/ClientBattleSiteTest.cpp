// A battle generated around the selected city, through the keys a player presses.

#include "ClientFixtures.hpp"
#include "startup/BattleWorld.hpp"
#include "startup/WorldStartup.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

namespace zalvek {
namespace {

const std::filesystem::path dataDir = ZALVEK_DATA_DIR;

std::vector<std::tuple<int, int, int, int>> placement(const Army& army) {
    std::vector<std::tuple<int, int, int, int>> fields;
    for (const Unit& unit : army.units()) {
        fields.emplace_back(unit.id, unit.position.q, unit.position.r, unit.strength);
    }
    return fields;
}

class BattleSite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        client_ = std::make_unique<Client>(LoadedWorld{loadBattleWorld(dataDir), StartupGraphics()});
    }
    static void TearDownTestSuite() { client_.reset(); }
    void press(SDL_Keycode key) { client.event(keyEvent(key)); }

    static std::unique_ptr<Client> client_;
    Client& client = *client_;
};

std::unique_ptr<Client> BattleSite::client_;

// G asks first and changes nothing; Esc forgets the question; a second G starts the generated
// battle, which N restarts as it began and Tab brings into view.
TEST_F(BattleSite, GAsksThenStartsTheBattleNRestartsAndTabFocusesIt) {
    const auto defaultStart = placement(client.world.army);
    press(SDLK_ESCAPE);
    press(SDLK_g);
    EXPECT_EQ(client.movementMessage, "G: ERST EINE STADT WAEHLEN");

    client.focusCity("Lyon");
    press(SDLK_g);
    EXPECT_EQ(client.movementMessage, "SCHLACHT BEI LYON BEGINNEN - G: JA   ESC: NEIN");
    EXPECT_EQ(placement(client.world.army), defaultStart);
    press(SDLK_ESCAPE);
    client.focusCity("Lyon");
    press(SDLK_g);
    press(SDLK_g);
    ASSERT_TRUE(client.battleCity);
    EXPECT_EQ(client.world.cities.at(*client.battleCity).name, "Lyon");
    const GeneratedBattle expected = battleAt(client.world, "Lyon");
    const auto generatedStart = placement(expected.army);
    EXPECT_EQ(placement(client.world.army), generatedStart);
    EXPECT_EQ(client.world.battle->objectives().front().name, "Lyon");
    EXPECT_EQ(client.movementMessage, "SCHLACHT BEI LYON - BLAU AM ZUG");

    // The computer plays a round for both sides.
    client.world.battle->playAi(client.gameMap(), client.world.army);
    client.world.battle->playAi(client.gameMap(), client.world.army);
    EXPECT_EQ(client.world.battle->round(), 2);
    EXPECT_NE(placement(client.world.army), generatedStart);
    press(SDLK_n);
    EXPECT_EQ(client.world.battle->round(), 1);
    EXPECT_EQ(placement(client.world.army), generatedStart);

    press(SDLK_HOME);
    press(SDLK_TAB);
    // Tab shows the city and every unit and objective of its battle in the map area.
    EXPECT_TRUE(client.onMap(client.camera.toScreen(client.cityWorld(*client.battleCity))));
    for (const Unit& unit : client.world.army.units()) {
        EXPECT_TRUE(client.onMap(client.camera.toScreen(client.gameWorld(unit.position)))) << unit.name;
    }
    for (const Objective& objective : client.world.battle->objectives()) {
        EXPECT_TRUE(client.onMap(client.camera.toScreen(client.gameWorld(objective.position)))) << objective.name;
    }
    EXPECT_GE(client.camera.scale, Client::operationScale);
}

// A place without room for a land battle keeps the current battle and says why.
TEST_F(BattleSite, RefusedPlaceKeepsTheBattle) {
    const auto before = placement(client.world.army);
    const std::optional<std::size_t> beforeCity = client.battleCity;
    client.focusCity("Male");
    press(SDLK_g);
    press(SDLK_g);
    EXPECT_EQ(client.movementMessage.rfind("Hier ist keine Landschlacht moeglich: ", 0), 0u) << client.movementMessage;
    EXPECT_EQ(placement(client.world.army), before);
    EXPECT_EQ(client.battleCity, beforeCity);
}

}  // namespace
}  // namespace zalvek
