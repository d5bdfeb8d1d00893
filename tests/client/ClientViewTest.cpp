/*
 * Checks how the camera maps world points to screen pixels and how the client moves that camera:
 * zooming, fitting, focusing, and repeating the fields and units of a wrapping map. Most cases
 * build a fresh client on a small plain map, move the view through a client method, and compare
 * the camera with values worked out here. The vertical stretch of world maps depends on the scale,
 * so the zoom and focus cases check both together. On wrapping maps the horizontal period in
 * pixels is the common yardstick for spacing, number of copies and drift.
 */
#include "ClientFixtures.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace zalvek {
namespace {

using testing::plainField;
using testing::plainWorld;

// Compares exactly, without a tolerance, so it suits calls that must leave the camera untouched; a
// camera recomputed to nearly the same values would fail.
void expectSameCamera(const Camera& a, const Camera& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.horizontalScale, b.horizontalScale);
    EXPECT_EQ(a.verticalScale, b.verticalScale);
}

TEST(Camera, ProjectionRoundTripsAndZoomKeepsTheAnchor) {
    // The values are x, y, scale, horizontal and vertical scale. The offset is added after
    // scaling, so the point lands at 12.5 * 3 * 0.5 + 30 = 48.75 and -7 * 3 * 1.25 - 40 = -66.25.
    Camera camera{30, -40, 3, 0.5, 1.25};
    const Point p{12.5, -7};
    const Point s = camera.toScreen(p);
    EXPECT_DOUBLE_EQ(s.x, 12.5 * 3 * 0.5 + 30);
    EXPECT_DOUBLE_EQ(s.y, -7 * 3 * 1.25 - 40);
    EXPECT_DOUBLE_EQ(camera.toWorld(s).x, p.x);
    EXPECT_DOUBLE_EQ(camera.toWorld(s).y, p.y);

    // The requested scale of 3000 is cut to the maximum. The anchor holds only if the offset is
    // computed from the scale really reached and not from the requested factor.
    camera.zoom(1000, s);
    EXPECT_EQ(camera.scale, Camera::maxScale);
    EXPECT_NEAR(camera.toScreen(p).x, s.x, 1e-9);
    EXPECT_NEAR(camera.toScreen(p).y, s.y, 1e-9);
}

TEST(Camera, WorldVerticalStretch) {
    const double full = 1 / 0.666425773136049;
    // The stretch depends on zoom times map height: none up to 540, full from 3600. 2070 lies
    // halfway, and there the divisor is blended, not the stretch: 1 / 0.8332 is about 1.200, while
    // the mean of 1 and 1.5005 would be about 1.250.
    const std::pair<double, double> cases[] = {
        {0.01, 1.0}, {540.0, 1.0}, {2070.0, 1 / (0.5 * 0.666425773136049 + 0.5)}, {3600.0, full}, {85000.0, full}};
    for (const auto& [zoomTimesHeight, expected] : cases) {
        EXPECT_DOUBLE_EQ(worldVerticalScale(100, zoomTimesHeight / 100), expected) << zoomTimesHeight;
    }
}

TEST(ClientView, ZoomAtTheScaleLimitsChangesNothing) {
    Client client(plainWorld(48, 24), {});
    const Point anchor{300, 400};
    // Each factor pushes past the limit the camera already stands at. The offset must stay as it
    // is too, or turning the wheel at a limit would make the map creep.
    const std::pair<double, double> cases[] = {{Camera::maxScale, 1.15}, {Camera::minScale, 1 / 1.15}};
    for (const auto& [scale, factor] : cases) {
        client.centerOn({20, 10}, scale);
        const Camera before = client.camera;
        client.zoom(factor, anchor);
        expectSameCamera(client.camera, before);
    }
}

TEST(ClientView, ZoomKeepsTheAnchorAcrossTheVerticalStretch) {
    Client client(plainWorld(48, 24), {});
    const Point anchor{333, 517};
    const Point world = client.camera.toWorld(anchor);
    double stretch = client.camera.verticalScale;
    // Sixty steps multiply to more than 4000, enough to reach the maximum scale, so the last steps
    // also cover zooming at the limit. On the way the vertical stretch changes with the scale, and
    // the vertical offset has to make up for both to keep the anchor in place.
    for (int step = 0; step < 60; ++step) {
        client.zoom(1.15, anchor);
        EXPECT_NEAR(client.camera.toWorld(anchor).x, world.x, 1e-9);
        EXPECT_NEAR(client.camera.toWorld(anchor).y, world.y, 1e-9);
        EXPECT_EQ(client.camera.verticalScale, worldVerticalScale(24, client.camera.scale));
        EXPECT_GE(client.camera.verticalScale, stretch);
        stretch = client.camera.verticalScale;
    }
    EXPECT_EQ(client.camera.scale, Camera::maxScale);
    EXPECT_GT(stretch, 1.15);
}

TEST(ClientView, FitShowsTheWholeMapWithMargins) {
    struct Case {
        const char* name;
        Map map;
    };
    Case cases[] = {
        {"world", plainWorld(48, 24)}, {"wide", plainField(60, 4, true)}, {"tall", plainField(4, 50, false)}};
    // The loop takes a mutable reference because the map is moved into the client; from then on
    // the map is read from client.world.map, while c.name stays usable.
    for (Case& c : cases) {
        Client client(std::move(c.map), {});
        client.width = 1400;
        client.height = 900;
        client.fit();
        const Camera& camera = client.camera;
        const Map& map = client.world.map;
        // At most 720 pixels are left for the map's height, so the 24 rows of the world case stay
        // below the zoom where stretching starts.
        EXPECT_EQ(camera.verticalScale, 1) << c.name;
        EXPECT_DOUBLE_EQ(camera.horizontalScale, map.isWorld() ? map.height() * sqrt3 / map.width() : 1.0)
            << c.name;
        const Point extent = map.worldExtent();
        // The tighter direction decides the scale: 900 - 180 = 720 pixels for the height against
        // 1400 - 334 = 1066 for the width. Taking the larger one would push the other direction
        // out of the map area.
        const double tallScale = (client.height - 180) / extent.y;
        const double wideScale = (client.width - 334) / (extent.x * camera.horizontalScale);
        EXPECT_DOUBLE_EQ(camera.scale, std::min(tallScale, wideScale)) << c.name;
        // The map's bounding box, from the left edge of field (0, 0) to the bottom of the last row.
        const Point topLeft = camera.toScreen({-sqrt3 / 2, -1});
        const Point bottomRight = camera.toScreen({extent.x - sqrt3 / 2, extent.y - 1});
        const SDL_Rect area = client.layout().map;
        // The margin is 32 pixels on each side; the tenth of a pixel less leaves room for
        // rounding.
        EXPECT_GE(topLeft.x, area.x + 31.9) << c.name;
        EXPECT_LE(bottomRight.x, area.x + area.w - 31.9) << c.name;
        EXPECT_GE(topLeft.y, area.y + 31.9) << c.name;
        EXPECT_LE(bottomRight.y, area.y + area.h - 31.9) << c.name;
        EXPECT_NEAR((topLeft.x + bottomRight.x) / 2, area.x + area.w / 2.0, 1e-6) << c.name;
    }
}

TEST(ClientView, FocusGeographyClampsTheScaleAndClearsSelections) {
    Client client(plainWorld(48, 24), {});
    const std::pair<double, double> cases[] = {{200, Camera::maxScale}, {0, Camera::minScale}, {4, 4}};
    for (const auto& [requested, expected] : cases) {
        // Set again for each scale, since the call before has cleared it all.
        client.selected = Hex{3, 3};
        client.selectedCity = 2;
        client.selectedCountry = 5;
        client.selectedUnit = 7;
        client.dragging = true;
        client.focusGeography({16.3738, 48.2082}, requested);
        EXPECT_EQ(client.camera.scale, expected);
        EXPECT_EQ(client.camera.verticalScale, worldVerticalScale(24, expected));
        EXPECT_FALSE(client.selected || client.selectedCity || client.selectedCountry || client.selectedUnit);
        EXPECT_FALSE(client.dragging);
        // The focused field sits in the middle of the map area.
        const Point centre = client.camera.toScreen(hexToWorld(client.world.map.hexAtGeography({16.3738, 48.2082})));
        EXPECT_NEAR(centre.x, client.mapCenter().x, 1e-6);
        EXPECT_NEAR(centre.y, client.mapCenter().y, 1e-6);
    }
}

TEST(ClientView, FocusOperationOnlyOnWorldMaps) {
    Client field(plainField(8, 8, true), {});
    field.bridgeMode = true;
    field.movementMessage = "Meldung";
    const Camera before = field.camera;
    // On a field map the call has to return before it touches anything, the mode and the message
    // included.
    field.focusOperation();
    EXPECT_TRUE(field.bridgeMode);
    EXPECT_EQ(field.movementMessage, "Meldung");
    expectSameCamera(field.camera, before);

    Client world(plainWorld(48, 24), {});
    world.bridgeMode = true;
    world.movementMessage = "Meldung";
    world.focusOperation();
    EXPECT_FALSE(world.bridgeMode);
    EXPECT_TRUE(world.movementMessage.empty());
    // Without a battle there is nothing to fit, and the scale is a fixed 4.
    EXPECT_EQ(world.camera.scale, 4);
}

// With a battle, Tab shows all its units and objectives in the map area at a zoom closer than
// the operation zoom, also where they stand on both sides of the world's seam.
TEST(ClientView, FocusOperationFitsTheBattleAlsoAcrossTheSeam) {
    struct Case {
        const char* name;
        Hex blue;
        Hex red;
        Hex objective;
    };
    // In row 10 the first column has q = -5, so q = -7 lies two columns west of it, and canonical
    // turns it into a stored field at the far end of the row. A fit over stored coordinates would
    // span nearly the whole world instead of a few fields.
    const Case cases[] = {{"inland", {10, 10}, {16, 12}, {13, 8}},
                          {"across the seam", {-5, 10}, {-7, 10}, {-6, 12}}};
    for (const Case& c : cases) {
        Client world(plainWorld(48, 24), {});
        const Map& grid = world.gameMap();
        const Hex blue = *grid.canonical(c.blue);
        const Hex red = *grid.canonical(c.red);
        const Hex objective = *grid.canonical(c.objective);
        world.world.army = testing::tanks(grid, {{1, 0, "Blau", blue}, {2, 1, "Rot", red}});
        world.world.battle.emplace(grid, world.world.army, std::vector<Objective>{{"Mitte", objective, 1}}, 12, 7);
        world.focusOperation();
        EXPECT_GT(world.camera.scale, Client::operationScale) << c.name;
        for (const Hex field : {blue, red, objective}) {
            // A unit made up for the field lets the objective go through unitCopies like the two
            // tanks. Exactly one copy must show: none means the field was left out of the view,
            // two that the world is shown more than once.
            Unit marker;
            marker.position = field;
            int shown = 0;
            world.unitCopies(marker, [&](Point at) { shown += world.onMap(at) ? 1 : 0; });
            EXPECT_EQ(shown, 1) << c.name << " " << field.q << "," << field.r;
        }
    }
}

// Every field whose area can show in the map area is passed, and nothing beyond the stored
// fields of a non-wrapping map.
TEST(ClientView, ForVisibleOnCoversTheMapAreaWithinBounds) {
    struct Case {
        const char* name;
        Map map;
        double scale;
    };
    Case cases[] = {{"odd-r field", plainField(30, 20, true), 40},
                    {"axial field", plainField(30, 20, false), 40},
                    {"world zoomed out", plainWorld(12, 8), 6},
                    {"world zoomed in", plainWorld(48, 24), 60}};
    for (Case& c : cases) {
        Client client(std::move(c.map), {});
        client.centerOn({20, 12}, c.scale);
        std::map<std::pair<int, int>, Hex> shown;
        // The display field is where it is drawn and may lie outside the stored range on a
        // wrapping map; the stored field is the one it repeats. The emplace fails on a second
        // visit, which would blend a translucent field twice.
        client.forVisible([&](Hex display, Hex stored) {
            EXPECT_TRUE(shown.emplace(std::pair{display.q, display.r}, stored).second) << c.name;
            EXPECT_EQ(client.world.map.canonical(display), stored) << c.name;
            if (!client.world.map.wraps()) {
                EXPECT_TRUE(client.world.map.contains(display)) << c.name;
            }
        });
        const SDL_Rect area = client.viewport();
        // The opposite check: the pixels are sampled and turned back into fields. A step of 7 is
        // less than the smallest row step, 1.5 * 6 = 9 pixels, so no row slips through. Points off
        // the map have no canonical field and are skipped.
        for (int y = area.y; y < area.y + area.h; y += 7) {
            for (int x = area.x; x < area.x + area.w; x += 7) {
                const Hex h = worldToHex(client.camera.toWorld({x + 0.5, y + 0.5}));
                if (client.world.map.canonical(h)) {
                    EXPECT_TRUE(shown.count({h.q, h.r})) << c.name << " misses " << h.q << "," << h.r;
                }
            }
        }
    }
}

TEST(ClientView, ForVisibleOnPassesEveryCopyOfAWrappingWorld) {
    Client client(plainWorld(12, 8), {});
    client.fit();
    client.zoom(0.3, client.mapCenter());
    std::map<std::pair<int, int>, int> copies;
    client.forVisible([&](Hex display, Hex stored) { ++copies[{stored.q, stored.r}]; (void)display; });
    ASSERT_EQ(copies.size(), 12u * 8u);
    // The period is in world units, so both scales are needed to get pixels. A width of 3.6
    // periods would show each field at least three times, and the cut-off part only some of them
    // once more, hence the rounding down and the lower bound.
    const double period = client.world.map.period() * client.camera.scale * client.camera.horizontalScale;
    const int expected = static_cast<int>(client.layout().map.w / period);
    for (const auto& [field, count] : copies) {
        EXPECT_GE(count, expected);
    }
}

TEST(ClientView, UnitCopiesAreOnePeriodApartWithinTheWidenedView) {
    Client client(plainWorld(12, 8), {});
    client.zoom(0.4, client.mapCenter());
    Unit unit;
    unit.position = {3, 4};
    std::vector<Point> copies;
    client.unitCopies(unit, [&](Point at) { copies.push_back(at); });
    const double period = client.world.map.period() * client.camera.scale * client.camera.horizontalScale;
    const Point first = client.camera.toScreen(client.gameWorld(unit.position));
    int expected = 0;
    // Counts the copies independently by trying 20 periods to either side. The range reaches 38
    // pixels past the map area, as a symbol centred just outside can still show partly inside.
    for (int k = -20; k <= 20; ++k) {
        const double x = first.x + k * period;
        const SDL_Rect area = client.layout().map;
        expected += x >= area.x - 38 && x <= area.x + area.w + 38 ? 1 : 0;
    }
    ASSERT_GE(copies.size(), 3u);
    EXPECT_EQ(static_cast<int>(copies.size()), expected);
    for (std::size_t i = 1; i < copies.size(); ++i) {
        // The signed difference also fixes the order: copies come from left to right.
        EXPECT_NEAR(copies[i].x - copies[i - 1].x, period, 1e-6);
        EXPECT_EQ(copies[i].y, first.y);
    }

    Client field(plainField(10, 6, true), {});
    copies.clear();
    field.unitCopies(unit, [&](Point at) { copies.push_back(at); });
    EXPECT_EQ(copies.size(), 1u);
}

TEST(ClientView, GameMapWithoutRegularGridIsTheLoadedMap) {
    Client client(plainField(10, 6, true), {});
    // Compares addresses: the game map must be the loaded map itself, not an equal copy.
    EXPECT_EQ(&client.gameMap(), &client.world.map);
    EXPECT_EQ(client.worldMap(), nullptr);
    expectSameCamera(client.gameCamera(), client.camera);
    EXPECT_EQ(client.gameAt(hexToWorld({3, 2})), (Hex{3, 2}));
    EXPECT_EQ(client.gameAt({-50, -50}), std::nullopt);
    // The middle is column 5 of row 3. On the odd-r field q is shifted by half the row, and the
    // integer division 6 / 4 gives 1, so q is 4; the axial field keeps q = 5.
    EXPECT_EQ(client.smokeTarget(), (Hex{5 - 6 / 4, 3}));
    EXPECT_EQ(Client(plainField(10, 6, false), {}).smokeTarget(), (Hex{5, 3}));
}

TEST(ClientView, WrapNormalisationKeepsTheViewAndStaysWithinTwoPeriods) {
    Client client(plainWorld(12, 8), {});
    const double period = client.world.map.period() * client.camera.scale * client.camera.horizontalScale;
    const double start = client.camera.x;
    for (int press = 1; press <= 2000; ++press) {
        client.event(keyEvent(SDLK_LEFT));
        ASSERT_LE(std::abs(client.camera.x), 2 * period + 45);
        // Each press moves the camera by 45 pixels, and normalising may only add or take whole
        // periods. The remainder is the signed distance to the nearest multiple, so a tiny
        // rounding error on either side stays near 0 instead of jumping to almost a full period.
        const double drift = std::remainder(client.camera.x - (start + 45.0 * press), period);
        ASSERT_NEAR(drift, 0, 1e-6) << press;
    }
    // Makes sure the 90000 pixels travelled are more than ten periods, so the bound above could
    // not have held without wrapping.
    EXPECT_GT(2000 * 45, 10 * period);
}

}  // namespace
}  // namespace zalvek
