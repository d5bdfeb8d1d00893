// The operation view of the default battle: Tab shows the whole battle large enough to read at
// the usual window sizes, and the map's labels keep clear of the objectives.

#include "Canvas.hpp"
#include "ClientFixtures.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "layers/ObjectiveLayer.hpp"
#include "startup/BattleWorld.hpp"
#include "startup/WorldStartup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zalvek {
namespace {

using namespace testing;

const std::filesystem::path dataDir = ZALVEK_DATA_DIR;

constexpr SDL_Color counterEdge{13, 23, 26, 255};

bool within(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

class OperationView : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = std::make_unique<Client>(LoadedWorld{loadBattleWorld(dataDir), StartupGraphics()});
        // One screen as large as the largest window, as the client's caches belong to its renderer.
        screen = std::make_unique<Canvas>(1920, 1200);
    }
    static void TearDownTestSuite() {
        world.reset();
        screen.reset();
    }

    void SetUp() override {
        client.world.army = Army::load(client.gameMap(), dataDir / "units.json");
        client.world.battle = Battle::load(client.gameMap(), client.world.army, dataDir / "battles.json");
        client.event(keyEvent(SDLK_ESCAPE));
    }

    void resize(int w, int h) {
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        resized.window.data1 = w;
        resized.window.data2 = h;
        client.event(resized);
    }
    Point screenOf(Hex h) const { return client.camera.toScreen(client.gameWorld(h)); }

    static std::unique_ptr<Client> world;
    static std::unique_ptr<Canvas> screen;
    Client& client = *world;
};

std::unique_ptr<Client> OperationView::world;
std::unique_ptr<Canvas> OperationView::screen;

// At each size Tab shows every unit as a counter (or symbol) with its side's colour and class
// mark, from 1280 x 850 on also its strength, whole and clear of the scale bar; every objective
// marker whole; the battle spread over at least half the map area's width or height; and the
// objective's hexagon in its owner's colour around the unit standing on it.
TEST_F(OperationView, TabShowsTheWholeBattleReadably) {
    struct Size {
        int width;
        int height;
        // At the minimum size a counter is too narrow for the strength beside its class mark.
        bool strength;
    };
    const Size sizes[] = {{1000, 800, false}, {1280, 850, true}, {1920, 1200, true}};
    for (const Size size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        resize(size.width, size.height);
        client.fit();
        client.event(keyEvent(SDLK_TAB));
        font::TextLog log;
        client.render(screen->renderer());
        const SDL_Rect area = client.layout().map;
        const SDL_Rect bar = client.scaleBarBox().value_or(SDL_Rect{});
        const UnitSizing sizing = client.unitSizing();
        ASSERT_NE(sizing.form, UnitForm::Hidden);
        SDL_Rect spread{area.x + area.w, area.y + area.h, 0, 0};
        for (const Unit& unit : client.world.army.units()) {
            const SDL_Rect box = unitBox(screenOf(unit.position), sizing);
            EXPECT_TRUE(within(box, area)) << unit.name;
            EXPECT_FALSE(SDL_HasIntersection(&box, &bar)) << unit.name;
            SDL_UnionRect(&spread, &box, &spread);
            bool strength = false;
            for (std::size_t i = 0; i < log.texts.size(); ++i) {
                strength = strength || (log.texts[i] == std::to_string(unit.strength) && within(log.boxes[i], box));
            }
            EXPECT_EQ(strength, size.strength) << unit.name << " on a " << box.w << " x " << box.h << " counter";
            if (sizing.form == UnitForm::Counter) {
                EXPECT_EQ(screen->pixel(box.x + 1, box.y + 1), rgb(frame::sideColor(unit.side))) << unit.name;
                const int markTop = box.y + (box.h - 7) / 2;
                EXPECT_EQ(screen->pixel(box.x + 2, markTop), rgb(counterEdge)) << "the mark's frame of " << unit.name;
            }
        }
        EXPECT_TRUE(spread.w >= area.w / 2 || spread.h >= area.h / 2) << spread.w << " x " << spread.h;
        for (const Objective& objective : client.world.battle->objectives()) {
            const Point centre = screenOf(objective.position);
            const ObjectiveMarker marker = objectiveMarker(client, centre, objective.name);
            ASSERT_TRUE(marker.hexagon) << objective.name;
            EXPECT_TRUE(within(marker.box, area)) << objective.name;
            const int x = static_cast<int>(std::lround(centre.x));
            const int aboveUnit = unitBox(centre, sizing).y - 3;
            const SDL_Color owner = frame::sideColor(objective.owner == 1 ? 1 : 0);
            EXPECT_EQ(screen->pixel(x, aboveUnit), rgb(owner)) << objective.name;
        }
    }
    resize(1280, 850);
}

// City labels keep clear of the objective markers and their names at the operation view and
// at closer zooms, where a unit's counter or symbol stands on the objective (its strength text
// lies inside its box, not among the labels).
TEST_F(OperationView, CityLabelsKeepClearOfTheObjectives) {
    const Point vienna = client.gameWorld(client.world.battle->objectives().at(1).position);
    for (const double zoom : {0.0, 4.0, 10.0, 25.0, 55.0}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        if (zoom == 0) {
            client.event(keyEvent(SDLK_TAB));
        } else {
            client.centerOn(vienna, zoom);
        }
        font::TextLog log;
        client.render(screen->renderer());
        std::vector<SDL_Rect> taken;
        std::vector<std::string> names;
        for (const Objective& objective : client.world.battle->objectives()) {
            const ObjectiveMarker marker = objectiveMarker(client, screenOf(objective.position), objective.name);
            taken.push_back(marker.box);
            if (marker.name) {
                taken.push_back(*marker.name);
            }
            names.push_back(objective.name);
        }
        std::vector<SDL_Rect> units;
        for (const Unit& unit : client.world.army.units()) {
            units.push_back(unitBox(screenOf(unit.position), client.unitSizing()));
        }
        const SDL_Rect area = client.layout().map;
        int labels = 0;
        for (std::size_t i = 0; i < log.texts.size(); ++i) {
            const SDL_Rect& box = log.boxes[i];
            const bool objectiveName = std::find(names.begin(), names.end(), log.texts[i]) != names.end() &&
                                       std::any_of(taken.begin(), taken.end(), [&](const SDL_Rect& r) {
                                           return r.x == box.x && r.y == box.y;
                                       });
            const bool strength =
                std::any_of(units.begin(), units.end(), [&](const SDL_Rect& unit) { return within(box, unit); });
            if (!within(box, area) || objectiveName || strength) {
                continue;
            }
            ++labels;
            for (const SDL_Rect& other : taken) {
                EXPECT_FALSE(SDL_HasIntersection(&box, &other)) << "\"" << log.texts[i] << "\"";
            }
        }
        EXPECT_GT(labels, 3);
    }
}

}  // namespace
}  // namespace zalvek
