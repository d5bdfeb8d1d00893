// The default battle around Vienna, played through the events a player sends.

#include "Canvas.hpp"
#include "ClientFixtures.hpp"
#include "drawing/FrameColors.hpp"
#include "drawing/TerrainDisplay.hpp"
#include "panel/PanelText.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include <unistd.h>

namespace zalvek {
namespace {

using namespace testing;

const std::filesystem::path dataDir = ZALVEK_DATA_DIR;

// Clicks, keys and the mouse as a player uses them; every choice it makes reads only what the
// screen shows: symbols, the green range and the attack preview of the panel.
class Player {
public:
    explicit Player(Client& client) : client_(client) {}

    void press(SDL_Keycode key) { client_.event(keyEvent(key)); }
    void point(Point p) { client_.event(motionEvent(pixel(p))); }
    void click(Point p) {
        point(p);
        client_.event(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, pixel(p)));
        client_.event(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, pixel(p)));
    }
    Point screenOf(Hex h) const { return client_.camera.toScreen(client_.gameWorld(h)); }
    // The pixel a player's pointer rests on for a screen point.
    static Point pixel(Point p) { return {std::round(p.x), std::round(p.y)}; }

    // Presses U until the unit is selected; false when U never reaches it.
    bool select(int id) {
        for (std::size_t i = 0; i <= client_.world.army.units().size() && client_.selectedUnit != id; ++i) {
            press(SDLK_u);
        }
        return client_.selectedUnit == id;
    }

    // The first enemy the selected unit may attack from where it stands.
    std::optional<int> enemyInReach() const {
        for (const Unit& enemy : client_.world.army.units()) {
            if (enemy.side == 1 &&
                client_.world.battle->preview(client_.gameMap(), client_.world.army, *client_.selectedUnit, enemy.id)
                    .legal) {
                return enemy.id;
            }
        }
        return std::nullopt;
    }

    void attack(int enemy) { click(screenOf(client_.world.army.find(enemy)->position)); }

    // The free range field, clickable without hitting a symbol, that lies nearest to a Red unit
    // or a Red objective; the cheaper one on a tie.
    std::optional<Hex> bestMove() const {
        std::vector<Hex> goals;
        for (const Unit& unit : client_.world.army.units()) {
            if (unit.side == 1) {
                goals.push_back(unit.position);
            }
        }
        for (const Objective& objective : client_.world.battle->objectives()) {
            if (objective.owner == 1) {
                goals.push_back(objective.position);
            }
        }
        std::optional<Hex> best;
        std::tuple<int, int> bestScore{};
        for (const auto& [field, node] : client_.range) {
            const Point at = screenOf(field);
            if (node.cost == 0 || !client_.onMap(at) || client_.unitAt(at)) {
                continue;
            }
            int nearest = 1 << 30;
            for (const Hex goal : goals) {
                nearest = std::min(nearest, separation(client_.gameMap(), field, goal));
            }
            const std::tuple<int, int> score{nearest, node.cost};
            if (!best || score < bestScore) {
                best = field;
                bestScore = score;
            }
        }
        return best;
    }

    // Attacks what is in reach, else moves towards the enemy and attacks from there.
    void playUnit(int id) {
        if (!select(id)) {
            return;
        }
        if (const std::optional<int> enemy = enemyInReach()) {
            attack(*enemy);
            return;
        }
        if (const std::optional<Hex> target = bestMove()) {
            click(screenOf(*target));
        }
        if (const std::optional<int> enemy = enemyInReach()) {
            attack(*enemy);
        }
    }

    void playTurn() {
        std::vector<int> blue;
        for (const Unit& unit : client_.world.army.units()) {
            if (unit.side == 0) {
                blue.push_back(unit.id);
            }
        }
        for (const int id : blue) {
            if (!client_.world.battle->finished() && client_.world.army.find(id)) {
                playUnit(id);
            }
        }
        press(SDLK_RETURN);
    }

private:
    Client& client_;
};

// The world is built once per test program, with one screen whose renderer owns the client's
// caches; every test starts the battle afresh.
class DefaultBattle : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = std::make_unique<Client>(Map::load(dataDir / "world.json"), std::vector<City>{});
        world->world.dataDirectory = dataDir;
        canvas = std::make_unique<Canvas>(world->width, world->height);
    }
    static void TearDownTestSuite() {
        world.reset();
        canvas.reset();
    }

    void SetUp() override {
        client.world.army = Army::load(client.gameMap(), dataDir / "units.json");
        client.world.battle = Battle::load(client.gameMap(), client.world.army, dataDir / "battles.json");
        client.event(keyEvent(SDLK_ESCAPE));
        client.fit();
    }

    static std::unique_ptr<Client> world;
    static std::unique_ptr<Canvas> canvas;
    Client& client = *world;
    Canvas& screen = *canvas;
    Player player{client};
};

std::unique_ptr<Client> DefaultBattle::world;
std::unique_ptr<Canvas> DefaultBattle::canvas;

TEST_F(DefaultBattle, PlayerSelectsMovesAttacksEndsTheTurnAndRestarts) {
    const std::vector<Unit> start = client.world.army.units();

    // U picks the first Blue unit and centres it at the unit zoom.
    player.press(SDLK_u);
    ASSERT_EQ(client.selectedUnit, 1);
    EXPECT_EQ(client.camera.scale, 18);
    EXPECT_NEAR(player.screenOf(client.world.army.find(1)->position).x, client.mapCenter().x, 1e-6);
    ASSERT_TRUE(client.movementPreviewVisible());

    const std::optional<Hex> target = player.bestMove();
    ASSERT_TRUE(target);
    const int cost = client.range.at(*target).cost;
    player.point(player.screenOf(*target));
    client.render(screen.renderer());
    player.click(player.screenOf(*target));
    const Unit& moved = *client.world.army.find(1);
    EXPECT_EQ(moved.position, *target);
    EXPECT_EQ(moved.remaining, client.world.army.type(moved).movement - cost);
    EXPECT_EQ(client.movementMessage, "Bewegung ausgefuehrt");
    EXPECT_EQ(client.range.size(), 1u) << "only the unit's own field is left";
    EXPECT_FALSE(client.movementPreviewVisible()) << "range and path preview are gone";

    // A Red unit is shown without a range and takes no orders.
    player.press(SDLK_ESCAPE);
    const auto shownRed =
        std::find_if(client.world.army.units().begin(), client.world.army.units().end(),
                     [&](const Unit& u) { return u.side == 1 && client.unitAt(player.screenOf(u.position)) == u.id; });
    ASSERT_NE(shownRed, client.world.army.units().end()) << "a Red unit on the screen";
    const int red = shownRed->id;
    player.click(player.screenOf(shownRed->position));
    ASSERT_EQ(client.selectedUnit, red);
    EXPECT_TRUE(client.range.empty());
    EXPECT_FALSE(client.movementPreviewVisible());
    const Point empty{client.mapCenter().x, client.mapCenter().y - 200};
    ASSERT_FALSE(client.unitAt(empty));
    player.click(empty);
    EXPECT_EQ(client.movementMessage, "Rot wird von der KI gesteuert");
    EXPECT_EQ(client.world.army.find(red)->position, shownRed->position);
    player.press(SDLK_ESCAPE);

    // Turns pass until a Blue unit can close in on a Red one; then it attacks from beside it.
    std::optional<int> defender;
    for (int turn = 0; turn < 6 && !defender; ++turn) {
        for (const Unit& unit : std::vector<Unit>(client.world.army.units())) {
            if (unit.side != 0 || unit.moved || !player.select(unit.id)) {
                continue;
            }
            for (const auto& [field, node] : MovementRange(client.range)) {
                const Unit* enemy = nullptr;
                for (const Unit& other : client.world.army.units()) {
                    if (other.side == 1 && separation(client.gameMap(), field, other.position) == 1) {
                        enemy = &other;
                    }
                }
                const Point at = player.screenOf(field);
                if (enemy && node.cost > 0 && client.onMap(at) && !client.unitAt(at)) {
                    defender = enemy->id;
                    player.click(at);
                    ASSERT_EQ(client.world.army.find(unit.id)->position, field);
                    break;
                }
            }
            if (defender) {
                break;
            }
        }
        if (!defender) {
            player.press(SDLK_RETURN);
        }
    }
    ASSERT_TRUE(defender) << "no Blue unit came next to a Red one";
    const int attacker = *client.selectedUnit;
    const Unit blueBefore = *client.world.army.find(attacker);
    const Unit redBefore = *client.world.army.find(*defender);
    player.point(player.screenOf(redBefore.position));
    const AttackPreview preview =
        client.world.battle->preview(client.gameMap(), client.world.army, attacker, *defender);
    ASSERT_TRUE(preview.legal) << preview.message;
    client.render(screen.renderer());
    const SDL_Point order = client.layout().selection.order;
    EXPECT_TRUE(showsText(screen, order.x, order.y,
                          "VERLUST ZIEL " + lossRange(preview.defenderMin, preview.defenderMax) + " / EIGEN " +
                              lossRange(preview.attackerMin, preview.attackerMax),
                          muted, 1, {25, 39, 42, 255}))
        << "the panel previews the attack";
    player.click(player.screenOf(redBefore.position));
    const auto lossOf = [&](const Unit& before) {
        const Unit* after = client.world.army.find(before.id);
        return before.strength - (after ? after->strength : 0);
    };
    const int redLoss = lossOf(redBefore);
    const int blueLoss = lossOf(blueBefore);
    EXPECT_GE(redLoss, std::min(preview.defenderMin, redBefore.strength));
    EXPECT_LE(redLoss, preview.defenderMax);
    EXPECT_GE(blueLoss, std::min(preview.attackerMin, blueBefore.strength));
    EXPECT_LE(blueLoss, preview.attackerMax);
    EXPECT_EQ(client.world.battle->log().back(), client.movementMessage) << "the combat line is logged";

    // Enter lets Red play; Blue moves again in the next round.
    const int round = client.world.battle->round();
    player.press(SDLK_RETURN);
    EXPECT_EQ(client.world.battle->round(), round + 1);
    EXPECT_EQ(client.movementMessage, "KI-Zug beendet. Blau am Zug.");
    EXPECT_FALSE(client.selectedUnit);
    for (const Unit& unit : client.world.army.units()) {
        if (unit.side == 0) {
            EXPECT_FALSE(unit.moved || unit.attacked) << unit.name;
            EXPECT_EQ(unit.remaining, client.world.army.type(unit).movement) << unit.name;
        }
    }

    // N starts the battle again from the data directory.
    player.press(SDLK_n);
    EXPECT_EQ(client.world.battle->outcome(), Outcome::Ongoing);
    EXPECT_EQ(client.world.battle->round(), 1);
    ASSERT_EQ(client.world.army.units().size(), start.size());
    for (std::size_t i = 0; i < start.size(); ++i) {
        EXPECT_EQ(client.world.army.units()[i].position, start[i].position) << start[i].name;
        EXPECT_EQ(client.world.army.units()[i].strength, start[i].strength) << start[i].name;
    }
    EXPECT_EQ(client.selectedUnit, 1);
}

// N loads the map the program started with again, not the data directory's: a map given on the
// command line stays in play after a restart.
TEST_F(DefaultBattle, NStartsAgainOnTheMapItStartedWith) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zalvek-restart-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "data");
    std::filesystem::copy_file(dataDir / "world.json", folder / "karte.json");
    for (const char* file : {"units.json", "battles.json"}) {
        std::filesystem::copy_file(dataDir / file, folder / "data" / file);
    }
    client.world.mapFile = folder / "karte.json";
    client.world.dataDirectory = folder / "data";
    EXPECT_NO_THROW(player.press(SDLK_n));
    EXPECT_EQ(client.world.battle->round(), 1);
    client.world.mapFile.clear();
    client.world.dataDirectory = dataDir;
    std::filesystem::remove_all(folder);
}

// U runs through the Blue units in army order and comes back to the first.
TEST_F(DefaultBattle, UWrapsRoundTheBlueUnits) {
    std::vector<int> blue;
    for (const Unit& unit : client.world.army.units()) {
        if (unit.side == 0) {
            blue.push_back(unit.id);
        }
    }
    ASSERT_GE(blue.size(), 2u);
    for (std::size_t i = 0; i <= blue.size(); ++i) {
        player.press(SDLK_u);
        EXPECT_EQ(client.selectedUnit, blue[i % blue.size()]);
        EXPECT_TRUE(client.movementPreviewVisible()) << blue[i % blue.size()];
    }
}

// A scripted player plays the default battle to its end, twice, with the same result.
TEST_F(DefaultBattle, WholeGameEndsTheSameWayEveryTime) {
    // The log keeps only its last lines, so the survivors are compared too.
    struct Result {
        std::vector<std::string> log;
        std::vector<std::tuple<int, int, int, int>> survivors;  // id, q, r, strength
        Outcome outcome;
        bool operator==(const Result&) const = default;
    };
    const auto play = [&] {
        for (int turn = 0; turn < 50 && !client.world.battle->finished(); ++turn) {
            player.playTurn();
            client.render(screen.renderer());
        }
        Result result{client.world.battle->log(), {}, client.world.battle->outcome()};
        for (const Unit& unit : client.world.army.units()) {
            result.survivors.emplace_back(unit.id, unit.position.q, unit.position.r, unit.strength);
        }
        return result;
    };
    const Result first = play();
    ASSERT_TRUE(client.world.battle->finished()) << client.world.battle->status();
    EXPECT_LE(client.world.battle->round(), client.world.battle->roundLimit());
    EXPECT_GT(client.world.battle->log().size(), 10u);
    player.press(SDLK_RETURN);
    EXPECT_EQ(client.movementMessage, client.world.battle->status()) << "Enter only repeats the result";
    EXPECT_EQ(client.world.battle->log(), first.log);

    SetUp();
    EXPECT_TRUE(play() == first);
}

// Ten zooms from the operation zoom to the closest: every unit shows, and neither two units'
// boxes nor a unit's box and that of any of its six neighbouring fields overlap.
TEST_F(DefaultBattle, UnitBoxesNeverOverlapFromTheOperationZoomOn) {
    const Point vienna = client.gameWorld(client.world.army.units().front().position);
    for (const double zoom : {4.0, 5.0, 7.0, 10.0, 14.0, 18.0, 25.0, 36.0, 55.0, 85.0}) {
        client.centerOn(vienna, zoom);
        const UnitSizing sizing = client.unitSizing();
        ASSERT_NE(sizing.form, UnitForm::Hidden) << "zoom " << zoom;
        EXPECT_EQ(sizing.form == UnitForm::Symbol, zoom >= 36) << "zoom " << zoom;
        const auto box = [&](Hex h) { return unitBox(client.camera.toScreen(client.gameWorld(h)), sizing); };
        const std::vector<Unit>& units = client.world.army.units();
        for (std::size_t i = 0; i < units.size(); ++i) {
            const SDL_Rect own = box(units[i].position);
            for (std::size_t j = i + 1; j < units.size(); ++j) {
                const SDL_Rect other = box(units[j].position);
                EXPECT_FALSE(SDL_HasIntersection(&own, &other))
                    << units[i].name << " and " << units[j].name << " at zoom " << zoom;
            }
            for (const Hex next : neighbors(units[i].position)) {
                const SDL_Rect other = box(next);
                EXPECT_FALSE(SDL_HasIntersection(&own, &other)) << units[i].name << " at zoom " << zoom;
            }
        }
    }
}

// A click just across the border of a unit's field, in a corner of its box that reaches over
// the border, or on the neighbour's centre picks the neighbouring field: the unit standing
// there or none, and for a selected Blue unit a move to that field.
TEST_F(DefaultBattle, AClickBesideAUnitTargetsTheNeighbouringField) {
    struct Case {
        double zoom;
        const char* where;
        // The point between the unit's centre (0) and its neighbour's centre (1), or the corner
        // of the unit's box towards the neighbour.
        double along;
        bool boxCorner;
    };
    const Case cases[] = {
        {4, "just across the border", 0.58, false},    {4, "on the neighbour's centre", 1, false},
        {18, "just across the border", 0.56, false},   {18, "in the corner of the box", 0, true},
        {18, "on the neighbour's centre", 1, false},   {36, "in the corner of the box", 0, true},
        {85, "just across the border", 0.53, false},   {85, "in the corner of the box", 0, true},
    };
    const Map& game = client.gameMap();
    for (const Case& c : cases) {
        for (const Unit& unit : client.world.army.units()) {
            client.centerOn(client.gameWorld(unit.position), c.zoom);
            const Point centre = player.screenOf(unit.position);
            const SDL_Rect box = unitBox(centre, client.unitSizing());
            for (const Hex next : neighbors(unit.position)) {
                const Point far = player.screenOf(next);
                Point at{centre.x + (far.x - centre.x) * c.along, centre.y + (far.y - centre.y) * c.along};
                if (c.boxCorner) {
                    const int x = far.x < centre.x - 1 ? box.x : box.x + box.w - 1;
                    at = {far.x < centre.x - 1 || far.x > centre.x + 1 ? x : centre.x,
                          static_cast<double>(far.y < centre.y ? box.y : box.y + box.h - 1)};
                }
                const std::optional<Hex> field = game.canonical(next);
                at = Player::pixel(at);
                if (!field || client.gameAt(client.camera.toWorld(at)) != field) {
                    continue;  // the corner lies inside the unit's own field or the field is off the grid
                }
                const Unit* there = client.world.army.at(*field);
                EXPECT_EQ(client.unitAt(at), there ? std::optional<int>(there->id) : std::nullopt)
                    << unit.name << " " << c.where << " at zoom " << c.zoom;
            }
        }
    }

    // The first Blue unit moves to a free neighbouring field clicked across its border.
    player.press(SDLK_u);
    const Unit& blue = *client.world.army.find(*client.selectedUnit);
    const Point centre = player.screenOf(blue.position);
    for (const Hex next : neighbors(blue.position)) {
        const std::optional<Hex> field = game.canonical(next);
        if (!field || client.world.army.at(*field) || !client.range.contains(*field)) {
            continue;
        }
        const Point far = player.screenOf(next);
        player.click({centre.x + (far.x - centre.x) * 0.56, centre.y + (far.y - centre.y) * 0.56});
        EXPECT_EQ(client.world.army.find(blue.id)->position, *field);
        return;
    }
    FAIL() << "the first Blue unit has no free neighbouring field";
}

// Over an enemy the hover card names it with its type, strength, ammunition, range and the
// cover of its field.
TEST_F(DefaultBattle, HoveringAnEnemyShowsItsCard) {
    const Unit& red = *std::find_if(client.world.army.units().begin(), client.world.army.units().end(),
                                    [](const Unit& u) { return u.side == 1; });
    client.centerOn(client.gameWorld(red.position), 18);
    player.point(player.screenOf(red.position));
    client.render(screen.renderer());
    const PanelLayout::HoverCard card = client.layout().hoverCard;
    const UnitType& type = client.world.army.type(red);
    const Terrain ground = client.gameMap().at(red.position).terrain;
    EXPECT_TRUE(showsText(screen, card.heading.x, card.heading.y, "FEIND UNTER MAUS", gold, 1, frame::panel));
    int y = card.name.y;
    std::vector<std::string> lines = wrapWords(red.name, 29);
    lines.push_back(type.name);
    lines.push_back("STAERKE " + std::to_string(red.strength) + "/10  MUN " + std::to_string(red.ammo) + "  RW " +
                    std::to_string(type.range));
    lines.push_back("DECKUNG +" + std::to_string(cover(ground)) + " " + std::string(label(ground)));
    for (const std::string& line : lines) {
        EXPECT_TRUE(showsText(screen, card.name.x, y, line, ink, 1, frame::panel)) << line;
        y += PanelLayout::hoverLinePitch;
    }
}

}  // namespace
}  // namespace zalvek
