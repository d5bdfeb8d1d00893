#include "Canvas.hpp"
#include "ClientFixtures.hpp"
#include "drawing/FrameColors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <optional>

namespace zalvek {
namespace {

using namespace testing;

// This colour fills the bar below the symbol and is also the background against which the strength
// number is matched.
constexpr SDL_Color strengthBar{13, 23, 26, 255};
// The frame of a symbol that is not selected; a selected one has gold instead.
constexpr SDL_Color symbolEdge{77, 94, 91, 255};

struct Pixel {
    int x;
    int y;
};

// Rounds to the nearest pixel, with halves going away from zero, so offsets from a symbol's centre
// are whole pixels.
Pixel rounded(Point p) { return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))}; }

// A black canvas with a triangle in `color` blended over its top left corner, by the
// renderer's own blending; it stays in blend mode.
Canvas tinted(SDL_Color color) {
    Canvas reference(4, 4);
    // The triangle reaches 4 pixels along both edges, so pixels 0,0 and 0,1, which the tests read,
    // both lie inside it.
    const SDL_Vertex corners[] = {{{0, 0}, color, {0, 0}}, {{4, 0}, color, {0, 0}}, {{0, 4}, color, {0, 0}}};
    SDL_SetRenderDrawBlendMode(reference.renderer(), SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(reference.renderer(), nullptr, corners, 3, nullptr, 0);
    return reference;
}

// Gives the colour of one layer of tint on black. The renderer does the blending, so its rounding
// is part of the expected value.
std::uint32_t blendedOverBlack(SDL_Color color) { return tinted(color).pixel(0, 0); }

// A Blue tank facing a Red one on a field map, viewed at scale 30.
class UnitsOnTheMap : public ::testing::Test {
protected:
    Client client{plainField(16, 12, false), {}};
    Canvas screen{1280, 850};

    void SetUp() override {
        client.world.army = tanks(client.world.map, {{1, 0, "Blau", {5, 5}}, {2, 1, "Rot", {9, 5}}});
        client.world.battle.emplace(client.world.map, client.world.army,
                                    std::vector<Objective>{{"Nordhof", {12, 9}, 1}}, 12, 7);
        client.centerOn(client.gameWorld({5, 5}), 30);
        hover(std::nullopt);
    }

    Point screenOf(Hex h) const { return client.camera.toScreen(client.gameWorld(h)); }
    // Sets the mouse directly and updates the hover without an event. No position means -1, -1,
    // which is outside the window.
    void hover(std::optional<Point> at) {
        client.mouse = at.value_or(Point{-1, -1});
        client.updateHover();
    }
    // Goes through event() like real input, so the same click may select, move or attack depending
    // on the current selection.
    void click(Point p) {
        client.event(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {std::round(p.x), std::round(p.y)}));
    }
    // The offsets are added before rounding, so fractional ones are allowed.
    std::uint32_t at(Point p, double dx = 0, double dy = 0) const {
        const Pixel px = rounded({p.x + dx, p.y + dy});
        return screen.pixel(px.x, px.y);
    }
};

// At scale 44 the symbol has its full 48 pixels and the strength in double size; at scale 30
// the field allows a 35 pixel symbol with single-size text. Either fits its field's width and
// row step and is centred on the field.
TEST_F(UnitsOnTheMap, SymbolsShowStrengthAndWhatTheUnitDidThisTurn) {
    const auto expectSymbol = [&](Hex field, int strength, SDL_Color frameColor, SDL_Color moveSquare,
                                  SDL_Color attackSquare, const char* when) {
        for (const double scale : {44.0, 30.0}) {
            client.centerOn(client.gameWorld({7, 5}), scale);
            const UnitSizing sizing = client.unitSizing();
            ASSERT_EQ(sizing.form, UnitForm::Symbol);
            ASSERT_EQ(sizing.icon, scale == 44 ? 48 : 35);
            ASSERT_LE(sizing.width, std::floor(sqrt3 * scale) - 1);
            ASSERT_LE(sizing.height, std::floor(1.5 * scale) - 1);
            client.render(screen.renderer());
            const SDL_Rect box = unitBox(screenOf(field), sizing);
            const bool large = scale == 44;
            const int bar = box.y + unit_size::barTop(sizing.icon);
            const int square = large ? 6 : 4;
            const int moveX = box.x + box.w - 2 * square - 6;
            const int attackX = box.x + box.w - square - 3;
            const std::string at = std::string(when) + " at scale " + std::to_string(static_cast<int>(scale));
            EXPECT_EQ(screen.pixel(box.x, box.y + 1), rgb(frameColor)) << at;
            EXPECT_EQ(screen.pixel(box.x, bar), rgb(strengthBar)) << at;
            EXPECT_EQ(screen.pixel(box.x + box.w - 1, box.y + box.h - 1), rgb(strengthBar)) << at;
            EXPECT_TRUE(showsText(screen, box.x + 3, bar + 2, std::to_string(strength), ink, large ? 2 : 1,
                                  strengthBar))
                << at;
            EXPECT_EQ(screen.pixel(moveX, bar + 4), rgb(moveSquare)) << at;
            EXPECT_EQ(screen.pixel(moveX + square - 1, bar + 3 + square), rgb(moveSquare)) << at;
            EXPECT_EQ(screen.pixel(attackX, bar + 4), rgb(attackSquare)) << at;
            EXPECT_EQ(screen.pixel(attackX + square - 1, bar + 3 + square), rgb(attackSquare)) << at;
        }
        client.centerOn(client.gameWorld({5, 5}), 30);
    };
    expectSymbol({5, 5}, 10, symbolEdge, frame::blue, gold, "Blue at the start");
    expectSymbol({9, 5}, 10, symbolEdge, frame::red, gold, "Red at the start");

    click(screenOf({5, 5}));
    click(screenOf({8, 5}));
    ASSERT_EQ(client.world.army.find(1)->position, (Hex{8, 5}));
    expectSymbol({8, 5}, 10, gold, muted, gold, "selected after the move");

    click(screenOf({9, 5}));
    const Unit* blue = client.world.army.find(1);
    const Unit* red = client.world.army.find(2);
    ASSERT_TRUE(blue && red && blue->attacked);
    expectSymbol({8, 5}, blue->strength, gold, muted, muted, "after the attack");
    expectSymbol({9, 5}, red->strength, symbolEdge, frame::red, gold, "the defender");
}

// Where the symbol no longer fits, a counter in the side's colour shows with a dark edge (gold
// when selected), the class mark and, on a field wide enough, the strength beside it.
TEST_F(UnitsOnTheMap, CountersShowSideClassAndStrengthAsFarAsTheyFit) {
    struct Case {
        double scale;
        bool strength;
    };
    for (const Case c : {Case{16, true}, Case{12, false}}) {
        client.selectUnit(1, false);
        client.centerOn(client.gameWorld({7, 5}), c.scale);
        const UnitSizing sizing = client.unitSizing();
        ASSERT_EQ(sizing.form, UnitForm::Counter) << c.scale;
        client.render(screen.renderer());
        for (const Hex field : {Hex{5, 5}, Hex{9, 5}}) {
            const bool selected = field == Hex{5, 5};
            const SDL_Rect box = unitBox(screenOf(field), sizing);
            const std::string at = "scale " + std::to_string(static_cast<int>(c.scale));
            EXPECT_EQ(screen.pixel(box.x, box.y), rgb(selected ? gold : strengthBar)) << at;
            EXPECT_EQ(screen.pixel(box.x + box.w - 1, box.y + box.h / 2), rgb(selected ? gold : strengthBar)) << at;
            EXPECT_EQ(screen.pixel(box.x + 1, box.y + 1), rgb(selected ? frame::blue : frame::red)) << at;
            const int markTop = box.y + (box.h - 7) / 2;
            EXPECT_EQ(screen.pixel(box.x + 2, markTop), rgb(strengthBar)) << "the mark's frame, " << at;
            EXPECT_EQ(showsText(screen, box.x + 12, markTop, "10", ink, 1, selected ? frame::blue : frame::red),
                      c.strength)
                << at;
        }
    }
}
// After Blue's first unit moved and attacked: U passes it by, the card shows its movement as
// spent, and neither order click changed the country selection that a plain click makes.
TEST_F(UnitsOnTheMap, OrdersMeanWhatTheyShow) {
    client.world.army = tanks(client.world.map, {{1, 0, "Blau", {5, 5}},
                                                 {2, 0, "Zwei", {2, 2}},
                                                 {3, 0, "Drei", {3, 8}},
                                                 {4, 1, "Rot", {9, 5}}});
    client.world.battle.emplace(client.world.map, client.world.army,
                                std::vector<Objective>{{"Nordhof", {12, 9}, 1}}, 12, 7);
    client.selectedCountry = 7;
    click(screenOf({5, 5}));
    ASSERT_EQ(client.selectedUnit, 1);
    client.selectedCountry = 7;
    click(screenOf({8, 5}));
    ASSERT_EQ(client.world.army.find(1)->position, (Hex{8, 5}));
    EXPECT_EQ(client.selectedCountry, 7u) << "a move";
    client.selectedCountry.reset();  // the field map has no country 7 to draw
    client.render(screen.renderer());
    const PanelLayout::SelectionCard card = client.layout().selection;
    EXPECT_TRUE(showsText(screen, card.movement.x, card.movement.y, "BEWEGUNG 0/6", ink, 2, frame::panel));
    client.selectedCountry = 7;
    click(screenOf({9, 5}));
    ASSERT_TRUE(client.world.army.find(1)->attacked);
    EXPECT_EQ(client.selectedCountry, 7u) << "an attack";

    struct Press {
        std::optional<int> before;
        int after;
    };
    for (const Press p : {Press{1, 2}, Press{2, 3}, Press{3, 2}, Press{std::nullopt, 2}}) {
        client.selectedUnit = p.before;
        client.event(keyEvent(SDLK_u));
        EXPECT_EQ(client.selectedUnit, p.after) << "U from " << p.before.value_or(0);
    }
    client.event(keyEvent(SDLK_ESCAPE));
    click(screenOf({6, 9}));
    EXPECT_FALSE(client.selectedCountry) << "a click without an order selects the country under it";
}

// The list draws each unit's symbol at size 24 left of its name, gold-framed when selected.
TEST_F(UnitsOnTheMap, UnitListShowsEachUnitsSymbol) {
    client.selectUnit(1, false);
    client.render(screen.renderer());
    const PanelLayout parts = client.layout();
    const int x = parts.firstUnitRow.x + PanelLayout::unitIconInset;
    for (const int row : {0, 1}) {
        const SDL_Rect box = parts.unitRow(row);
        const int y = box.y + box.h / 2;
        EXPECT_EQ(screen.pixel(x - 12, y - 11), rgb(row == 0 ? gold : symbolEdge)) << "frame of row " << row;
        EXPECT_EQ(screen.pixel(x - 8, y - 10), row == 0 ? 0x4084B0u : 0xAB4C3Eu) << "body stripe of row " << row;
    }
}

// Units show from a field width of four pixels on: a 3 x 2 counter at the first scale.
TEST_F(UnitsOnTheMap, NoUnitIsDrawnOrPickedBelowTheCounterZoom) {
    const double first = unit_size::counterField / sqrt3;
    for (const double scale : {first - 0.01, first + 0.01}) {
        client.selectedUnit.reset();
        client.centerOn(client.gameWorld({5, 5}), scale);
        client.render(screen.renderer());
        const bool visible = scale > first;
        EXPECT_EQ(client.unitsVisible(), visible) << scale;
        const Pixel c = rounded(screenOf({5, 5}));
        EXPECT_EQ(screen.pixel(c.x, c.y) == rgb(frame::blue), visible) << scale;
        click(screenOf({5, 5}));
        EXPECT_EQ(client.selectedUnit.has_value(), visible) << scale;
    }
}

// On a world map, at every zoom where units show, the field under the pointer decides: its unit,
// or none on a free field, although boxes of neighbours reach close to it.
TEST(UnitPicking, TheFieldUnderThePointerPicksItsUnitAtEveryZoom) {
    Client client(plainWorld(64, 32), {});
    const Map& grid = client.gameMap();
    const Hex a = client.smokeTarget();
    const Hex b = *grid.canonical({a.q + 1, a.r});
    const Hex c = *grid.canonical({a.q, a.r + 1});
    const Hex west{a.q - 1, a.r};
    client.world.army = tanks(grid, {{1, 0, "A", a}, {2, 0, "B", b}, {3, 1, "C", c}});
    for (const double scale : {0.01, 8.0, 18.0, 40.0, 85.0}) {
        client.centerOn(client.gameWorld(a), scale);
        const auto centre = [&](Hex h) { return client.camera.toScreen(client.gameWorld(h)); };
        const auto between = [&](Hex from, Hex to, double t) {
            const Point p = centre(from);
            const Point q = centre(to);
            return Point{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
        };
        struct Case {
            Point click;
            std::optional<int> unit;
        };
        const bool visible = client.unitsVisible();
        EXPECT_EQ(visible, scale > 0.01) << scale;
        const Case cases[] = {
            {centre(a), 1},           {centre(b), 2},           {centre(c), 3},
            {between(a, b, 0.45), 1}, {between(a, b, 0.55), 2}, {between(a, c, 0.55), 3},
            {between(a, west, 0.45), 1}, {between(a, west, 0.55), std::nullopt},
        };
        for (const Case& k : cases) {
            client.event(keyEvent(SDLK_ESCAPE));
            client.event(
                buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {std::round(k.click.x), std::round(k.click.y)}));
            EXPECT_EQ(client.selectedUnit, visible ? k.unit : std::nullopt)
                << "scale " << scale << " at " << k.click.x << "," << k.click.y;
        }
    }
}

// Beyond the grid's edge the box still picks its unit: the corner of the box above a field of
// the top row lies off every field.
TEST_F(UnitsOnTheMap, BeyondTheGridTheBoxPicksItsUnit) {
    client.world.army = tanks(client.world.map, {{1, 0, "Blau", {5, 0}}});
    client.centerOn(client.gameWorld({5, 1}), 30);
    const SDL_Rect box = unitBox(screenOf({5, 0}), client.unitSizing());
    const Point corner{box.x + 1.0, box.y + 1.0};
    ASSERT_FALSE(client.gameAt(client.camera.toWorld(corner)));
    EXPECT_EQ(client.unitAt(corner), 1);
    EXPECT_FALSE(client.unitAt({box.x - 2.0, box.y + 1.0}));
}

// A unit beside the seam of a wrapping map shows, and answers clicks, at both of its copies.
TEST_F(UnitsOnTheMap, UnitsAtTheSeamAppearInEveryVisibleCopy) {
    Client ring(plainField(20, 12, true, true), {});
    ring.world.army = tanks(ring.world.map, {{1, 0, "Blau", {0, 4}}});
    ring.centerOn(ring.gameWorld({0, 4}), 25);
    ring.camera.x -= ring.camera.toScreen(ring.gameWorld({0, 4})).x - 40;
    const Point first = ring.camera.toScreen(ring.gameWorld({0, 4}));
    const Point second{first.x + ring.world.map.period() * 25, first.y};
    ASSERT_LT(second.x, ring.viewport().w);
    ring.mouse = {-1, -1};
    ring.render(screen.renderer());
    for (const Point copy : {first, second}) {
        const SDL_Rect box = unitBox(copy, ring.unitSizing());
        EXPECT_EQ(screen.pixel(box.x, box.y + box.h - 1), rgb(strengthBar)) << copy.x;
        EXPECT_EQ(ring.unitAt(copy), 1) << copy.x;
    }
}

TEST_F(UnitsOnTheMap, PreviewOnlyForABlueUnitThatMayStillMove) {
    struct Case {
        const char* name;
        std::function<void(Client&)> change;
        bool visible;
    };
    const Case cases[] = {
        {"a Blue unit with its range", [](Client&) {}, true},
        {"no selection", [](Client& c) { c.selectedUnit.reset(); }, false},
        {"a selected unit that no longer exists", [](Client& c) { c.selectedUnit = 9; }, false},
        {"below the counter zoom", [](Client& c) { c.camera.scale = 2.3; }, false},
        {"only its own field",
         [](Client& c) {
             c.range = {{Hex{5, 5}, PathNode{0, Hex{5, 5}}}};
         },
         false},
        {"after a move, even with the old range",
         [](Client& c) {
             const MovementRange before = c.range;
             c.moveTo({6, 5});
             c.range = before;
         },
         false},
        {"Red to move", [](Client& c) { c.world.battle->endTurn(c.world.army, 0); }, false},
        {"a Red unit",
         [](Client& c) {
             c.selectedUnit = 2;
             c.range = c.world.army.reachable(c.world.map, 2);
         },
         false},
        {"a Red unit without a battle",
         [](Client& c) {
             c.world.battle.reset();
             c.selectedUnit = 2;
             c.range = c.world.army.reachable(c.world.map, 2);
         },
         true},
        {"a decided battle",
         [](Client& c) {
             c.world.battle.emplace(c.world.map, c.world.army, std::vector<Objective>{{"Hof", {5, 5}, 0}}, 12, 7);
         },
         false},
    };
    for (const Case& c : cases) {
        SetUp();
        client.selectUnit(1, false);
        c.change(client);
        EXPECT_EQ(client.movementPreviewVisible(), c.visible) << c.name;
    }
}

// The range is drawn straight onto black here, so the tint of a field is its pixel colour.
TEST_F(UnitsOnTheMap, RangeTintsReachableFieldsAndTheHoveredOneStronger) {
    client.selectUnit(1, false);
    const Point inside{5, 8};  // off the fans' inner edges and the borders
    hover(screenOf({6, 5}));
    // The mode is set to none so that it differs from the one blending needs; a missing restore
    // would then be noticed.
    SDL_SetRenderDrawBlendMode(screen.renderer(), SDL_BLENDMODE_NONE);
    client.fillReachable(screen.renderer());
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(screen.renderer(), &mode);
    EXPECT_EQ(mode, SDL_BLENDMODE_NONE) << "the blend mode is restored";

    // The hovered field has the same colour as the others but an alpha of 74 instead of 38.
    EXPECT_EQ(at(screenOf({6, 5}), inside.x, inside.y), blendedOverBlack({24, 238, 142, 74})) << "hovered";
    EXPECT_EQ(at(screenOf({4, 5}), inside.x, inside.y), blendedOverBlack({24, 238, 142, 38}));
    // Field 5,11 is six steps away and the last one in this direction; 12,5 is seven steps away
    // and must stay black.
    EXPECT_EQ(at(screenOf({5, 11}), inside.x, inside.y), blendedOverBlack({24, 238, 142, 38})) << "6 fields away";
    EXPECT_EQ(at(screenOf({5, 5}), inside.x, inside.y), 0u) << "the unit's own field";
    EXPECT_EQ(at(screenOf({12, 5}), inside.x, inside.y), 0u) << "7 fields away";
}

// The vertical border between two range fields is one line over the tint, not two; the edge of
// the whole area is an opaque line three pixels thick.
TEST_F(UnitsOnTheMap, SharedBordersAreOutlinedOnceAndTheAreaBoldly) {
    client.selectUnit(1, false);
    client.fillReachable(screen.renderer());
    const auto eastBorder = [&](Hex h) {
        const Point centre = screenOf(h);
        return rounded({centre.x + 30 * sqrt3 / 2, centre.y});
    };
    const Pixel shared = eastBorder({6, 5});
    const Canvas reference = tinted({24, 238, 142, 38});
    line(reference.renderer(), {0, 0}, {0, 3}, {112, 225, 170, 110});
    EXPECT_EQ(screen.pixel(shared.x, shared.y), reference.pixel(0, 1));

    const Pixel outer = eastBorder({5, 11});
    ASSERT_TRUE(client.range.contains({5, 11}) && !client.range.contains({6, 11}));
    for (const int dx : {0, 1}) {
        EXPECT_EQ(screen.pixel(outer.x + dx, outer.y), 0x78FFB4u) << "the area's edge, " << dx;
    }
    EXPECT_NE(screen.pixel(outer.x + 2, outer.y), 0x78FFB4u);
}

TEST_F(UnitsOnTheMap, NothingIsDrawnWithoutARangeField) {
    client.selectUnit(2, false);
    // A range holding nothing but the unit's own field counts as empty, even while the pointer
    // rests on that field.
    client.range = {{Hex{9, 5}, PathNode{0, Hex{9, 5}}}};
    hover(screenOf({9, 5}));
    client.fillReachable(screen.renderer());
    client.renderPathPreview(screen.renderer());
    // The whole canvas is compared with an untouched one, so a single stray pixel anywhere is
    // enough to fail.
    EXPECT_EQ(screen.all(), Canvas(1280, 850).all());
}

TEST_F(UnitsOnTheMap, PathPreviewLeadsToTheHoveredField) {
    client.selectUnit(1, false);
    hover(screenOf({8, 5}));
    client.renderPathPreview(screen.renderer());
    const Point start = screenOf({5, 5});
    const Point tip = screenOf({8, 5});
    // Halfway between the first two centres the band is straight, away from joints and from the
    // arrow head.
    const Point firstStep{(start.x + screenOf({6, 5}).x) / 2, start.y};
    // The bands are centred on a pixel boundary: gold from 2 rows above it, dark from 4.
    EXPECT_EQ(at(firstStep), rgb(frame::pathFill));
    // Around the boundary, rows -2 to 1 are gold, rows -4, -3, 2 and 3 are dark, and row -5 is
    // already outside. That is why the checks above and below use different distances.
    EXPECT_EQ(at(firstStep, 0, -2), rgb(frame::pathFill));
    EXPECT_EQ(at(firstStep, 0, -4), rgb(frame::pathOutline));
    EXPECT_EQ(at(firstStep, 0, 3), rgb(frame::pathOutline));
    EXPECT_EQ(at(firstStep, 0, -5), 0u);
    EXPECT_EQ(at(screenOf({7, 5})), rgb(frame::pathFill)) << "the joint";
    EXPECT_EQ(at(tip, -6, 0), rgb(frame::pathFill)) << "inside the arrow head";
    EXPECT_EQ(at(tip, -12, -5), rgb(frame::pathFill)) << "the head is wider than the band";
    EXPECT_EQ(at(tip, 2, 0), 0u) << "nothing beyond the tip";
    // The right border of the target lies about 26 pixels from its centre, and one pixel less
    // lands on its outline.
    EXPECT_EQ(at(tip, 30 * sqrt3 / 2 - 1, 0), rgb(gold)) << "the target's outline";
    // The row offsets above hold only if the centre's y is a whole number.
    ASSERT_EQ(start.y, std::round(start.y));

    // The three targets are a field seven steps away, the unit's own field and no field at all.
    for (const std::optional<Point> target :
         {std::optional<Point>(screenOf({12, 5})), std::optional<Point>(start), std::optional<Point>()}) {
        Canvas empty(1280, 850);
        hover(target);
        client.renderPathPreview(empty.renderer());
        EXPECT_EQ(empty.all(), Canvas(1280, 850).all()) << "out of range, on the unit itself or off the map";
    }
}

// Over a bridged river the path runs through the bridge deck. The river runs along the tops of
// a row and turns down at its last field, so the smoothed river moves the deck off the straight
// line between the two field centres.
TEST_F(UnitsOnTheMap, PathPreviewRunsOverTheBridgeDeck) {
    nlohmann::json document = nlohmann::json::parse(R"({"schema_version":1,"width":16,"height":12,
        "name":"Fluss","tiles":[],"river_edges":[]})");
    for (int r = 0; r < 12; ++r) {
        for (int q = 0; q < 16; ++q) {
            document["tiles"].push_back({{"q", q}, {"r", r}, {"terrain", "plain"}});
        }
    }
    const auto river = [&](Hex a, Hex b, bool bridge) {
        document["river_edges"].push_back(
            {{"a", {{"q", a.q}, {"r", a.r}}}, {"b", {{"q", b.q}, {"r", b.r}}}, {"bridge", bridge}});
    };
    for (int q = 2; q <= 6; ++q) {
        river({q, 5}, {q, 4}, false);
        river({q, 5}, {q + 1, 4}, false);
    }
    river({6, 5}, {7, 5}, true);
    Client field(mapFrom(document.dump()), {});
    field.world.army = tanks(field.world.map, {{1, 0, "Blau", {6, 5}}});
    field.centerOn(field.gameWorld({6, 5}), 80);
    field.selectUnit(1, false);
    const Point from = field.camera.toScreen(field.gameWorld({6, 5}));
    const Point to = field.camera.toScreen(field.gameWorld({7, 5}));
    field.mouse = to;
    field.updateHover();
    const std::optional<Point> deck = field.bridgeWaypoint({6, 5}, {7, 5}, from, to);
    ASSERT_TRUE(deck);
    ASSERT_GT(std::abs(deck->y - from.y), 4) << "the deck stands off the row";
    field.renderPathPreview(screen.renderer());
    EXPECT_EQ(at(*deck), rgb(frame::pathFill));
}

// Two fields west across the seam the path runs two fields west, not round the world.
TEST_F(UnitsOnTheMap, PathAcrossTheSeamTakesTheShortWay) {
    Client ring(plainField(20, 12, true, true), {});
    ring.world.army = tanks(ring.world.map, {{1, 0, "Blau", {-2, 4}}});  // the row's first stored column
    ring.centerOn(ring.gameWorld({-2, 4}), 30);
    ring.selectUnit(1, false);
    const Point start = ring.camera.toScreen(ring.gameWorld({-2, 4}));
    const Point west{start.x - 2 * sqrt3 * 30, start.y};
    ring.mouse = west;
    ring.updateHover();
    ASSERT_EQ(ring.hoveredGameField(), (Hex{16, 4}));
    ring.renderPathPreview(screen.renderer());
    EXPECT_EQ(at({start.x - sqrt3 * 15, start.y}), rgb(frame::pathFill));
    int eastward = 0;
    for (int x = static_cast<int>(start.x) + 2; x < ring.viewport().w; ++x) {
        eastward += screen.pixel(x, static_cast<int>(start.y)) != 0;
    }
    EXPECT_EQ(eastward, 0);

    Canvas range(1280, 850);
    ring.fillReachable(range.renderer());
    const Pixel w = rounded({west.x + 5, west.y + 8});
    EXPECT_EQ(range.pixel(w.x, w.y), blendedOverBlack({24, 238, 142, 74})) << "range fields beyond the seam";
}

}  // namespace
}  // namespace zalvek
