// Battles generated around places of the real world in data/, on the program's game grid.

#include "CostSearch.hpp"
#include "startup/BattleWorld.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>

namespace zalvek {
namespace {

// The build supplies the folder, so these tests run on the real data and their outcome changes
// with it.
const std::filesystem::path dataDir = ZALVEK_DATA_DIR;

// The world is loaded once per suite and shared by its tests, so a test that changed it would
// affect the ones after it. GoogleTest treats the instantiated TEST_P suite and the plain TEST_F
// suite as two suites, so each loads and releases its own world. GetParam has a value only in the
// TEST_P tests.
class GeneratedBattles : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { world_ = std::make_unique<World>(loadBattleWorld(dataDir)); }
    static void TearDownTestSuite() { world_.reset(); }
    static const Map& map() { return world_->gameMap(); }
    static std::unique_ptr<World> world_;
};

// Empty until SetUpTestSuite has run, so map() may be used only from inside a test.
std::unique_ptr<World> GeneratedBattles::world_;

// Turns the outcome into a string: the refusal's message, or "erzeugt" if the battle was
// generated, so an unexpected success shows up as a plain text mismatch.
std::string refusalAt(const World& world, const BattlePlace& place) {
    try {
        // Loaded inside the try block, so a failure to read the units also comes back as a message
        // and fails the comparison.
        const Army pattern = Army::load(world.gameMap(), dataDir / "units.json");
        generateBattle(world.gameMap(), world.cities, place, {pattern, 14});
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "erzeugt";
}

// Every loader rule holds, Red holds each objective and Blue none, each unit reaches every
// objective under its own movement rules, and the leading Blue unit is two to three turns out.
TEST_P(GeneratedBattles, AreValidAndReachable) {
    const GeneratedBattle game = battleAt(*world_, GetParam());
    const Army& army = game.army;
    const Battle& battle = game.battle;
    EXPECT_EQ(battle.outcome(), Outcome::Ongoing);
    EXPECT_EQ(battle.roundLimit(), world_->battle->roundLimit());
    // Fatal, because the distance check at the end takes the first objective.
    ASSERT_GE(battle.objectives().size(), 1u);
    EXPECT_LE(battle.objectives().size(), 3u);
    for (const Objective& objective : battle.objectives()) {
        EXPECT_NE(map().at(objective.position).terrain, Terrain::Water) << objective.name;
        // Side 0 is Blue and side 1 is Red. The objective's owner and the unit standing on it are
        // stored separately and must agree.
        EXPECT_EQ(objective.owner, 1);
        const Unit* holder = army.at(objective.position);
        ASSERT_NE(holder, nullptr) << objective.name;
        EXPECT_EQ(holder->side, 1) << objective.name;
    }
    // emplace reports false for a field already in the set, which catches two units on one field.
    std::set<std::tuple<int, int>> fields;
    std::array<int, 2> sides{};
    for (const Unit& unit : army.units()) {
        EXPECT_GE(Army::terrainCost(army.type(unit), map().at(unit.position)), 0) << unit.name;
        EXPECT_TRUE(fields.emplace(unit.position.q, unit.position.r).second) << unit.name;
        // at() throws for a side other than 0 or 1, since a negative side becomes a huge index.
        ++sides.at(static_cast<std::size_t>(unit.side));
        for (const Objective& objective : battle.objectives()) {
            // Costs depend on the unit's type, so each pair of unit and objective gets a search of
            // its own.
            CostSearch search(map(), army.type(unit), {objective.position});
            EXPECT_LT(search.cost(unit.position, search.settle(unit.position)), CostSearch::unreached)
                << unit.name << " cannot reach " << objective.name;
        }
    }
    // Generation may neither drop nor add units: both sides are as strong as in the default
    // battle.
    for (const int side : {0, 1}) {
        EXPECT_EQ(sides.at(static_cast<std::size_t>(side)),
                  std::count_if(world_->army.units().begin(), world_->army.units().end(),
                                [&](const Unit& u) { return u.side == side; }));
    }
    const Unit& lead = army.units().front();
    ASSERT_EQ(lead.side, 0) << "Blue first, as in the default battle";
    CostSearch search(map(), army.type(lead), {battle.objectives().front().position});
    const int cost = search.cost(lead.position, search.settle(lead.position));
    // With a movement of 4, costs of 9 to 12 pass, while 8 is too near and 13 too far.
    EXPECT_GT(cost, 2 * army.type(lead).movement);
    EXPECT_LE(cost, 3 * army.type(lead).movement);
}

// The same place gives the same battle, and the same game when the computer plays both sides.
TEST_P(GeneratedBattles, AreTheSameEveryTime) {
    GeneratedBattle first = battleAt(*world_, GetParam());
    GeneratedBattle second = battleAt(*world_, GetParam());
    // Fatal, because the loop indexes both armies by the first one's size.
    ASSERT_EQ(first.army.units().size(), second.army.units().size());
    for (std::size_t i = 0; i < first.army.units().size(); ++i) {
        const Unit& a = first.army.units()[i];
        const Unit& b = second.army.units()[i];
        EXPECT_EQ(std::tie(a.id, a.side, a.type, a.name, a.position.q, a.position.r),
                  std::tie(b.id, b.side, b.type, b.name, b.position.q, b.position.r));
    }
    // The limit ends a game that would never finish, and the check after the loop then reports it.
    // Both games advance in step, so a divergence shows in their logs.
    for (int turn = 0; turn < 100 && !first.battle.finished(); ++turn) {
        first.battle.playAi(map(), first.army);
        second.battle.playAi(map(), second.army);
    }
    EXPECT_TRUE(first.battle.finished());
    EXPECT_EQ(first.battle.log(), second.battle.log());
}

// Each name runs both TEST_P tests, which makes 28 tests from 14 places.
INSTANTIATE_TEST_SUITE_P(Places, GeneratedBattles,
                         ::testing::Values("Lyon", "Kairo", "Lima", "Nowosibirsk", "Kyoto", "Kapstadt", "Reykjavik",
                                           "Manaus", "Wien", "Chicago", "Delhi",
                                           "Miami", "Honolulu", "Anchorage"));

struct Refusal {
    BattlePlace place;
    std::string message;
};

// Places where no land battle fits, each refused with its reason.
TEST_F(GeneratedBattles, RefuseWhereNoLandBattleFits) {
    const std::string prefix = "Hier ist keine Landschlacht moeglich: ";
    // Real cities take their position from the loaded data, while the two invented places below
    // give theirs as longitude and latitude.
    const auto city = [&](const char* name) { return placeOf(world_->cities.at(*cityNamed(world_->cities, name))); };
    const auto cramped = [&](const std::string& name, const std::string& enclosure) {
        return prefix + "zu wenig zusammenhaengendes befahrbares Land um " + name + " (" + enclosure + ")";
    };
    // Two kinds of refusal: the place itself is not on passable land, or the connected land around
    // it is too small, with what encloses it in brackets.
    const std::vector<Refusal> refusals{
        {{"atlantik", "Atlantik", {-30.0, 30.0}}, prefix + "Atlantik liegt nicht auf befahrbarem Land"},
        {{"eisschild", "Eisschild", {-40.0, 72.0}}, prefix + "Eisschild liegt nicht auf befahrbarem Land"},
        {city("Male"), cramped("Male", "Insel oder Kueste")},
        {city("Funafuti"), cramped("Funafuti", "Insel oder Kueste")},
        {city("Cusco"), cramped("Cusco", "Hochgebirge")},
        {city("Lhasa"), cramped("Lhasa", "Hochgebirge")},
    };
    for (const Refusal& refusal : refusals) {
        EXPECT_EQ(refusalAt(*world_, refusal.place), refusal.message) << refusal.place.name;
    }
    // An unknown name fails in battleAt, which looks the place up by name, and not in
    // generateBattle as above.
    EXPECT_THROW(battleAt(*world_, "Nirgendwo"), std::runtime_error);
}

}  // namespace
}  // namespace zalvek
