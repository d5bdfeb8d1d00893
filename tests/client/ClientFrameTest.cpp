/*
 * Renders whole client frames into a canvas and checks the texts and single pixels that come out.
 * Each test sets up a Client, either by writing its fields directly or by sending it input events,
 * then draws it and compares the canvas with the positions that PanelLayout gives. Because the
 * expected places come from the layout and not from fixed coordinates, a shifted panel does not
 * break these tests, while changed wordings or colours do. ClientFrame holds the canvas for plain
 * maps, and BattleFrame adds a client with three tanks and a running battle. A check sees only the
 * latest frame, so a change to the client needs a new draw before the next expectation.
 */
#include "Canvas.hpp"
#include "ClientFixtures.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "panel/BattleLogInput.hpp"
#include "panel/BattleLogView.hpp"
#include "panel/PanelText.hpp"
#include "startup/LoadingScreen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace zalvek {
namespace {

using testing::plainField;
using testing::plainWorld;

// Background behind the header, the footer, the battle log and the outcome box. Text checks take
// the background as well as the ink, so this must match the drawn colour exactly.
constexpr SDL_Color bar{16, 26, 29, 255};
// Background of the side panel wherever no row, button or card text covers it. The tests also use
// it as the sign that nothing was drawn at a spot.
constexpr SDL_Color panel{25, 39, 42, 255};

// Keeps one canvas for a whole test. Several clients may be drawn onto it in turn, each frame
// painting over the one before.
class ClientFrame : public ::testing::Test {
protected:
    Canvas screen{1280, 850};

    void draw(const Client& client) { client.render(screen.renderer()); }
};

TEST_F(ClientFrame, HeaderShowsTitleModeAndOperationButtonOnWorldMaps) {
    Client world(plainWorld(48, 24), {});
    draw(world);
    const PanelLayout parts = world.layout();
    EXPECT_TRUE(showsText(screen, parts.title.x, parts.title.y, "QUESSEL: KARDENFALL", ink, 3, bar));
    EXPECT_TRUE(showsText(screen, parts.modeLine.x, parts.modeLine.y, "KARTENBETRACHTER", muted, 2, bar));
    EXPECT_TRUE(showsText(screen, parts.operationLabel.x, parts.operationLabel.y, "TAB: OPERATION", gold, 2,
                          {44, 64, 65, 255}));

    // Bridge mode is set as a field here, without a key press, so only the drawing is under test
    // and not the input handling.
    world.bridgeMode = true;
    draw(world);
    EXPECT_TRUE(showsText(screen, parts.modeLine.x, parts.modeLine.y, "BRUECKENBAU  /  B ODER ESC: BEENDEN", muted, 2,
                          bar));

    // The canvas still holds the world frame with its button, so the bare bar colour below also
    // shows that the header is painted afresh for each frame.
    Client field(plainField(10, 8, true), {});
    draw(field);
    // The button's rectangle is in the layout of a field map too; only its drawing depends on the
    // map kind, so its centre can be probed for plain bar colour.
    const SDL_Rect button = parts.operationButton;
    EXPECT_EQ(screen.pixel(button.x + button.w / 2, button.y + button.h / 2), rgb(bar))
        << "no operation button off the world map";
}

TEST_F(ClientFrame, PanelTextsSitInTheirPlaces) {
    Client client(plainWorld(48, 24), {});
    // Parks the mouse off the map. Writing the field directly sends no motion event, so
    // updateHover has to follow to bring the hover state in line before the frame is drawn.
    client.mouse = {-1, -1};
    client.updateHover();
    draw(client);
    const PanelLayout parts = client.layout();
    // Reads the canvas at the moment of the call, so the same lambda serves both frames of this
    // test and judges whichever was drawn last.
    const auto shows = [&](SDL_Point at, const std::string& value, SDL_Color color, int scale, SDL_Color back) {
        return showsText(screen, at.x, at.y, value, color, scale, back);
    };
    EXPECT_TRUE(shows(parts.overviewTitle, "WELTUEBERSICHT", gold, 2, panel));
    EXPECT_TRUE(shows(parts.minimapHelp, "MINIMAP: KLICK  H: LOG  B: BAU", muted, 1, panel));
    EXPECT_TRUE(shows(parts.listTitle, "EINHEITEN  -  U", gold, 2, panel));
    EXPECT_TRUE(shows(parts.prompt.title, "EINHEIT WAEHLEN", gold, 2, panel));
    EXPECT_TRUE(shows(parts.hoverCard.heading, "LAND UNTER MAUS", gold, 1, panel));
    EXPECT_TRUE(shows(parts.hoverCard.name, "-", ink, 1, panel));
    // Without a battle there is no turn to end, and the button carries the viewer wording in place
    // of the turn text.
    EXPECT_TRUE(shows(parts.turnLabel, "KARTENBETRACHTER", ink, 1, {44, 64, 65, 255}));
    EXPECT_EQ(screen.pixel(parts.fieldLine.position.x, parts.fieldLine.position.y), rgb(panel))
        << "no field line with the mouse off the map";

    // Selects a field with no city on it, since this client was given none. The city card then
    // falls back to the bare coordinates.
    client.selected = Hex{7, 3};
    client.mouse = {400, 400};
    client.updateHover();
    draw(client);
    EXPECT_TRUE(shows(parts.cityCard.field, "Q 7 R 3", ink, 1, panel));
    // The expected field is worked out through the camera from the mouse position, so it follows
    // the client's starting view. The result is dereferenced at once, which requires that 400/400
    // lies over the map.
    const Hex field = *client.gameAt(client.camera.toWorld(client.mouse));
    EXPECT_TRUE(shows(parts.fieldLine.position, "FELD " + std::to_string(field.q) + " / " + std::to_string(field.r),
                      muted, 1, panel));
}

TEST_F(ClientFrame, HoverCardOnlyOnWorldMaps) {
    Client field(plainField(10, 8, true), {});
    field.mouse = {400, 400};
    field.updateHover();
    draw(field);
    const SDL_Point heading = field.layout().hoverCard.heading;
    // The layout still has a place for the heading on a field map, but it has to stay plain panel,
    // even with the mouse away from its parked -1/-1 position.
    EXPECT_EQ(screen.pixel(heading.x + 1, heading.y + 2), rgb(panel));
}

// The hover fields are filled in one after another and never reset, so each later frame has more
// than one candidate. That proves the precedence: a city beats the sea, and the sea beats the
// country.
TEST_F(ClientFrame, HoverCardNamesWrapAndAPlainCountryStandsBesideItsFlag) {
    City city;
    city.name = "Neustadt an der Waldnaab";
    city.capital = true;
    Client client(plainWorld(48, 24), {city});
    Country country;
    country.name = "Vereinigte Republik von Testland am Meer";
    client.world.countries.entries.push_back(country);
    client.mouse = {-1, -1};
    // Hover state is an index into the client's lists, so 0 is the country just pushed. It is set
    // by hand, and updateHover is not called in this test, because the mouse stays off the map.
    client.hoveredCountry = 0;
    draw(client);
    const PanelLayout parts = client.layout();
    const PanelLayout::HoverCard& card = parts.hoverCard;
    // A country's name starts further along to leave room for the flag, and its wrapped lines are
    // hoverLinePitch apart. Sea and city names use the card's ordinary name position instead.
    const SDL_Point beside = card.nameBesideFlag;
    EXPECT_TRUE(showsText(screen, beside.x, beside.y, "Vereinigte Republik von", ink, 1, panel));
    EXPECT_TRUE(showsText(screen, beside.x, beside.y + PanelLayout::hoverLinePitch, "Testland am Meer", ink, 1, panel));

    client.hoveredSea = "Nordsee";
    draw(client);
    EXPECT_TRUE(showsText(screen, card.name.x, card.name.y, "Nordsee", ink, 1, panel)) << "water beats the country";

    // Index 0 is the city handed to the constructor. From here on the hover card, the city card
    // and the footer all describe it, each with its own rule for long names.
    client.hoveredCity = 0;
    draw(client);
    EXPECT_TRUE(showsText(screen, card.heading.x, card.heading.y, "STADT UNTER MAUS", gold, 1, panel));
    EXPECT_TRUE(showsText(screen, card.name.x, card.name.y, "Neustadt an der Waldnaab", ink, 1, panel));
    // The name has 24 characters. At scale 2 the card keeps the first 16, "Neustadt an der " with
    // its blank, and adds three dots to reach 19, while the hover card shows it whole at scale 1.
    const PanelLayout::CityCard& cityCard = parts.cityCard;
    EXPECT_TRUE(showsText(screen, cityCard.name.x, cityCard.name.y, "Neustadt an der ...", ink, 2, panel))
        << "the card shortens to 19 characters";
    // Only name and capital were set on the city, so the numbers in these two lines are the
    // defaults of City. Changing those defaults changes the expected texts.
    EXPECT_TRUE(showsText(screen, cityCard.size.x, cityCard.size.y, "GROESSE 1  EW 0", muted, 1, panel));
    EXPECT_TRUE(showsText(screen, cityCard.economy.x, cityCard.economy.y, "INDUSTRIE 1  INFRA 1  FEST 0", muted, 1,
                          panel));
    const SDL_Point footer = parts.footerLine;
    EXPECT_TRUE(showsText(screen, footer.x, footer.y, "STADT: Neustadt an der Waldnaab - HAUPTSTADT", muted, 1, bar));
}

TEST_F(ClientFrame, FooterIsClippedAtThePanelEdge) {
    Client client(plainWorld(48, 24), {});
    // At scale 1 a character takes 6 pixels, so 300 of them need 1800, more than the 1280 pixels
    // of the canvas. This forces both the wrap to a second line and the cut at the panel.
    client.movementMessage = std::string(300, 'M');
    draw(client);
    const PanelLayout parts = client.layout();
    const SDL_Point line = parts.footerLine;
    // With two lines the first moves up by footerLineRise from the usual single line, and the
    // second follows footerLinePitch below the first.
    EXPECT_TRUE(showsText(screen, line.x, line.y - PanelLayout::footerLineRise, "MMMM", muted, 1, bar));
    EXPECT_TRUE(showsText(screen, line.x, line.y - PanelLayout::footerLineRise + PanelLayout::footerLinePitch,
                          "MMMM", muted, 1, bar))
        << "a message too long for one line takes two";
    // Scans the whole footer area under the panel, because a single stray pixel of the long
    // message would show there. ASSERT stops at the first one instead of reporting thousands.
    for (int x = parts.panel.x; x < parts.width; ++x) {
        for (int y = parts.footer.y; y < parts.height; ++y) {
            ASSERT_EQ(screen.pixel(x, y), rgb(bar)) << x << "," << y;
        }
    }
    // The message has to go first, so that the footer returns to one line at its usual height and
    // shows the bridge hint.
    client.movementMessage.clear();
    client.bridgeMode = true;
    draw(client);
    EXPECT_TRUE(
        showsText(screen, line.x, line.y, "BRUECKE BAUEN: FLUSS ANKLICKEN  |  B / ESC: BEENDEN", muted, 1, bar));
}

}  // namespace
}  // namespace zalvek

namespace zalvek {
namespace {

// Adds a battle between two Blue tanks, ids 1 and 2, and one Red tank, id 3, with one objective
// held by Red. Tests that need another line-up replace the army or build a client of their own,
// yet often still use the layout kept here.
class BattleFrame : public ClientFrame {
protected:
    // Must stay declared before parts and rowText: members are initialised in order of
    // declaration, and both of those are derived from this client.
    Client client{plainField(12, 10, false), {}};
    // Taken once, before SetUp adds the army and the battle. The positions are therefore the usual
    // ones, and a test that expects a shift has to add it itself.
    const PanelLayout parts = client.layout();
    // Where a unit row's texts start, and the top of row slot i.
    const int rowText = parts.firstUnitRow.x + PanelLayout::unitTextIndent;
    int rowTop(int i) const { return parts.unitRow(i).y; }

    void SetUp() override {
        client.world.army = testing::tanks(
            client.world.map,
            {{1, 0, "Panzerbataillon Hollabrunn", {2, 2}}, {2, 0, "Jaeger", {3, 2}}, {3, 1, "Feind", {8, 6}}});
        // The battle is built from the map and the army, so the army has to be in place first. The
        // 12 comes back in the header as the number of rounds, "RUNDE 1/12".
        client.world.battle.emplace(client.world.map, client.world.army, std::vector<Objective>{{"Nordhof", {5, 5}, 1}},
                                    12, 7);
        client.mouse = {-1, -1};
    }
};

TEST_F(BattleFrame, UnitListRowsNameEveryUnitWithItsState) {
    // Unit 2 sits in row slot 1, so exactly that row is expected on the lighter background, while
    // rows 0 and 2 keep the normal one.
    client.selectedUnit = 2;
    draw(client);
    constexpr SDL_Color row{30, 46, 49, 255};
    constexpr SDL_Color selectedRow{53, 68, 65, 255};
    const PanelLayout::RowLines& one = PanelLayout::oneNameLine;
    EXPECT_TRUE(showsText(screen, rowText, rowTop(0) + one.name[0], "Panzerbataillon Hollabrunn", ink, 1, row))
        << "the list shows names whole";
    EXPECT_TRUE(showsText(screen, rowText, rowTop(0) + one.status, "STAERKE 10  MUN 8  BEREIT", frame::blue, 1, row));
    EXPECT_TRUE(showsText(screen, rowText, rowTop(1) + one.name[0], "Jaeger", ink, 1, selectedRow));
    EXPECT_TRUE(showsText(screen, rowText, rowTop(2) + one.status, "STAERKE 10  MUN 8  BEREIT", frame::red, 1, row));
    EXPECT_TRUE(showsText(screen, parts.column, parts.objectiveTop, "Nordhof: ROT", gold, 1, panel));
    EXPECT_TRUE(showsText(screen, parts.modeLine.x, parts.modeLine.y, "RUNDE 1/12 - BLAU  ENTER: ZUG BEENDEN", muted, 2,
                          bar));
    EXPECT_TRUE(showsText(screen, parts.turnLabel.x, parts.turnLabel.y, "ZUG BEENDEN (ENTER)", ink, 1, frame::button));
}

// A name too long for one line takes two inside the row box, with the status line below them;
// the next row keeps the one-line layout.
TEST_F(BattleFrame, LongUnitNameWrapsInsideItsRow) {
    // 47 characters, which break at a blank into 26 and 20. The 26-character name in the test
    // above still fits on one line, so the two tests together hold the wrap limit from both sides.
    const std::string name = "Panzergrenadierbataillon 3 Hollabrunn Marchfeld";
    client.world.army = testing::tanks(client.world.map, {{1, 0, name, {2, 2}}, {2, 0, "Jaeger", {3, 2}}});
    draw(client);
    constexpr SDL_Color row{30, 46, 49, 255};
    const PanelLayout::RowLines& one = PanelLayout::oneNameLine;
    const PanelLayout::RowLines& two = PanelLayout::twoNameLines;
    EXPECT_TRUE(showsText(screen, rowText, rowTop(0) + two.name[0], "Panzergrenadierbataillon 3", ink, 1, row));
    EXPECT_TRUE(showsText(screen, rowText, rowTop(0) + two.name[1], "Hollabrunn Marchfeld", ink, 1, row));
    EXPECT_TRUE(showsText(screen, rowText, rowTop(0) + two.status, "STAERKE 10  MUN 8  BEREIT", frame::blue, 1, row));
    EXPECT_TRUE(showsText(screen, rowText, rowTop(1) + one.name[0], "Jaeger", ink, 1, row));
    EXPECT_TRUE(showsText(screen, rowText, rowTop(1) + one.status, "STAERKE 10  MUN 8  BEREIT", frame::blue, 1, row));
    // An SDL_Rect ends at x + w - 1, so the column probed below is the first one outside the row
    // and must be bare panel over the row's full height.
    const SDL_Rect box = parts.unitRow(0);
    for (int y = box.y; y < box.y + box.h; ++y) {
        ASSERT_EQ(screen.pixel(box.x + box.w, y), rgb(panel)) << "nothing spills past the row at y " << y;
    }
}

// A long army shows one page of rows that holds the selected unit and says how many are left
// out; more objectives push their block up so it stays clear of the card below.
TEST_F(BattleFrame, UnitListShowsThePageOfTheSelectedUnitAboveTheObjectives) {
    // One line-up with the page expected for it. firstShown is a unit id, counted from 1, and rows
    // is the number of rows actually drawn.
    struct Case {
        int units;
        int objectives;
        std::optional<int> selected;
        int firstShown;
        int rows;
        std::string note;
        int objectivesRaised;  // objective pitches above the usual top
    };
    // Six units fill six rows, but a seventh costs a row to the note: five are shown and two left
    // out. Pages start at multiples of the page size, so with five to a page unit 12 is on the
    // page from 11 to 15, and unit 16 stands alone. Eight objectives leave pages of three, which
    // puts unit 5 on the page from 4 to 6. Each objective beyond two raises the block by one
    // pitch, so eight give -6.
    const Case cases[] = {
        {6, 2, std::nullopt, 1, 6, "", 0},
        {7, 2, std::nullopt, 1, 5, "+2 WEITERE - U: NAECHSTE", 0},
        {16, 3, std::nullopt, 1, 5, "+11 WEITERE - U: NAECHSTE", -1},
        {16, 3, 12, 11, 5, "+11 WEITERE - U: NAECHSTE", -1},
        {16, 3, 16, 16, 1, "+15 WEITERE - U: NAECHSTE", -1},
        {16, 8, 5, 4, 3, "+13 WEITERE - U: NAECHSTE", -6},
    };
    constexpr SDL_Color row{30, 46, 49, 255};
    constexpr SDL_Color selectedRow{53, 68, 65, 255};
    const int sx = parts.column;
    for (const Case& c : cases) {
        Client crowded(plainField(16, 10, false), {});
        // Ids run from 1 in list order and the names carry the same number, so a row's expected
        // name follows directly from firstShown plus its slot.
        crowded.world.army = testing::tanks(crowded.world.map, testing::unitLine(c.units, c.units / 2));
        crowded.world.battle.emplace(crowded.world.map, crowded.world.army, testing::objectiveLine(c.objectives), 12,
                                     7);
        crowded.selectedUnit = c.selected;
        crowded.mouse = {-1, -1};
        draw(crowded);
        const std::string label = std::to_string(c.units) + " units, " + std::to_string(c.objectives) + " objectives";
        for (int i = 0; i < c.rows; ++i) {
            const int id = c.firstShown + i;
            EXPECT_TRUE(showsText(screen, rowText, rowTop(i) + PanelLayout::oneNameLine.name[0],
                                  "Einheit " + std::to_string(id), ink, 1, id == c.selected ? selectedRow : row))
                << label << ", row " << i;
        }
        // The slot just after the last drawn row. It has to be bare panel, and the note about the
        // units left out starts at an offset from its top.
        const int below = rowTop(c.rows);
        EXPECT_EQ(screen.pixel(parts.firstUnitRow.x + 1, below), rgb(panel)) << label << ": no row past the page";
        if (!c.note.empty()) {
            EXPECT_TRUE(showsText(screen, sx, below + PanelLayout::unitNoteOffset, c.note, muted, 1, panel)) << label;
        }
        // objectivesRaised is zero or negative, so the sum moves the expected top upwards on the
        // screen.
        const int objectivesTop = parts.objectiveTop + c.objectivesRaised * PanelLayout::objectivePitch;
        for (int k = 0; k < c.objectives; ++k) {
            EXPECT_TRUE(showsText(screen, sx, objectivesTop + PanelLayout::objectivePitch * k,
                                  "Ziel " + std::to_string(k + 1) + ": ROT", gold, 1, panel))
                << label << ", objective " << k;
        }
        // The lower card depends on the selection alone. The crowded list above must not push it,
        // or the turn button, out of place.
        const SDL_Point title = c.selected ? parts.selection.title : parts.prompt.title;
        EXPECT_TRUE(showsText(screen, title.x, title.y, c.selected ? "AUSWAHL" : "EINHEIT WAEHLEN", gold, 2, panel))
            << label;
        EXPECT_TRUE(showsText(screen, parts.turnLabel.x, parts.turnLabel.y, "ZUG BEENDEN (ENTER)", ink, 1,
                              frame::button))
            << label;
    }
}

TEST_F(BattleFrame, SelectionCardShortensLongNames) {
    client.selectedUnit = 1;
    draw(client);
    const PanelLayout::SelectionCard& card = parts.selection;
    const auto shows = [&](SDL_Point at, const std::string& value, SDL_Color color, int scale) {
        return showsText(screen, at.x, at.y, value, color, scale, panel);
    };
    EXPECT_TRUE(shows(card.title, "AUSWAHL", gold, 2));
    EXPECT_TRUE(shows(card.name, "Panzerbataillon ...", ink, 2));
    // At scale 2 a character is 12 pixels wide, so the 19 characters of the shortened name end at
    // 228. The pixel at 230 would belong to a twentieth character and must be background.
    EXPECT_EQ(screen.pixel(card.name.x + 19 * 12 + 2, card.name.y + 2), rgb(panel));
    EXPECT_TRUE(shows(card.movement, "BEWEGUNG 6/6", ink, 2));
    EXPECT_TRUE(shows(card.strength, "STAERKE 10/10  MUNITION 8", muted, 1));
    EXPECT_TRUE(shows(card.order, "GRUENE FELDER ERREICHBAR", muted, 1));

    // Blue is to move, so a Red unit can be selected and looked at, but its order line names it as
    // an enemy instead of offering reachable fields.
    client.selectedUnit = 3;
    draw(client);
    EXPECT_TRUE(shows(card.order, "GEGNERISCHE EINHEIT", muted, 1));
}

TEST_F(BattleFrame, CardPreviewsTheAttackOnTheEnemyUnderTheMouse) {
    Client near(plainField(12, 10, false), {});
    near.world.army =
        testing::tanks(near.world.map, {{1, 0, "Blau", {7, 6}}, {2, 0, "Fern", {1, 1}}, {3, 1, "Rot", {8, 6}}});
    near.world.battle.emplace(near.world.map, near.world.army, std::vector<Objective>{{"Nordhof", {5, 5}, 1}}, 12, 7);
    // The camera has to be set before the mouse, because toScreen converts with the current centre
    // and scale. Moving the camera afterwards would leave the mouse over another field.
    near.centerOn(near.gameWorld({8, 6}), 18);
    near.mouse = near.camera.toScreen(near.gameWorld({8, 6}));
    const SDL_Point order = parts.selection.order;
    // Tanks here have range 1. Unit 1 at 7/6 is next to the target at 8/6 and gets a loss
    // forecast, while unit 2 at 1/1 is too far away and gets the reason for the refusal in the
    // same line.
    for (const int attacker : {1, 2}) {
        near.selectedUnit = attacker;
        draw(near);
        // The expected text is built from the battle's own preview, so this compares the card with
        // the rules and does not fix any loss figures.
        const AttackPreview preview = near.world.battle->preview(near.gameMap(), near.world.army, attacker, 3);
        ASSERT_EQ(preview.legal, attacker == 1);
        const std::string expected = preview.legal ? "VERLUST ZIEL " +
                                                         lossRange(preview.defenderMin, preview.defenderMax) +
                                                         " / EIGEN " +
                                                         lossRange(preview.attackerMin, preview.attackerMax)
                                                   : preview.message;
        EXPECT_TRUE(showsText(screen, order.x, order.y, expected, muted, 1, panel)) << expected;
    }
    // A selected Red unit over a Blue one previews nothing and offers no order.
    near.selectedUnit = 3;
    near.mouse = near.camera.toScreen(near.gameWorld({7, 6}));
    draw(near);
    EXPECT_TRUE(showsText(screen, order.x, order.y, "GEGNERISCHE EINHEIT", muted, 1, panel));
    const SDL_Point help = parts.selection.clickHelp;
    // Seven blanks match only where the background is untouched, which makes this a check that no
    // text stands there.
    EXPECT_TRUE(showsText(screen, help.x, help.y, "       ", muted, 1, panel)) << "no order help for Red";
    const SDL_Point terrain = parts.fieldLine.terrain;
    EXPECT_TRUE(showsText(screen, terrain.x, terrain.y, "EBENE", muted, 1, panel))
        << "the field line names the terrain";
}

TEST_F(BattleFrame, LegendAndBattleLogReplaceTheUnitList) {
    client.legendVisible = true;
    draw(client);
    EXPECT_TRUE(showsText(screen, parts.listTitle.x, parts.listTitle.y, "GELAENDE  -  L", gold, 2, panel));
    const SDL_Point label = parts.legendLabel;
    // Legend rows follow the numeric order of Terrain, legendPitch apart, so the label positions
    // are offsets from the top of the list.
    EXPECT_TRUE(showsText(screen, label.x, 5 * parts.legendPitch + label.y, "WASSER", ink, 1, panel));
    // The effects line: the test army has tanks only; water is closed to them and gives no cover,
    // a city costs them 1 and gives cover 4.
    const int water = static_cast<int>(Terrain::Water) * parts.legendPitch;
    EXPECT_TRUE(showsText(screen, label.x, water + parts.legendEffects.y, "PZ -  DECKUNG 0", muted, 1, panel));
    EXPECT_TRUE(showsText(screen, parts.legendClose.x, parts.legendClose.y, "L: LEGENDE SCHLIESSEN", muted, 1, panel));

    // Turned off before the log is opened, so that the frame has one replacement for the unit list
    // and not two flags at once.
    client.legendVisible = false;
    client.showLog = true;
    draw(client);
    EXPECT_TRUE(showsText(screen, parts.logHeading.x, parts.logHeading.y, "KAMPFPROTOKOLL - H", gold, 1, bar));
    EXPECT_TRUE(showsText(screen, parts.logLines.x, parts.logLines.y, "Operation begonnen. Blau am Zug.", ink, 1, bar));
}

TEST_F(BattleFrame, BattleLogScrollsToItsFirstAndLastEntry) {
    // Return ends the turn, and every turn adds to the log. This is only a means to make the log
    // longer than its box, which the assertion below confirms.
    for (int turn = 0; turn < 12; ++turn) {
        client.event(keyEvent(SDLK_RETURN));
    }
    const std::vector<std::string>& log = client.world.battle->log();
    // Built after the last turn has ended, with the same box height as the client's own log, so
    // its line breaks and scroll limits can serve as the expected values.
    const BattleLogView view{log, parts.logLinesHeight};
    ASSERT_GT(view.newestFirst(), 0u) << "more entries than the box holds";
    client.event(keyEvent(SDLK_h));
    // The newest entry stands at the bottom when the box opens.
    const auto showsLastLine = [&](std::size_t first) {
        draw(client);
        const LogLine last = view.lines(first, parts.logLines.y).back();
        return showsText(screen, parts.logLines.x, last.y, last.text, ink, 1, bar);
    };
    EXPECT_EQ(logFirst(client), view.newestFirst());
    // Compares a drawn line with a whole entry, so it also relies on the newest entry being short
    // enough for one line.
    EXPECT_EQ(view.lines(logFirst(client), parts.logLines.y).back().text, log.back());
    EXPECT_TRUE(showsLastLine(logFirst(client)));

    // The wheel scrolls the log only while the mouse is over its box, so the mouse is placed
    // inside it first.
    client.mouse = {parts.battleLog.x + 20.0, parts.battleLog.y + 100.0};
    // Far more steps than the log has entries to scroll, so the position has to stop at 0 and not
    // run past the oldest entry.
    for (int step = 0; step < 100; ++step) {
        client.event(wheelEvent(0, 1));
    }
    EXPECT_EQ(logFirst(client), 0u);
    draw(client);
    EXPECT_TRUE(showsText(screen, parts.logLines.x, parts.logLines.y, log.front(), ink, 1, bar));
    const double scale = client.camera.scale;
    client.event(wheelEvent(0, -1));
    EXPECT_EQ(logFirst(client), 3u) << "a wheel step scrolls three entries";
    EXPECT_EQ(client.camera.scale, scale) << "the wheel over the log does not zoom";

    client.event(keyEvent(SDLK_END));
    EXPECT_EQ(logFirst(client), view.newestFirst());
    client.event(keyEvent(SDLK_HOME));
    EXPECT_EQ(logFirst(client), 0u);
    client.event(keyEvent(SDLK_PAGEDOWN));
    // shown(0) is the number of entries visible from the top. If ten were visible, entries 0 to 9,
    // a page down would start at entry 9, the last one just read.
    EXPECT_EQ(logFirst(client), view.shown(0) - 1) << "a page keeps one entry in view";
    client.event(keyEvent(SDLK_PAGEUP));
    EXPECT_EQ(logFirst(client), 0u);
}

TEST_F(BattleFrame, ObjectiveMarkerAtEveryZoomAndItsNameFrom4) {
    // One scale just below the limit for the name and one exactly on it, so the test pins the
    // limit as inclusive.
    for (const double scale : {3.9, 4.0}) {
        client.centerOn(hexToWorld({5, 5}), scale);
        draw(client);
        const Point centre = client.camera.toScreen(hexToWorld({5, 5}));
        const int x = static_cast<int>(centre.x);
        const int y = static_cast<int>(centre.y);
        // The marker is probed at two opposite corners, 7 pixels from the centre, for its gold
        // frame, and in the middle for the colour of the side holding it. No unit stands on 5/5,
        // so nothing covers it.
        EXPECT_EQ(screen.pixel(x - 7, y - 7), rgb(gold));
        EXPECT_EQ(screen.pixel(x + 7, y + 7), rgb(gold));
        EXPECT_EQ(screen.pixel(x, y), rgb(frame::red));
        // "Nordhof" has 7 characters of 6 pixels each, hence the 42 columns. One gold pixel
        // anywhere along this row is enough, so the shape of the letters does not matter.
        bool lit = false;
        for (int column = 0; column < 42; ++column) {
            lit = lit || screen.pixel(x + 10 + column, y - 18) == rgb(gold);
        }
        EXPECT_EQ(lit, scale >= 4) << scale;
    }
}

// Every character of every text a frame draws has a glyph (or is a blank), through the states
// that bring in the panel's, header's and footer's own wordings: the unit card with an attack
// preview, the battle log, the legend, a decided battle, bridge mode and the place search.
TEST_F(BattleFrame, EveryTextItDrawsHasAGlyph) {
    // Has to exist before the first draw, since the check at the end runs over the texts it has
    // collected from all the frames of this test.
    font::TextLog log;
    // Puts the enemy on the field next to the Blue tank, within its range of 1, so that hovering
    // gives a preview and a click can attack. The battle is then built anew for the changed army.
    client.world.army = testing::tanks(client.world.map, {{1, 0, "Panzer", {2, 2}}, {2, 1, "Feind", {3, 2}}});
    client.world.battle.emplace(client.world.map, client.world.army, std::vector<Objective>{{"Nordhof", {5, 5}, 1}}, 12,
                                7);
    draw(client);
    client.selectUnit(1, false);
    // Computed after the unit is selected, with the camera as it stands then, so the motion and
    // the click both land on the enemy.
    const Point enemy = client.camera.toScreen(client.gameWorld({3, 2}));
    client.event(motionEvent(enemy));
    draw(client);
    client.event(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, enemy));
    client.event(keyEvent(SDLK_h));
    draw(client);
    ASSERT_FALSE(client.world.battle->log().empty()) << "the click attacked";
    client.event(keyEvent(SDLK_ESCAPE));
    client.event(keyEvent(SDLK_l));
    draw(client);

    Client won(plainField(12, 10, false), {});
    won.world.army = testing::tanks(won.world.map, {{1, 0, "Panzer", {2, 2}}});
    won.world.battle.emplace(won.world.map, won.world.army, std::vector<Objective>{{"Nordhof", {2, 2}, 0}}, 12, 7);
    draw(won);

    Client world(plainWorld(48, 24), {});
    world.event(motionEvent({400, 400}));
    world.event(keyEvent(SDLK_b));
    draw(world);
    // The second B leaves bridge mode before F opens the search. The Q that follows is then taken
    // as typed text, giving "SUCHE: q_" with the cursor mark.
    world.event(keyEvent(SDLK_b));
    world.event(keyEvent(SDLK_f));
    world.event(keyEvent(SDLK_q));
    draw(world);
    drawLoadingScreen(screen.renderer(), "Brueckennamen", 0.5);

    for (const std::string& value : log.texts) {
        for (const char c : value) {
            // The font is looked up by capital letter, so the character is raised first. It is
            // cast to unsigned char because toupper is undefined for negative values, which a
            // plain char can hold for bytes above 127.
            const unsigned char shown = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_TRUE(c == ' ' || font::glyph(shown) != font::Glyph{}) << "'" << c << "' in \"" << value << '"';
        }
    }
    const auto drawn = [&](const std::string& part) {
        return std::any_of(log.texts.begin(), log.texts.end(),
                           [&](const std::string& value) { return value.find(part) != std::string::npos; });
    };
    // The glyph loop would also pass if a frame were never reached, so each wording here stands
    // for a state: "(N)" for the decided battle, "  |  " for the bridge hint in the footer,
    // "VERLUST ZIEL " for the attack preview.
    for (const char* part : {" -> ", "(N)", "(ENTER)", "  |  ", "SUCHE: q_", "VERLUST ZIEL "}) {
        EXPECT_TRUE(drawn(part)) << part << " was not drawn, so its state was not reached";
    }
}

TEST_F(BattleFrame, DecidedBattleShowsTheOutcomeBox) {
    // Blue has the only unit and also holds the only objective, so the battle is decided as soon
    // as it is built and no turn has to be played.
    Client won(plainField(12, 10, false), {});
    won.world.army = testing::tanks(won.world.map, {{1, 0, "Panzer", {2, 2}}});
    won.world.battle.emplace(won.world.map, won.world.army, std::vector<Objective>{{"Nordhof", {2, 2}, 0}}, 12, 7);
    ASSERT_TRUE(won.world.battle->finished());
    draw(won);
    const PanelLayout box = won.layout();
    EXPECT_TRUE(showsText(screen, box.outcomeStatus.x, box.outcomeStatus.y, "SIEG BLAU - RUNDE 1", gold, 2, bar));
    // Both the missing Red units and the held objective speak for Blue here; the box is expected
    // to give the destroyed units as the reason.
    EXPECT_TRUE(
        showsText(screen, box.outcomeReason.x, box.outcomeReason.y, "ALLE ROTEN EINHEITEN VERNICHTET", ink, 1, bar));
    EXPECT_TRUE(showsText(screen, box.modeLine.x, box.modeLine.y, "SIEG BLAU  N: NEUE PARTIE", muted, 2, bar))
        << "the decided battle's header offers no turn end";
    EXPECT_TRUE(showsText(screen, box.outcomeHint.x, box.outcomeHint.y, "N: NEUE PARTIE   H: PROTOKOLL", ink, 1, bar));
    EXPECT_TRUE(showsText(screen, box.turnLabel.x, box.turnLabel.y, "NEUE PARTIE (N)", ink, 1, frame::button));
}

}  // namespace
}  // namespace zalvek
