// The side panel's texts of the default battle stand clear of each other at the usual window
// sizes and interface scales, in every state that fills the panel differently.

#include "Canvas.hpp"
#include "ClientFixtures.hpp"
#include "drawing/Font.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zalvek {
namespace {

using namespace testing;

const std::filesystem::path dataDir = ZALVEK_DATA_DIR;

// Texts need at least the blank rows between two lines of one text to read apart.
constexpr int textGap = 3;

bool apart(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x + a.w + textGap <= b.x || b.x + b.w + textGap <= a.x || a.y + a.h + textGap <= b.y ||
           b.y + b.h + textGap <= a.y;
}

bool meets(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class PanelOverlap : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = std::make_unique<Client>(Map::load(dataDir / "world.json"), std::vector<City>{});
        world->world.dataDirectory = dataDir;
    }
    static void TearDownTestSuite() {
        world->askedUiScale.reset();
        world.reset();
    }

    void SetUp() override {
        client.world.army = Army::load(client.gameMap(), dataDir / "units.json");
        client.world.battle = Battle::load(client.gameMap(), client.world.army, dataDir / "battles.json");
        client.event(keyEvent(SDLK_ESCAPE));
        client.legendVisible = false;
        client.showLog = false;
        client.selectedCity.reset();
        client.world.cities.clear();
    }

    static std::unique_ptr<Client> world;
    Client& client = *world;
};

std::unique_ptr<Client> PanelOverlap::world;

// One frame at each size, scale and state; every pair of texts drawn in the side panel, apart
// from those the battle log's box covers, keeps a blank gap between them. The texts and the
// panel are both in layout pixels. At scale 2 the smallest windows of that scale count too.
TEST_F(PanelOverlap, NoTextTouchesAnotherAtTheUsualWindowSizes) {
    const struct {
        int x, y, scale;
    } sizes[] = {{1000, 800, 1}, {1280, 850, 1}, {1920, 1200, 1}, {2000, 1440, 2}, {2560, 1440, 2}, {2001, 1441, 2}};
    const char* const states[] = {"unit selected", "legend", "log", "city card"};
    // One screen as large as the largest window, as the client's caches belong to its renderer.
    Canvas screen(2560, 1440);
    for (const auto size : sizes) {
        client.askedUiScale = size.scale;
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        resized.window.data1 = size.x;
        resized.window.data2 = size.y;
        client.event(resized);
        client.fit();
        for (const std::string state : states) {
            SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y) + " at scale " +
                         std::to_string(size.scale) + ", " + state);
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
                client.world.cities.push_back(city);
                client.selectedCity = 0;
            }
            const PanelLayout parts = client.layout();
            ASSERT_EQ(parts.scale, size.scale);
            client.event(motionEvent(client.mapCenter()));
            font::TextLog log;
            client.render(screen.renderer());
            ASSERT_EQ(log.texts.size(), log.boxes.size());

            std::size_t logStart = log.texts.size();
            for (std::size_t i = 0; i < log.texts.size(); ++i) {
                if (log.texts[i] == "KAMPFPROTOKOLL - H") {
                    logStart = i;
                }
            }
            std::vector<std::size_t> shown;
            for (std::size_t i = 0; i < log.texts.size(); ++i) {
                const bool inPanel = meets(log.boxes[i], parts.panel);
                const bool covered = i < logStart && client.showLog && meets(log.boxes[i], parts.battleLog);
                if (inPanel && !covered) {
                    shown.push_back(i);
                }
            }
            EXPECT_GE(shown.size(), 8U);
            for (std::size_t a = 0; a < shown.size(); ++a) {
                const SDL_Rect& box = log.boxes[shown[a]];
                const bool inside = box.x + box.w <= parts.panel.x + parts.panel.w &&
                                    box.y + box.h <= parts.panel.y + parts.panel.h;
                EXPECT_TRUE(inside)
                    << "\"" << log.texts[shown[a]] << "\" leaves the panel";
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

}  // namespace
}  // namespace zalvek
