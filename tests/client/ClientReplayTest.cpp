/*
 * Plays back an opponent's turn in the client and checks what the player sees meanwhile. Return
 * computes Red's whole turn at once on the client's battle; client.replay then starts from the
 * units as they stood before and applies the events frame by frame. The expected events come from
 * copies of battle and army on which the same turn is played separately. Input goes in through
 * client.event and time through a hand-moved clock, so frame() has something to play only after
 * Return has started a replay.
 */
#include "ClientFixtures.hpp"
#include "ClientReplay.hpp"
#include "TurnReplay.hpp"

#include <gtest/gtest.h>

#include <set>

namespace zalvek {
namespace {

using namespace testing;

// Events of other kinds are expected never to be the current action on a frame.
bool kept(EventKind kind) {
    return kind == EventKind::Move || kind == EventKind::Attack || kind == EventKind::Destroyed ||
           kind == EventKind::Capture;
}

// Two Blue tanks and a Red one; Blue takes an objective, so Red's turn has moves to show.
class ReplayInput : public ::testing::Test {
protected:
    Client client{plainField(16, 12, false), {}};
    std::uint32_t now = 1000;

    void SetUp() override {
        client.world.army =
            tanks(client.world.map, {{1, 0, "Blau Eins", {2, 2}}, {2, 0, "Blau Zwei", {6, 6}}, {3, 1, "Rot", {9, 6}}});
        client.world.battle.emplace(client.world.map, client.world.army,
                                    std::vector<Objective>{{"Nordhof", {4, 2}, 1}, {"Suedhof", {12, 9}, 1}}, 12, 7);
        client.replayTurns = true;
        // Has to precede the click, because click() maps the field through this camera.
        client.centerOn(client.gameWorld({6, 5}), 20);
        client.selectUnit(1, false);
        click({4, 2});
        // Nordhof starts with owner 1. If the move to (4, 2) did not take it, the fatal failure
        // here keeps the test body from running.
        ASSERT_EQ(client.world.battle->objectives()[0].owner, 0);
    }
    void click(Hex field) {
        const Point p = client.camera.toScreen(client.gameWorld(field));
        client.event(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, p));
    }
    // One frame of 16 ms on the client's frame clock.
    void frame() {
        advanceReplay(client, now);
        now += 16;
    }
};

TEST_F(ReplayInput, ShowsTheOpponentsActionsInOrderAndEndsAtItsState) {
    // Copies by value: playing the turn on them leaves the client alone. Comparing the two relies
    // on playAi deciding the same from the same state.
    Army army = client.world.army;
    Battle battle = *client.world.battle;
    const std::vector<Unit> before = army.units();
    const std::vector<Objective> held = battle.objectives();
    ASSERT_TRUE(battle.endTurn(army, 0));
    // Counted after endTurn, so index 0 of expected is the first event of playAi, matching the
    // numbers applied() gives.
    const std::size_t first = battle.eventCount();
    battle.playAi(client.world.map, army);
    const std::vector<BattleEvent> expected = battle.eventsSince(first);

    client.event(keyEvent(SDLK_RETURN));
    ASSERT_TRUE(client.replay);
    EXPECT_EQ(client.world.battle->log(), battle.log()) << "the turn itself is computed at once, as without replay";
    ASSERT_EQ(shownUnits(client).size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(shownUnits(client)[i].position, before[i].position) << "the map starts from before Red's turn";
    }

    std::vector<std::size_t> shown;
    bool midway = false;
    // The limit of 10000 frames, 160 seconds on this clock, turns a replay that never ends into a
    // failure instead of a hang.
    for (int frames = 0; client.replay && frames < 10000; ++frames) {
        frame();
        if (!client.replay || client.replay->current() == nullptr) {
            continue;
        }
        // An action stays current over several frames and is noted only once.
        if (shown.empty() || shown.back() != client.replay->applied()) {
            shown.push_back(client.replay->applied());
        }
        for (const Unit& unit : client.replay->units()) {
            if (const auto slide = client.replay->slide(unit.id); slide && slide->fraction > 0) {
                const Point at = client.unitWorld(unit);
                const Point from = client.gameWorld(slide->from);
                midway = midway || !(at.x == from.x && at.y == from.y);
            }
        }
    }
    EXPECT_FALSE(client.replay) << "the replay ends by itself";
    std::vector<std::size_t> wanted;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (kept(expected[i].kind)) {
            wanted.push_back(i);
        }
    }
    // Without this, two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(wanted.empty());
    EXPECT_EQ(shown, wanted) << "every action is shown once, in the opponent's order";
    EXPECT_TRUE(midway) << "a moving unit is drawn between two fields";
    // Compares addresses: the client must show the battle's own units again, not an equal copy.
    EXPECT_EQ(&shownUnits(client), &client.world.army.units());

    // Played to its end or skipped, the replay reaches the opponent's end state.
    for (const bool skipped : {false, true}) {
        TurnReplay replay(before, held, expected);
        if (skipped) {
            replay.skip();
        } else {
            for (std::uint32_t t = 0; !replay.done(); t += 16) {
                replay.advanceTo(t);
            }
        }
        ASSERT_EQ(replay.units().size(), army.units().size()) << skipped;
        for (std::size_t i = 0; i < army.units().size(); ++i) {
            const Unit& a = replay.units()[i];
            const Unit& b = army.units()[i];
            EXPECT_EQ(a.id, b.id);
            EXPECT_EQ(a.position, b.position) << a.name;
            EXPECT_EQ(a.strength, b.strength) << a.name;
            EXPECT_EQ(a.moved, b.moved) << a.name;
            EXPECT_EQ(a.attacked, b.attacked) << a.name;
        }
        for (std::size_t i = 0; i < held.size(); ++i) {
            EXPECT_EQ(replay.objectives()[i].owner, battle.objectives()[i].owner) << skipped;
        }
    }
}

TEST_F(ReplayInput, NoOrderWhileItRunsAndSpaceOrAClickSkipsIt) {
    const Camera home = client.camera;
    client.event(keyEvent(SDLK_RETURN));
    ASSERT_TRUE(client.replay);
    frame();
    frame();
    // Taken after Red's turn was computed, so any later difference comes from the input below.
    const std::vector<std::string> log = client.world.battle->log();
    client.event(keyEvent(SDLK_RETURN));
    client.event(keyEvent(SDLK_h));
    client.event(keyEvent(SDLK_u));
    client.event(wheelEvent(0, 1));
    EXPECT_EQ(client.world.battle->log(), log) << "no turn end while Red's turn is shown";
    EXPECT_FALSE(client.showLog || client.selectedUnit);
    EXPECT_EQ(client.camera, home);
    ASSERT_TRUE(client.replay);
    client.event(keyEvent(SDLK_SPACE));
    EXPECT_FALSE(client.replay);
    EXPECT_EQ(client.camera, home);
    EXPECT_EQ(&shownUnits(client), &client.world.army.units());

    client.event(keyEvent(SDLK_RETURN));
    // Only two Returns have counted by now; the one pressed during playback must not have moved
    // the round on.
    EXPECT_EQ(client.world.battle->round(), 3) << "orders work again";
    // Whether the second turn leaves anything to show depends on Red's play, so a replay is not
    // required here.
    if (client.replay) {
        click({0, 0});
        EXPECT_FALSE(client.replay);
    }
    client.event(keyEvent(SDLK_v));
    EXPECT_FALSE(client.replayTurns);
    client.event(keyEvent(SDLK_RETURN));
    EXPECT_FALSE(client.replay) << "V turns replays off";
}

TEST_F(ReplayInput, TheCameraFollowsAnActionOutsideTheViewAndReturns) {
    // Zoomed in on the far corner, so that Red's action around (9, 6) lies outside the view.
    client.centerOn(client.gameWorld({15, 11}), 60);
    const Camera home = client.camera;
    client.event(keyEvent(SDLK_RETURN));
    ASSERT_TRUE(client.replay);
    bool away = false;
    for (int frames = 0; client.replay && frames < 10000; ++frames) {
        frame();
        away = away || !(client.camera == home);
    }
    EXPECT_FALSE(client.replay);
    EXPECT_TRUE(away) << "the camera went to Red's action";
    EXPECT_EQ(client.camera, home) << "and came back";
}

}  // namespace
}  // namespace zalvek
