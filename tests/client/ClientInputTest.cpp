/*
 * Drives a Client through its event() entry point with hand-built SDL events and then reads its
 * state back, so input is checked from event to effect. The first fixture covers dragging, zoom,
 * keys, window events and plain clicks on an empty world; the second puts a small battle on a
 * field map and covers the unit list, turns, orders and restarting. googletest builds a new
 * fixture for each test, so nothing carries over between tests. Inside a test the steps build on
 * each other, so their order matters. Many click points are taken from the client's own layout and
 * camera, so they follow its geometry instead of fixed pixels.
 */
#include "ClientFixtures.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace zalvek {
namespace {

using namespace testing;

class ClientInput : public ::testing::Test {
protected:
    Client client{plainWorld(48, 24), {}};
    // Both points depend on the window size the client starts with: x 400 lies over the map, x
    // 1100 over the side panel at the same height. A change to that size or to the panel width can
    // move them to the wrong side.
    const Point onMapPoint{400, 400};
    const Point onPanel{1100, 400};

    void send(const SDL_Event& event) { client.event(event); }
    void moveTo(Point p) { send(motionEvent(p)); }
    void press(Uint8 button, Point p) {
        send(buttonEvent(SDL_MOUSEBUTTONDOWN, button, p));
    }
    void release(Uint8 button, Point p) {
        send(buttonEvent(SDL_MOUSEBUTTONUP, button, p));
    }
};

TEST_F(ClientInput, OnlyRightAndMiddleButtonsDrag) {
    struct Case {
        Uint8 button;
        bool drags;
    };
    for (const Case c : {Case{SDL_BUTTON_LEFT, false}, Case{SDL_BUTTON_RIGHT, true}, Case{SDL_BUTTON_MIDDLE, true}}) {
        // A failed EXPECT does not leave the loop, so this reset keeps one button's result from
        // leaking into the next case.
        client.dragging = false;
        press(c.button, onMapPoint);
        // Copied after the press, so the comparison below measures the motion alone.
        const Camera before = client.camera;
        // The second argument is the relative movement, and it matches the step from (400, 400) to
        // (410, 395). The camera offset takes it over unscaled: x grows by 10 and y shrinks by 5,
        // whatever the zoom.
        send(motionEvent({410, 395}, {10, -5}));
        EXPECT_EQ(client.dragging, c.drags) << int(c.button);
        EXPECT_EQ(client.camera.x, before.x + (c.drags ? 10 : 0)) << int(c.button);
        EXPECT_EQ(client.camera.y, before.y + (c.drags ? -5 : 0)) << int(c.button);
        release(SDL_BUTTON_LEFT, onMapPoint);
        EXPECT_EQ(client.dragging, c.drags) << "a left release never ends a drag";
        // The left button was already released above, so its case sends a right release instead.
        // Releasing over the panel shows that a drag ends wherever the pointer is, although it can
        // only start over the map.
        release(c.button == SDL_BUTTON_LEFT ? SDL_BUTTON_RIGHT : c.button, onPanel);
        EXPECT_FALSE(client.dragging);
    }
}

TEST_F(ClientInput, DragStartsOnlyOverTheMapAndEndsOnFocusLoss) {
    press(SDL_BUTTON_RIGHT, onPanel);
    EXPECT_FALSE(client.dragging);
    press(SDL_BUTTON_RIGHT, onMapPoint);
    EXPECT_TRUE(client.dragging);
    // Once another window has the focus, the button release may never arrive here, and without
    // this rule the map would stick to the mouse.
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(client.dragging);
}

TEST_F(ClientInput, MiddlePressWithASelectedUnitDeselectsInsteadOfDragging) {
    client.selectedUnit = 4;
    client.selected = Hex{1, 1};
    client.movementMessage = "Meldung";
    press(SDL_BUTTON_MIDDLE, onMapPoint);
    // The negated "or" demands that both optionals are empty.
    EXPECT_FALSE(client.selectedUnit || client.selected);
    EXPECT_TRUE(client.movementMessage.empty());
    EXPECT_FALSE(client.dragging);
    // The same press again: the first was used up by the deselection, and with nothing selected
    // the middle button is free to drag.
    press(SDL_BUTTON_MIDDLE, onMapPoint);
    EXPECT_TRUE(client.dragging);
}

TEST_F(ClientInput, WheelZoomsAtTheMouseOnlyOverTheMap) {
    // The wheel helper takes no position, so the client zooms at the point of the last motion
    // event. The mouse therefore has to be moved before each wheel check.
    moveTo(onPanel);
    const Camera start = client.camera;
    send(wheelEvent(0, 1));
    EXPECT_EQ(client.camera.scale, start.scale);

    moveTo(onMapPoint);
    const Point world = client.camera.toWorld(onMapPoint);
    send(wheelEvent(0, 2));
    // Each wheel step multiplies the scale by 1.15, so two steps give 1.3225 times the start. The
    // camera offset has to change along with the scale, or the world point under the mouse would
    // drift.
    EXPECT_DOUBLE_EQ(client.camera.scale, start.scale * 1.15 * 1.15);
    EXPECT_NEAR(client.camera.toWorld(onMapPoint).x, world.x, 1e-9);
    EXPECT_NEAR(client.camera.toWorld(onMapPoint).y, world.y, 1e-9);
    // The flag marks a reversed wheel direction, so +2 counts as -2 and undoes the two steps
    // above. Dividing again leaves rounding errors, hence the tolerance.
    send(wheelEvent(0, 2, true));
    EXPECT_NEAR(client.camera.scale, start.scale, 1e-12);
    // An event without vertical movement must not fall into the zoom-out branch.
    send(wheelEvent(0, 0));
    EXPECT_NEAR(client.camera.scale, start.scale, 1e-12);
}

TEST_F(ClientInput, KeysMoveTheViewAndToggleModes) {
    struct Case {
        SDL_Keycode key;
        double dx;
        double dy;
    };
    // The camera holds the map's offset on the screen, so looking left means pushing the map
    // right: A adds 45 to x and D takes 45 away. W and S do the same with y.
    for (const Case c : {Case{SDLK_a, 45, 0}, Case{SDLK_LEFT, 45, 0}, Case{SDLK_d, -45, 0}, Case{SDLK_RIGHT, -45, 0},
                         Case{SDLK_w, 0, 45}, Case{SDLK_UP, 0, 45}, Case{SDLK_s, 0, -45}, Case{SDLK_DOWN, 0, -45}}) {
        const Camera before = client.camera;
        send(keyEvent(c.key));
        EXPECT_EQ(client.camera.x, before.x + c.dx) << c.key;
        EXPECT_EQ(client.camera.y, before.y + c.dy) << c.key;
    }
    client.movementMessage = "Meldung";
    send(keyEvent(SDLK_b));
    EXPECT_TRUE(client.bridgeMode);
    EXPECT_TRUE(client.movementMessage.empty());
    send(keyEvent(SDLK_h));
    send(keyEvent(SDLK_l));
    // Set just before C, because hiding the cities must also drop the selected one; otherwise an
    // invisible city would stay selected.
    client.selectedCity = 3;
    send(keyEvent(SDLK_c));
    EXPECT_TRUE(client.showLog && client.legendVisible);
    EXPECT_FALSE(client.citiesVisible || client.selectedCity);

    // Bridge mode is still on from B above, so a single Escape has three different states to
    // clear.
    client.selected = Hex{2, 2};
    client.selectedCountry = 1;
    send(keyEvent(SDLK_ESCAPE));
    EXPECT_FALSE(client.bridgeMode || client.selected || client.selectedCountry);

    // A newly built client already shows the fitted view, so its camera serves as the reference
    // for Home.
    const Camera fitted = Client(plainWorld(48, 24), {}).camera;
    send(keyEvent(SDLK_HOME));
    EXPECT_EQ(client.camera, fitted);
}

TEST_F(ClientInput, KeyboardZoomAnchorsAtHalfTheWindowHeight) {
    const SDL_Rect map = client.layout().map;
    // The anchor mixes two rectangles: the middle of the map area across, but half of the whole
    // window height down. It is not mapCenter(), and using the middle of the map rectangle for y
    // could shift the fixed point.
    const Point anchor{map.x + map.w * 0.5, client.height * 0.5};
    const Point world = client.camera.toWorld(anchor);
    for (const SDL_Keycode key : {SDLK_PLUS, SDLK_EQUALS, SDLK_KP_PLUS}) {
        send(keyEvent(key, true));  // key repeat keeps zooming
    }
    EXPECT_NEAR(client.camera.toWorld(anchor).x, world.x, 1e-9);
    EXPECT_NEAR(client.camera.toWorld(anchor).y, world.y, 1e-9);
    // Three presses out cancel the three in, whichever of the equivalent keys is used, so the
    // scale comes back to that of an untouched client.
    send(keyEvent(SDLK_MINUS));
    send(keyEvent(SDLK_KP_MINUS));
    send(keyEvent(SDLK_MINUS));
    EXPECT_NEAR(client.camera.scale, Client(plainWorld(48, 24), {}).camera.scale, 1e-12);
}

TEST_F(ClientInput, WindowEventsKeepTheCentreAndForgetTheMouse) {
    // Only the world point is kept. mapCenter() is asked again after the resize, because the
    // middle of the map area then lies at another pixel.
    const Point centreWorld = client.camera.toWorld(client.mapCenter());
    send(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1500, 1000));
    EXPECT_EQ(client.width, 1500);
    EXPECT_EQ(client.height, 1000);
    EXPECT_NEAR(client.camera.toWorld(client.mapCenter()).x, centreWorld.x, 1e-9);
    EXPECT_NEAR(client.camera.toWorld(client.mapCenter()).y, centreWorld.y, 1e-9);

    moveTo(onMapPoint);
    EXPECT_TRUE(client.hovered);
    // Leaving the window puts the mouse at (-1, -1), which counts as off the map. The hovered
    // field has to go with it, since no motion event will arrive to clear it.
    send(windowEvent(SDL_WINDOWEVENT_LEAVE));
    EXPECT_EQ(client.mouse.x, -1);
    EXPECT_EQ(client.mouse.y, -1);
    EXPECT_FALSE(client.onMap(client.mouse));
    EXPECT_FALSE(client.hovered);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    send(quit);
    EXPECT_FALSE(client.running);
}

TEST_F(ClientInput, MapClickSelectsTheFieldAndSetsTheHoveredCountry) {
    client.selectedCountry = 3;
    // No motion event comes first, so the click must work from its own position and not from an
    // earlier hover.
    press(SDL_BUTTON_LEFT, onMapPoint);
    EXPECT_FALSE(client.selectedCountry) << "no country under the mouse clears the selection";
    EXPECT_EQ(client.selected, client.gameAt(client.camera.toWorld(onMapPoint)));
    // The comparison above would also hold if both sides were empty, so this insists on a real
    // field.
    ASSERT_TRUE(client.selected);

    // Emptied first, or the selection from the click above would hide what the next click does.
    client.selected.reset();
    client.bridgeMode = true;
    press(SDL_BUTTON_LEFT, onMapPoint);
    EXPECT_FALSE(client.selected) << "in bridge mode a click builds, it does not select";
}

TEST_F(ClientInput, MinimapClickCentresTheViewThere) {
    // Set by hand so that the check at the end can show that the minimap click clears it.
    client.dragging = true;
    const WorldOverview mini = client.miniGeometry();
    const Point click{mini.area.x + 60, mini.area.y + 30};
    press(SDL_BUTTON_LEFT, click);
    const Point target = mini.toWorld(click);
    const Point centre = client.camera.toWorld(client.mapCenter());
    EXPECT_NEAR(centre.x, target.x, 1e-9);
    EXPECT_NEAR(centre.y, target.y, 1e-9);
    EXPECT_FALSE(client.dragging);
}

TEST_F(ClientInput, OperationButtonFocusesTheOperation) {
    const SDL_Rect button = client.layout().operationButton;
    // The top left corner pixel still belongs to the button.
    press(SDL_BUTTON_LEFT, {static_cast<double>(button.x), static_cast<double>(button.y)});
    EXPECT_EQ(client.camera.scale, 4);
    // Fitting the view removes the scale of 4 left by the first click, so the next check cannot
    // pass or fail on an old value.
    client.fit();
    // x + w is the first column outside, as rectangles include their left edge but not their right
    // one.
    press(SDL_BUTTON_LEFT, {static_cast<double>(button.x + button.w), 40});  // just right of the button
    EXPECT_NE(client.camera.scale, 4);
}

}  // namespace
}  // namespace zalvek

namespace zalvek {
namespace {

using namespace testing;

// A battle on an operational map: two Blue tanks and one Red one.
class BattleInput : public ::testing::Test {
protected:
    Client client{plainField(16, 12, false), {}};

    // The second number of each unit is its side, 0 for Blue and 1 for Red. Unit 2 at (6, 6)
    // stands next to Red's unit at (7, 6), so it can attack without moving. The battle is built
    // from the map and the army, so both must be in place first.
    void SetUp() override {
        client.world.army =
            tanks(client.world.map, {{1, 0, "Blau Eins", {2, 2}}, {2, 0, "Blau Zwei", {6, 6}}, {3, 1, "Rot", {7, 6}}});
        client.world.battle.emplace(client.world.map, client.world.army,
                                    std::vector<Objective>{{"Nordhof", {12, 9}, 1}}, 12, 7);
    }

    void click(Uint8 button, Point p) {
        client.event(buttonEvent(SDL_MOUSEBUTTONDOWN, button, p));
    }
    // Read once while the fixture is being built, so client has to be declared above it.
    const PanelLayout parts = client.layout();
    // The top of the unit list's row slot, and a point in the middle of the row's width there.
    int rowTop(int row) const { return parts.unitRow(row).y; }
    Point listRow(int row) const {
        return {parts.firstUnitRow.x + parts.firstUnitRow.w * 0.5, static_cast<double>(rowTop(row))};
    }
    // Uses the camera as it is at the call. A selection can recentre the view, so compute the
    // point right before the click instead of storing it.
    Point screenOf(Hex h) const { return client.camera.toScreen(client.gameWorld(h)); }
};

TEST_F(BattleInput, UnitListSelectsOnlyExistingRowsAndOnlyWhenShown) {
    // Rows count from 0, so with three units row 3 is the first empty slot.
    click(SDL_BUTTON_LEFT, listRow(3));
    EXPECT_FALSE(client.selectedUnit) << "below the last of three rows";
    const SDL_Rect first = parts.firstUnitRow;
    click(SDL_BUTTON_LEFT, {static_cast<double>(first.x + first.w), static_cast<double>(first.y)});
    EXPECT_FALSE(client.selectedUnit) << "right of the rows";

    // Each pass shows exactly one of the legend and the log, and either one alone is enough to
    // make the list ignore clicks.
    for (const bool legend : {true, false}) {
        client.legendVisible = legend;
        client.showLog = !legend;
        click(SDL_BUTTON_LEFT, listRow(1));
        EXPECT_FALSE(client.selectedUnit);
    }
    // The last pass left the legend off and the log on, so turning off the log is enough to bring
    // the list back.
    client.showLog = false;
    // One pixel above slot 3 still belongs to slot 2, which holds unit 3. Slots therefore meet
    // without a dead gap, and Red's unit can be selected here too.
    click(SDL_BUTTON_LEFT, {static_cast<double>(first.x), rowTop(3) - 1.0});  // the last pixel of row slot 2
    EXPECT_EQ(client.selectedUnit, 3);
    click(SDL_BUTTON_LEFT, listRow(1));
    EXPECT_EQ(client.selectedUnit, 2);
    EXPECT_EQ(client.camera.scale, 18) << "a list click centres on the unit";
    EXPECT_EQ(client.selected, (Hex{6, 6}));
    EXPECT_FALSE(client.range.empty());
}

// Sixteen units and three objectives leave room for pages of five rows: a click picks the unit
// drawn in that row of the selected unit's page and nothing past the page.
TEST_F(BattleInput, LongUnitListTakesClicksOnlyOnTheShownPage) {
    client.world.army = tanks(client.world.map, unitLine(16, 8));
    client.world.battle.emplace(client.world.map, client.world.army, objectiveLine(3), 12, 7);
    struct Case {
        std::optional<int> before;
        int y;
        std::optional<int> after;
    };
    // The pages hold units 1 to 5, 6 to 10, 11 to 15 and 16 alone. With unit 12 selected, (12 - 1)
    // / 5 gives page 2, so row 0 is unit 11 and row 4 is unit 15. With unit 16 selected, row 1 is
    // empty and the selection stays. Without a selection the first page is shown, and its slot 5
    // picks nothing.
    const Case cases[] = {
        {std::nullopt, rowTop(0), 1},
        {std::nullopt, rowTop(5) - 1, 5},
        {std::nullopt, rowTop(5), std::nullopt},
        {12, rowTop(0), 11},
        {12, rowTop(4), 15},
        {16, rowTop(0), 16},
        {16, rowTop(1), 16},
        {5, parts.selection.title.y, 5},
    };
    for (const Case& c : cases) {
        client.selectedUnit = c.before;
        click(SDL_BUTTON_LEFT, {listRow(0).x, static_cast<double>(c.y)});
        EXPECT_EQ(client.selectedUnit, c.after) << "from " << c.before.value_or(0) << " at y " << c.y;
    }

    client.selectedUnit.reset();
    const SDL_Rect button = parts.turnButton;
    click(SDL_BUTTON_LEFT, {button.x + button.w * 0.5, button.y + button.h * 0.5});
    EXPECT_EQ(client.world.battle->round(), 2) << "the turn button gets its clicks";
    EXPECT_FALSE(client.selectedUnit);
}

TEST_F(BattleInput, ReturnEndsOneTurnPerPressNotPerRepeat) {
    // One press plays Blue's end of turn and the AI's whole reply before event() returns, so the
    // round is already 2 and Blue is to move again.
    client.event(keyEvent(SDLK_RETURN));
    EXPECT_EQ(client.world.battle->round(), 2);
    EXPECT_EQ(client.movementMessage, "KI-Zug beendet. Blau am Zug.");
    // Holding a key down would otherwise burn through several rounds. Zoom keys differ: there,
    // repeats do count.
    client.event(keyEvent(SDLK_RETURN, true));
    client.event(keyEvent(SDLK_KP_ENTER, true));
    client.event(keyEvent(SDLK_r, true));
    EXPECT_EQ(client.world.battle->round(), 2);
    client.event(keyEvent(SDLK_r));
    EXPECT_EQ(client.world.battle->round(), 3);
    client.event(keyEvent(SDLK_KP_ENTER));
    EXPECT_EQ(client.world.battle->round(), 4) << "keypad Enter ends the turn like Enter";
}

TEST_F(BattleInput, TurnButtonEndsTheTurn) {
    const SDL_Rect button = parts.turnButton;
    click(SDL_BUTTON_LEFT, {static_cast<double>(button.x), static_cast<double>(button.y)});
    EXPECT_EQ(client.world.battle->round(), 2);
    click(SDL_BUTTON_LEFT, {static_cast<double>(button.x), static_cast<double>(button.y + button.h)});
    EXPECT_EQ(client.world.battle->round(), 2) << "just below the button";
}

TEST_F(BattleInput, NextUnitCyclesThroughBlueUnits) {
    // The cycle wraps from 2 back to 1 and skips Red's unit 3. With nothing or a Red unit selected
    // it starts at the first Blue one.
    const std::pair<std::optional<int>, int> cases[] = {{std::nullopt, 1}, {1, 2}, {2, 1}, {3, 1}};
    for (const auto& [current, next] : cases) {
        client.selectedUnit = current;
        client.event(keyEvent(SDLK_u));
        EXPECT_EQ(client.selectedUnit, next);
    }
}

TEST_F(BattleInput, MapClicksSelectMoveAndAttack) {
    client.selectUnit(2, true);
    // Stops the test here if the point misses the enemy, as the click below would then be a
    // different order.
    ASSERT_EQ(client.unitAt(screenOf({7, 6})), 3);
    click(SDL_BUTTON_LEFT, screenOf({7, 6}));
    // find() gives null when the attack has destroyed the unit, so the null case counts as a hit
    // and must be tested before strength is read.
    const Unit* red = client.world.army.find(3);
    ASSERT_TRUE(red == nullptr || red->strength < 10) << "a click on the enemy attacks it";
    EXPECT_FALSE(client.movementMessage.empty());

    click(SDL_BUTTON_LEFT, screenOf({2, 2}));
    EXPECT_EQ(client.selectedUnit, 1) << "a click on an own unit selects it";
    // Unit 1 was selected by the click above, which turns this click into a move order instead of
    // a plain field selection.
    click(SDL_BUTTON_LEFT, screenOf({3, 3}));
    EXPECT_EQ(client.world.army.find(1)->position, (Hex{3, 3})) << "a click on an empty field moves there";
    EXPECT_EQ(client.selected, (Hex{3, 3}));

    client.world.battle.reset();
    client.selectUnit(1, true);
    click(SDL_BUTTON_LEFT, screenOf({7, 6}));
    EXPECT_EQ(client.selectedUnit, 3) << "without a battle an enemy is only selected";
    EXPECT_TRUE(client.range.empty()) << "Red's range is not shown";
}

TEST_F(BattleInput, RestartReloadsTheBattleFromTheDataDirectory) {
    const std::filesystem::path data = std::filesystem::path(::testing::TempDir()) / "zalvek-restart";
    std::filesystem::create_directories(data);
    // The stream is a temporary that closes at the end of the statement, so each file is
    // completely written before the client reads it.
    const auto write = [&](const char* name, const std::string& content) { std::ofstream(data / name) << content; };
    // Name, size and army all differ from the fixture's 16 by 12 field, so leftovers of the old
    // world would show up in the checks.
    write("world.json",
          R"({"schema_version":1,"width":3,"height":2,"name":"Neu","tiles":[)"
          R"({"q":0,"r":0,"terrain":"plain"},{"q":1,"r":0,"terrain":"plain"},{"q":2,"r":0,"terrain":"plain"},)"
          R"({"q":0,"r":1,"terrain":"plain"},{"q":1,"r":1,"terrain":"plain"},{"q":2,"r":1,"terrain":"plain"}],)"
          R"("river_edges":[]})");
    write("units.json", R"({"schema_version":1,"types":[{"id":"pz","name":"Panzer","class":"tank","movement":6,)"
                        R"("road_cost":1,"attack_soft":7,"attack_hard":6,"defense":6,"range":1,"ammo":8,"costs":)"
                        R"({"plain":1,"forest":2,"hills":2,"mountain":null,"city":1,"water":null,"farmland":1,)"
                        R"("wetland":3,"desert":1,"ice":3,"scrub":1}}],"operation_units":[)"
                        R"({"id":1,"side":0,"type":"pz","name":"Erste","q":0,"r":0},)"
                        R"({"id":2,"side":1,"type":"pz","name":"Zweite","q":2,"r":1}]})");
    write("battles.json", R"({"schema_version":1,"operation":{"round_limit":5,"seed":3,)"
                          R"("objectives":[{"name":"Mitte","q":1,"r":1}]}})");
    client.world.dataDirectory = data;
    // Log, bridge mode and a second round are set up so that the restart has something visible to
    // reset.
    client.showLog = true;
    client.bridgeMode = true;
    client.event(keyEvent(SDLK_RETURN));
    client.event(keyEvent(SDLK_n, true));
    EXPECT_EQ(client.world.battle->round(), 2) << "a repeated N does not restart";

    client.event(keyEvent(SDLK_n));
    EXPECT_EQ(client.world.map.name(), "Neu");
    EXPECT_EQ(client.world.army.units().size(), 2u);
    EXPECT_EQ(client.world.battle->round(), 1);
    // The counter tells cached drawings that the map was replaced; without the step they could
    // keep showing the old one.
    EXPECT_EQ(client.mapGeneration, 1u);
    EXPECT_EQ(client.selectedUnit, 1);
    EXPECT_TRUE(client.movementMessage.empty()) << "selecting unit 1 clears the restart message";
    EXPECT_FALSE(client.showLog || client.bridgeMode || client.dragging);
    EXPECT_EQ(client.camera, Client(plainField(3, 2, false), {}).camera) << "a field map is fitted again";
    std::filesystem::remove_all(data);
}

TEST_F(BattleInput, RedUnitsTakeNoOrders) {
    client.selectUnit(3, false);
    // A Red unit may be selected, but the order is refused: it keeps its position and the message
    // gives the reason.
    client.moveTo({9, 9});
    EXPECT_EQ(client.world.army.find(3)->position, (Hex{7, 6}));
    EXPECT_EQ(client.movementMessage, "Rot wird von der KI gesteuert");
}

}  // namespace
}  // namespace zalvek
