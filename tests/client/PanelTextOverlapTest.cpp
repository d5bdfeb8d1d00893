// The side panel's texts of the default battle stand clear of each other at the usual window
// sizes and interface scales, in every state that fills the panel differently.

#include "Canvas.hpp"
#include "ClientFixtures.hpp"
#include "drawing/Font.hpp"
#include "startup/WindowSize.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zalvek {
namespace {

using namespace testing;

// The path is fixed at build time by the ZALVEK_DATA_DIR macro, so the data files are found
// whatever directory the test is started from.
const std::filesystem::path dataDir = ZALVEK_DATA_DIR;

// Texts need at least the blank rows between two lines of one text to read apart.
constexpr int textGap = 3;

// A gap on one axis is enough, so texts side by side may share rows and texts in one column may
// share columns. A box at x 10 with width 20 ends at 30, and its right neighbour must start at 33
// or later; at 32 the two count as touching unless their rows are far enough apart.
bool apart(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x + a.w + textGap <= b.x || b.x + b.w + textGap <= a.x || a.y + a.h + textGap <= b.y ||
           b.y + b.h + textGap <= a.y;
}

// The comparisons are strict, so boxes that merely share an edge do not meet: one ending at x 30
// does not meet one starting at 30.
bool meets(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Both tests share one client and one canvas. What a test changes therefore stays for the next one
// unless SetUp() or the test itself puts it back; window size and asked scale are not reset by
// SetUp(), so each test sets them first.
class PanelOverlap : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = std::make_unique<Client>(Map::load(dataDir / "world.json"), std::vector<City>{});
        world->world.dataDirectory = dataDir;
        // One screen as large as the largest window, as the client's caches belong to its renderer.
        canvas = std::make_unique<Canvas>(2560, 1440);
    }
    static void TearDownTestSuite() {
        world->askedUiScale.reset();
        // The client goes before the canvas, because its caches belong to the canvas's renderer.
        world.reset();
        canvas.reset();
    }

    void SetUp() override {
        // The battle is loaded from the new army, so the army has to come first.
        client.world.army = Army::load(client.gameMap(), dataDir / "units.json");
        client.world.battle = Battle::load(client.gameMap(), client.world.army, dataDir / "battles.json");
        client.event(keyEvent(SDLK_ESCAPE));
        client.legendVisible = false;
        client.showLog = false;
        // The selection is an index into the city list and is dropped before the list is emptied,
        // so it never points past the end.
        client.selectedCity.reset();
        client.world.cities.clear();
    }

    void resize(SDL_Point size) {
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        resized.window.data1 = size.x;
        resized.window.data2 = size.y;
        // No real window changes size: the client only hears of the new one, and the canvas stays
        // as it was. fit() follows so that it works with the new size.
        client.event(resized);
        client.fit();
    }

    static std::unique_ptr<Client> world;
    static std::unique_ptr<Canvas> canvas;
    // GoogleTest builds the fixture object after SetUpTestSuite(), so both pointers are set when
    // these references are bound.
    Client& client = *world;
    Canvas& screen = *canvas;
};

std::unique_ptr<Client> PanelOverlap::world;
std::unique_ptr<Canvas> PanelOverlap::canvas;

// One frame at each size, scale and state; every pair of texts drawn in the side panel, apart
// from those the battle log's box covers, keeps a blank gap between them. The texts and the
// panel are both in layout pixels. At scale 2 the smallest windows of that scale count too.
TEST_F(PanelOverlap, NoTextTouchesAnotherAtTheUsualWindowSizes) {
    // 2001 x 1441 does not divide evenly by scale 2, so this entry also covers a layout whose
    // halves must be rounded.
    const struct {
        int x, y, scale;
    } sizes[] = {{1000, 800, 1}, {1280, 850, 1}, {1920, 1200, 1}, {2000, 1440, 2}, {2560, 1440, 2}, {2001, 1441, 2}};
    const char* const states[] = {"unit selected", "legend", "log", "city card"};
    for (const auto size : sizes) {
        // The scale is set before the resize so that the resize event and fit() already run under
        // it.
        client.askedUiScale = size.scale;
        resize({size.x, size.y});
        for (const std::string state : states) {
            SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y) + " at scale " +
                         std::to_string(size.scale) + ", " + state);
            // GoogleTest calls SetUp() once per test, but this one draws 24 frames, six sizes by
            // four states. Without this call the legend or the log of one state would still be
            // open in the next.
            SetUp();
            if (state == "unit selected") {
                client.event(keyEvent(SDLK_u));
                ASSERT_TRUE(client.selectedUnit);
            } else if (state == "legend") {
                client.event(keyEvent(SDLK_l));
            } else if (state == "log") {
                client.event(keyEvent(SDLK_h));
            } else {
                City city;
                city.name = "Wiener Neustadt";
                city.population = 45000;
                // SetUp() has just emptied the list, so the new city has index 0.
                client.world.cities.push_back(city);
                client.selectedCity = 0;
            }
            const PanelLayout parts = client.layout();
            // Should the client not take the asked scale, the frame would be checked at another
            // scale than the trace names.
            ASSERT_EQ(parts.scale, size.scale);
            client.event(motionEvent(client.mapCenter()));
            // The log has to exist before render() to record it. Entry i of texts and entry i of
            // boxes belong to the same drawn text, in drawing order.
            font::TextLog log;
            client.render(screen.renderer());
            ASSERT_EQ(log.texts.size(), log.boxes.size());

            // Texts drawn before the log's heading and under its box are hidden by it, while those
            // from the heading on are the log's own. With the heading at entry 40, entries 0 to 39
            // inside the box are left out and 40 onwards stay. Without a heading the start lies
            // past the last entry.
            std::size_t logStart = log.texts.size();
            for (std::size_t i = 0; i < log.texts.size(); ++i) {
                if (log.texts[i] == "KAMPFPROTOKOLL - H") {
                    logStart = i;
                }
            }
            std::vector<std::size_t> shown;
            for (std::size_t i = 0; i < log.texts.size(); ++i) {
                // Overlap is enough here, so a text that juts out of the panel is still kept and
                // then fails the edge check below.
                const bool inPanel = meets(log.boxes[i], parts.panel);
                const bool covered = i < logStart && client.showLog && meets(log.boxes[i], parts.battleLog);
                if (inPanel && !covered) {
                    shown.push_back(i);
                }
            }
            // Guards against an empty pass: with no texts found, the loops below would check
            // nothing.
            EXPECT_GE(shown.size(), 8U);
            for (std::size_t a = 0; a < shown.size(); ++a) {
                const SDL_Rect& box = log.boxes[shown[a]];
                const bool inside = box.x + box.w <= parts.panel.x + parts.panel.w &&
                                    box.y + box.h <= parts.panel.y + parts.panel.h;
                EXPECT_TRUE(inside)
                    << "\"" << log.texts[shown[a]] << "\" leaves the panel";
                // Starting at a + 1 compares each pair once and no text with itself; eight texts
                // give 28 pairs.
                for (std::size_t b = a + 1; b < shown.size(); ++b) {
                    const SDL_Rect& other = log.boxes[shown[b]];
                    EXPECT_TRUE(apart(box, other))
                        << "\"" << log.texts[shown[a]] << "\" at " << box.x << "," << box.y << " " << box.w << "x"
                        << box.h << " touches \"" << log.texts[shown[b]] << "\" at " << other.x << "," << other.y
                        << " " << other.w << "x" << other.h;
                }
            }
        }
    }
}

// The footer's message shows whole, every word of it within the footer's clip, from the
// minimum window size on: the help line, the bridge mode line and a long order message.
TEST_F(PanelOverlap, TheWholeFooterShowsFromTheMinimumWindowSizeOn) {
    const SDL_Point sizes[] = {{minimumWindowSize.width, minimumWindowSize.height}, {1280, 850}, {1920, 1200}};
    struct State {
        const char* name;
        bool bridgeMode;
        std::string order;
        std::string shown;
    };
    const std::string order = "SCHLACHT BEI WIENER NEUSTADT BEGINNEN - G: JA   ESC: NEIN";
    const State states[] = {
        {"help", false, "",
         "U: EINHEIT   KLICK: AUSWAHL/ZIEL   GRUEN: REICHWEITE   RAD: ZOOM   RECHTS/MITTE: PAN   "
         "HOME: WELT   L: GELAENDE   B: BRUECKE   ENTER: ZUG ENDE   N: NEU"},
        {"bridge mode", true, "", "BRUECKE BAUEN: FLUSS ANKLICKEN  |  B / ESC: BEENDEN"},
        {"order message", false, order, order},
    };
    // Splitting at blanks makes the comparison independent of where the footer breaks its lines
    // and of runs of blanks: "U: EINHEIT   KLICK:" gives three words. A word that is missing, cut
    // or out of order still shows.
    const auto words = [](const std::vector<std::string>& lines) {
        std::vector<std::string> all;
        for (const std::string& line : lines) {
            std::istringstream in(line);
            for (std::string word; in >> word;) {
                all.push_back(word);
            }
        }
        return all;
    };
    client.askedUiScale = 1;
    for (const SDL_Point size : sizes) {
        resize(size);
        for (const State& state : states) {
            SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y) + ", " + state.name);
            SetUp();
            // Setting the position directly sends no event, so the hover has to be updated by
            // hand.
            client.mouse = {-1, -1};
            client.updateHover();
            client.bridgeMode = state.bridgeMode;
            // Set in every state, also to the empty text, so that no earlier message remains.
            client.movementMessage = state.order;
            font::TextLog log;
            client.render(screen.renderer());
            const PanelLayout parts = client.layout();
            std::vector<std::string> lines;
            for (std::size_t i = 0; i < log.texts.size(); ++i) {
                const SDL_Rect& box = log.boxes[i];
                // Whatever reaches into the footer is counted, so a stray text from elsewhere adds
                // words and fails the comparison below.
                if (!meets(box, parts.footer)) {
                    continue;
                }
                lines.push_back(log.texts[i]);
                const bool inside = box.x >= parts.footerText.x && box.y >= parts.footerText.y &&
                                    box.x + box.w <= parts.footerText.x + parts.footerText.w &&
                                    box.y + box.h <= parts.footerText.y + parts.footerText.h;
                EXPECT_TRUE(inside) << "\"" << log.texts[i] << "\" is cut";
            }
            EXPECT_EQ(words(lines), words({state.shown}));
        }
        // SetUp() does not assign this flag, and the client outlives the test.
        client.bridgeMode = false;
    }
}

}  // namespace
}  // namespace zalvek
