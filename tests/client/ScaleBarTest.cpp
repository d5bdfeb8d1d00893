/*
 * Checks the map's distance bar at two levels: the plain calculation from zoom, latitude and
 * available width, and the bar the client derives from its camera and draws in a corner of the
 * map. At both levels the bar's two ends are turned back into geography, and the great-circle
 * distance between them must match the kilometres the bar names. The client tests set the camera
 * with focusGeography before they read the bar or the screen.
 */
#include "Canvas.hpp"
#include "ClientFixtures.hpp"
#include "panel/ScaleBar.hpp"
#include "WorldProjection.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace zalvek {
namespace {

using namespace testing;

// Great-circle distance by the haversine formula, independent of the bar's own arithmetic.
double greatCircleKm(Point a, Point b) {
    const double dLat = (b.y - a.y) * degree;
    const double dLon = (b.x - a.x) * degree;
    const double h = std::pow(std::sin(dLat / 2), 2) +
                     std::cos(a.y * degree) * std::cos(b.y * degree) * std::pow(std::sin(dLon / 2), 2);
    return 2 * earthRadiusKm * std::asin(std::sqrt(h));
}

bool round125(double km) {
    // The small addition keeps a power of ten whose logarithm lands just below a whole number from
    // getting the mantissa 10. For 500 the floor is 2 and the mantissa 5; for 0.5 the floor is -1
    // and the mantissa again 5.
    const double mantissa = km / std::pow(10.0, std::floor(std::log10(km) + 1e-9));
    return std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9;
}

TEST(ScaleBar, RoundLengthsSpanTheirGreatCircleDistance) {
    for (const double pixelsPerDegree : {0.8, 3.0, 40.0, 900.0, 25000.0}) {
        for (const double latitude : {0.0, 48.2, -61.0, 89.5}) {
            const std::optional<ScaleBar> bar = scaleBar(pixelsPerDegree, latitude, 160);
            ASSERT_TRUE(bar);
            EXPECT_TRUE(round125(bar->kilometres)) << bar->kilometres;
            EXPECT_LE(bar->pixels, 160.0 + 1e-9);
            // Steps in the 1, 2, 5 series are at most 2.5, but off the equator distance grows more
            // slowly than longitude, so pixels can step further. The bound therefore asks for a
            // fifth of the width, 32 pixels.
            EXPECT_GT(bar->pixels, 160.0 / 5 - 1e-9) << "the next round length would not fit";
            // Beyond 85 degrees the bar must keep the scale of that parallel, so 89.5 is measured
            // at 85. The sign can go because the cosine is even.
            const double held = std::min(std::abs(latitude), 85.0);
            const Point a{0, held};
            const Point b{bar->pixels / pixelsPerDegree, held};
            EXPECT_NEAR(greatCircleKm(a, b), bar->kilometres, bar->kilometres * 1e-6)
                << pixelsPerDegree << " " << latitude;
        }
    }
    EXPECT_FALSE(scaleBar(0, 10, 160));
}

TEST(ScaleBar, CoordinatesNameTheHemispheres) {
    EXPECT_EQ(coordinateText({16.3738, 48.2082}), "48.21 N 16.37 O");
    EXPECT_EQ(coordinateText({-74.006, -33.9}), "33.90 S 74.01 W");
    EXPECT_EQ(scaleLabel(500), "500 KM");
    EXPECT_EQ(scaleLabel(0.5), "0.5 KM");
}

class ClientScaleBar : public ::testing::Test {
protected:
    Client client{plainWorld(720, 360), {}};

    // The geography of a screen point on the loaded world map.
    Point geographyAt(Point screen) const {
        return geographyOfWorld(client.world.map, client.camera.toWorld(screen));
    }
};

TEST_F(ClientScaleBar, LengthFollowsZoomAndTheCentreLatitude) {
    for (const double latitude : {0.0, 60.0}) {
        // Starts again for each latitude, since a degree of longitude is shorter at 60 degrees
        // than at the equator.
        double previousPixelsPerKm = 0;
        for (const double scale : {0.6, 4.0, 30.0}) {
            client.focusGeography({10, latitude}, scale);
            const std::optional<ScaleBar> bar = client.mapScale();
            ASSERT_TRUE(bar) << scale;
            const Point start = client.mapCenter();
            const Point a = geographyAt(start);
            const Point b = geographyAt({start.x + bar->pixels, start.y});
            EXPECT_NEAR(greatCircleKm(a, b), bar->kilometres, bar->kilometres * 0.01)
                << "scale " << scale << " latitude " << latitude;
            const double pixelsPerKm = bar->pixels / bar->kilometres;
            EXPECT_GT(pixelsPerKm, previousPixelsPerKm) << "closer zoom, more pixels per km";
            previousPixelsPerKm = pixelsPerKm;
        }
    }
}

TEST_F(ClientScaleBar, HiddenInTheWorldViewAndDrawnOnlyInTheMapCorner) {
    Canvas screen{1280, 850};
    const SDL_Rect map = client.layout().map;
    const auto inkInCorner = [&] {
        for (int y = map.y + map.h - 40; y < map.y + map.h; ++y) {
            for (int x = 0; x < 300; ++x) {
                if (screen.pixel(x, y) == rgb(ink)) {
                    return true;
                }
            }
        }
        return false;
    };
    client.focusGeography({10, 0}, 0.45);
    EXPECT_FALSE(client.mapScale());
    client.render(screen.renderer());
    EXPECT_FALSE(inkInCorner());

    client.focusGeography({16.37, 48.21}, 8);
    client.event(motionEvent({400, 400}));
    ASSERT_TRUE(client.hovered);
    client.render(screen.renderer());
    EXPECT_TRUE(inkInCorner());
    // The pointer's field is the one the position text names.
    const Point field = client.world.map.geography(*client.hovered);
    // The hovered field stands for an area, so its geography may lie up to half a degree from the
    // pointer's own.
    const Point pointer = geographyAt({400, 400});
    EXPECT_NEAR(field.x, pointer.x, 0.5);
    EXPECT_NEAR(field.y, pointer.y, 0.5);
}

}  // namespace
}  // namespace zalvek
