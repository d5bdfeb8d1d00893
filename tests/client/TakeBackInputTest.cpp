/*
 * Plays moves, attacks and turn ends through the client's input events and checks which moves
 * Backspace and Ctrl+Z can still take back. Each test starts with a fresh army and battle. After
 * an event the tests read positions, objective owners and the client's message.
 */
#include "ClientFixtures.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

using namespace testing;

// Two Blue tanks and a Red one on an operational map, with an objective Blue can reach.
class TakeBackInput : public ::testing::Test {
protected:
    Client client{plainField(16, 12, false), {}};

    void SetUp() override {
        client.world.army =
            tanks(client.world.map, {{1, 0, "Blau Eins", {2, 2}}, {2, 0, "Blau Zwei", {6, 6}}, {3, 1, "Rot", {9, 6}}});
        // Comes after the army is set, because the battle is built from it. Both objectives start
        // with owner 1, Red's side.
        client.world.battle.emplace(client.world.map, client.world.army,
                                    std::vector<Objective>{{"Nordhof", {4, 2}, 1}, {"Suedhof", {12, 9}, 1}}, 12, 7);
    }

    // Goes through the current camera, so the click lands where the field is shown at that moment.
    void click(Hex field) {
        const Point p = client.camera.toScreen(client.gameWorld(field));
        client.event(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, p));
    }
    // A failed ASSERT_EQ leaves just this helper; the calling test runs on.
    void orderMove(int unit, Hex target) {
        client.selectUnit(unit, false);
        click(target);
        ASSERT_EQ(client.world.army.find(unit)->position, target) << client.movementMessage;
    }
    static SDL_Event ctrlZ() {
        SDL_Event event = keyEvent(SDLK_z);
        event.key.keysym.mod = KMOD_LCTRL;
        return event;
    }
};

TEST_F(TakeBackInput, BackspaceAndCtrlZTakeBackMovesNewestFirst) {
    orderMove(1, {4, 2});
    // Entering the field took the objective from owner 1, which the second take-back has to
    // reverse.
    EXPECT_EQ(client.world.battle->objectives()[0].owner, 0);
    orderMove(2, {7, 7});

    client.event(keyEvent(SDLK_z));
    EXPECT_EQ(client.world.army.find(2)->position, (Hex{7, 7})) << "Z alone does nothing";

    client.event(keyEvent(SDLK_BACKSPACE));
    EXPECT_EQ(client.world.army.find(2)->position, (Hex{6, 6}));
    EXPECT_EQ(client.world.army.find(2)->remaining, 6);
    EXPECT_EQ(client.movementMessage, "Blau Zwei: Zug zurueckgenommen");
    EXPECT_EQ(client.world.battle->log().back(), "Blau Zwei: Zug zurueckgenommen");
    EXPECT_EQ(client.selectedUnit, 2);
    EXPECT_TRUE(client.range.count({7, 7})) << "its range is whole again";

    client.event(ctrlZ());
    EXPECT_EQ(client.world.army.find(1)->position, (Hex{2, 2}));
    EXPECT_EQ(client.world.battle->objectives()[0].owner, 1) << "Nordhof goes back to Red";

    // Both moves are already undone, so a further request changes nothing but the message.
    client.event(keyEvent(SDLK_BACKSPACE));
    EXPECT_EQ(client.movementMessage, "Kein Zug zum Zuruecknehmen");
}

TEST_F(TakeBackInput, AttacksAndTurnEndsMakeMovesFinal) {
    orderMove(2, {8, 6});
    client.selectUnit(2, false);
    click({9, 6});  // attack the adjacent Red tank
    // The attack may destroy the tank, and then the lookup finds nothing; otherwise it must have
    // lost strength.
    ASSERT_TRUE(client.world.army.find(3) == nullptr || client.world.army.find(3)->strength < 10);
    client.event(keyEvent(SDLK_BACKSPACE));
    EXPECT_EQ(client.movementMessage, "Kein Zug zum Zuruecknehmen");
    EXPECT_EQ(client.world.army.find(2)->position, (Hex{8, 6}));

    orderMove(1, {4, 2});
    // Return ends the turn, after which the move just made can no longer be undone.
    client.event(keyEvent(SDLK_RETURN));
    client.event(keyEvent(SDLK_BACKSPACE));
    EXPECT_EQ(client.movementMessage, "Kein Zug zum Zuruecknehmen");
}

}  // namespace
}  // namespace zalvek
