// Countries, seas and lakes in a real Client on a small drawn world: hover, captions, the
// border layer and fitting the view to a country.
#include "Canvas.hpp"
#include "CountryWorldFixtures.hpp"
#include "drawing/FrameColors.hpp"
#include "layers/MapLayers.hpp"
#include "PanChecks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zalvek {
namespace {

using testing::CountryWorld;

// An empty string stands for no hovered country, so expectations can put "" in a table instead of
// handling an empty optional.
std::string countryName(const Client& client) {
    return client.hoveredCountry ? client.world.countries.entries[*client.hoveredCountry].name : "";
}

TEST(CountryHover, NamesTheCountryAndTheKindOfWaterUnderTheMouse) {
    const CountryWorld world("hover");
    const struct {
        const char* place;
        int column;
        int row;
        const char* country;
        const char* heading;
        const char* water;  // the hovered lake, else the hovered sea
    } cases[] = {
        {"state", 3, 3, "Testland", "", ""},
        {"dependency", 13, 2, "Nebenland", "", ""},
        {"disputed area", 15, 4, "Streitland", "", ""},
        {"unowned land", 3, 9, "", "", ""},
        {"open sea", 10, 5, "", "MEER UNTER MAUS", "Nordsee"},
        {"national water under a plain sea", 7, 3, "Testland", "GEWAESSER UNTER MAUS", ""},
        {"national water under a fjord, named in lower case", 7, 4, "Testland", "FJORD UNTER MAUS", "Kleiner fjord"},
        {"national water under a local marine area", 8, 4, "Testland", "MEER UNTER MAUS", "Lagune"},
        {"marine national water", 7, 6, "Testland", "MEER UNTER MAUS", "Nordsee"},
        {"interior national water", 9, 7, "Testland", "BINNENGEWAESSER", ""},
        {"lake filled into its country", 4, 5, "Testland", "SEE UNTER MAUS", "Bergsee"},
        {"river arm", 10, 7, "", "FLUSSARM UNTER MAUS", "Alter Arm"},
        {"unnamed inland water under a sea", 10, 8, "", "BINNENGEWAESSER", ""},
    };
    // All cases run on one client in turn, so each hover must also clear what the one before left
    // behind. The unowned land follows Streitland, for example, and passes if the country goes
    // back to empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        world.hoverAt(world.screenOf(c.column, c.row));
        const Client& client = *world.client;
        EXPECT_EQ(client.hovered, client.world.map.hexAt(c.column, c.row));
        EXPECT_EQ(countryName(client), c.country);
        EXPECT_EQ(client.waterHoverHeading(), c.heading);
        // A hovered lake wins over a sea, and with neither the value is empty, which must match ""
        // in the table. The check below keeps this choice unambiguous: lake and sea may not both
        // be set.
        EXPECT_EQ(client.hoveredLake ? *client.hoveredLake : client.hoveredSea.value_or(""), c.water);
        EXPECT_FALSE(client.hoveredLake && client.hoveredSea);
    }
}

TEST(CountryHover, NothingIsHoveredOverThePanelOrOutsideTheWindow) {
    const CountryWorld world("nothing");
    Client& client = *world.client;
    const PanelLayout parts = client.layout();
    const Point overPanel{parts.panel.x + parts.panel.w * 0.5, 400};
    const Point overHeader{300, parts.header.y + parts.header.h * 0.5};
    for (const Point mouse : {overPanel, Point{-1, -1}, overHeader}) {
        // Hover the open sea first, so that there is something to clear when the mouse moves to
        // the place under test. Without this an empty result would prove nothing.
        world.hoverAt(world.screenOf(10, 5));
        ASSERT_TRUE(client.hoveredSea);
        // 0 is the index of a city here, not "none". It is set by hand so that the hover below
        // also has a city to clear.
        client.hoveredCity = 0;
        world.hoverAt(mouse);
        EXPECT_FALSE(client.hovered || client.hoveredCountry || client.hoveredCity || client.hoveredSea ||
                     client.hoveredLake || client.hoveredInlandWater || client.hoveredNationalWater ||
                     client.hoveredRiver || client.hoveredBridge)
            << mouse.x << "," << mouse.y;
    }
}

TEST(CountryHover, AHoveredCityDecidesTheCountryAndTheField) {
    const CountryWorld world("city");
    Client& client = *world.client;
    // The mouse is over Testland while the checks below expect Nebenland at column 13, row 2. The
    // two differ on purpose: a result taken from the mouse position instead of the city would
    // fail.
    const Point mouse = world.screenOf(3, 3);  // Testland
    // The city's game field lies under the mouse, so the city's picking finds it there.
    const Hex field = *client.gameAt(client.camera.toWorld(mouse));
    // The fields are indexed row by row, and q + r / 2 turns the axial q into the column within
    // the row. With q 2 and r 3 the column is 2 + 1 = 3, so the index is 3 * width + 3.
    client.world.cityFields[field.r * client.gameMap().width() + field.q + field.r / 2] = 0;
    client.hoveredCity = 0;
    world.hoverAt(mouse);
    // Stop here if the city is not kept: the checks below would then test the plain field under
    // the mouse.
    ASSERT_EQ(client.hoveredCity, 0u);
    EXPECT_EQ(countryName(client), "Nebenland");
    EXPECT_EQ(client.hovered, client.world.map.hexAt(13, 2));
}

// --- captions -----------------------------------------------------------------------------

class CountryCaptions : public ::testing::Test {
protected:
    // The order of the members matters. The layout is taken from the world's client, so the world
    // must be declared before it. Members are destroyed in reverse, so the world also goes before
    // the canvas whose renderer its flags were loaded with.
    Canvas screen{1280, 850};
    CountryWorld world{"captions"};
    const PanelLayout parts = world.client->layout();

    void SetUp() override { world.loadFlags(screen.renderer()); }

    bool shows(SDL_Point at, const std::string& value, SDL_Color color, SDL_Color back) {
        return showsText(screen, at.x, at.y, value, color, 1, back);
    }
    // The pixel this far right of and below a place.
    std::uint32_t pixel(SDL_Point at, int right, int down) const { return screen.pixel(at.x + right, at.y + down); }

    void draw() { world.client->render(screen.renderer()); }
};

// Each country is selected with the mouse outside the window, so label, status and flag can come
// from the selection alone. The last part turns this round: a country that is hovered but not
// selected supplies the label, yet leaves the header without a flag.
TEST_F(CountryCaptions, HeaderShowsTheSelectedCountrysFlagLabelAndStatus) {
    Client& client = *world.client;
    const struct {
        std::size_t country;
        const char* label;
        const char* status;
        SDL_Color statusColor;
        std::optional<SDL_Color> flag;
    } cases[] = {
        {0, "LAND: Testland", "", gold, SDL_Color{200, 0, 0, 255}},
        {1, "GEBIET: Nebenland", "ABHAENGIGES GEBIET", muted, SDL_Color{0, 200, 0, 255}},
        {2, "GEBIET: Streitland", "STATUS UMSTRITTEN", gold, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        client.selectedCountry = c.country;
        world.hoverAt({-1, -1});
        EXPECT_EQ(client.countrySelectionLabel(), c.label);
        draw();
        EXPECT_TRUE(shows(parts.countryLabel, c.label, gold, frame::bar));
        // An empty status has no text to look for, so one pixel where its text would start must
        // show the bare bar instead.
        if (*c.status) {
            EXPECT_TRUE(shows(parts.countryStatus, c.status, c.statusColor, frame::bar));
        } else {
            EXPECT_EQ(pixel(parts.countryStatus, 4, 3), rgb(frame::bar));
        }
        // A missing flag becomes the expectation that the bar's own color shows at this place. The
        // next check does the same one pixel outside the upper left corner, where the frame of a
        // flag would run.
        EXPECT_EQ(pixel(parts.countryFlag, 16, 12), rgb(c.flag.value_or(frame::bar)));
        EXPECT_EQ(pixel(parts.countryFlag, -1, -1), rgb(c.flag ? muted : frame::bar)) << "the flag's frame";
    }
    client.selectedCountry.reset();
    world.hoverAt(world.screenOf(3, 3));
    EXPECT_EQ(client.countrySelectionLabel(), "LAND: Testland") << "the hovered country is active";
    draw();
    EXPECT_EQ(pixel(parts.countryFlag, 16, 12), rgb(frame::bar)) << "the header names only a selected country";
}

// The card has two arrangements. A country hovered on its own has its name beside the flag; over
// water the water's name takes the main line, and flag and country move below it. Each step
// hovers, redraws and reads the canvas, so a missing draw would check the picture of the step
// before.
TEST_F(CountryCaptions, HoverCardShowsTheCountryBesideOrBelowWhatIsHovered) {
    Client& client = *world.client;
    const SDL_Color red{200, 0, 0, 255};
    const PanelLayout::HoverCard& card = parts.hoverCard;
    world.hoverAt(world.screenOf(3, 3));
    draw();
    EXPECT_TRUE(shows(card.heading, "LAND UNTER MAUS", gold, frame::panel));
    EXPECT_TRUE(shows(card.nameBesideFlag, "Testland", ink, frame::panel));
    EXPECT_EQ(pixel(card.flagBesideName, 16, 12), rgb(red)) << "the flag beside a plain country";

    world.hoverAt(world.screenOf(7, 4));
    draw();
    EXPECT_TRUE(shows(card.heading, "FJORD UNTER MAUS", gold, frame::panel));
    EXPECT_TRUE(shows(card.name, "Kleiner fjord", ink, frame::panel));
    EXPECT_EQ(pixel(card.countryFlag, 16, 12), rgb(red)) << "the flag below the water";
    EXPECT_TRUE(shows(card.countryName, "Testland", muted, frame::panel));

    world.hoverAt(world.screenOf(10, 8));
    draw();
    EXPECT_TRUE(shows(card.heading, "BINNENGEWAESSER", gold, frame::panel));
    EXPECT_TRUE(shows(card.name, "Name nicht erfasst", ink, frame::panel));

    world.hoverAt(world.screenOf(15, 4));
    ASSERT_EQ(countryName(client), "Streitland");
    draw();
    EXPECT_TRUE(shows(card.nameBesideFlag, "Streitland", ink, frame::panel));
    EXPECT_EQ(pixel(card.flagBesideName, 16, 12), rgb(frame::panel)) << "no flag for a disputed area";
    EXPECT_TRUE(shows(parts.disputedLine, "ABWEICHENDER ANSPRUCH: Grenzstreifen", gold, frame::bar));

    // The bridge is set directly, without another hover, so Streitland stays the hovered country
    // and its claim line would still be due. The bare bar therefore shows that the bridge
    // suppressed it. 0 is an index again.
    client.hoveredBridge = 0;
    draw();
    EXPECT_EQ(pixel(parts.disputedLine, 2, 2), rgb(frame::bar)) << "a hovered bridge has the panel to itself";
}

// --- the border layer ---------------------------------------------------------------------

class CountryBorder : public ::testing::Test {
protected:
    // The canvas comes first here too, so the world and its client's layers are destroyed before
    // the renderer.
    Canvas screen{1280, 850};
    CountryWorld world{"border"};

    void draw() { world.client->render(screen.renderer()); }

    // The screen points along the first border segment of the country that lies in the map
    // area, one per pixel, from 3 pixels after its start to 3 before its end.
    std::vector<Point> alongBorder(std::size_t country) const {
        const Client& client = *world.client;
        for (const std::vector<Point>& line : client.linesOf(country)) {
            for (std::size_t i = 1; i < line.size(); ++i) {
                // The camera as it stands now decides the points, so they hold until the view
                // changes and must be collected again after a zoom. The line is looked up at its
                // own world position, without trying the copies one period to the left or right.
                const Point a = client.camera.toScreen(line[i - 1]);
                const Point b = client.camera.toScreen(line[i]);
                if (!client.onMap(a) || !client.onMap(b)) {
                    continue;
                }
                const double length = std::hypot(b.x - a.x, b.y - a.y);
                std::vector<Point> points;
                // The 3 pixels left out at each end keep the samples away from the corners, where
                // neighboring segments meet. A segment 20 pixels long gives s from 3 to 16, which
                // is 14 points. One of 6 pixels or less gives none, so the division never sees a
                // length of 0.
                for (double s = 3; s < length - 3; s += 1) {
                    points.push_back({a.x + (b.x - a.x) * s / length, a.y + (b.y - a.y) * s / length});
                }
                return points;
            }
        }
        // No segment lies wholly in the map area. Callers check the size first, because counting
        // gold over no points gives 0 and would equal the size of the empty list.
        return {};
    }

    // How many of the points show the border's gold.
    int goldAt(const std::vector<Point>& points) const {
        // Reads whatever was last drawn on the canvas, so a draw must come between a change and
        // the count.
        int count = 0;
        for (const Point& p : points) {
            // The comparison adds 1 or 0. The casts cut off the fraction, which gives the pixel
            // that contains the point.
            count += screen.pixel(static_cast<int>(p.x), static_cast<int>(p.y)) == rgb(gold);
        }
        return count;
    }
};

TEST_F(CountryBorder, TheSelectedCountryKeepsItsBorderWhileAnotherIsHovered) {
    Client& client = *world.client;
    const std::vector<Point> testland = alongBorder(0);
    const std::vector<Point> nebenland = alongBorder(1);
    // Without enough points the comparisons below could hold for an empty list.
    ASSERT_GT(testland.size(), 10u);
    ASSERT_GT(nebenland.size(), 10u);

    // Testland is selected and Nebenland hovered, so gold along Nebenland would mean that the
    // hover had replaced the selection.
    client.selectedCountry = 0;
    world.hoverAt(world.screenOf(13, 2));
    ASSERT_EQ(countryName(client), "Nebenland");
    draw();
    EXPECT_EQ(goldAt(testland), static_cast<int>(testland.size()));
    EXPECT_EQ(goldAt(nebenland), 0);

    client.selectedCountry.reset();
    world.hoverAt(world.screenOf(13, 2));
    draw();
    EXPECT_EQ(goldAt(testland), 0);
    EXPECT_EQ(goldAt(nebenland), static_cast<int>(nebenland.size())) << "without a selection the hovered one";

    world.hoverAt(world.screenOf(3, 9));
    draw();
    EXPECT_EQ(goldAt(nebenland), 0) << "no country, no border";
}

TEST_F(CountryBorder, ADisputedAreaIsDashedWithTheDashesFixedToTheMap) {
    Client& client = *world.client;
    client.selectedCountry = 2;
    const std::vector<Point> streitland = alongBorder(2);
    ASSERT_GT(streitland.size(), 14u);
    draw();
    const int dashed = goldAt(streitland);
    EXPECT_GT(dashed, 0);
    // The multiplication comes before the integer division: 15 points give 45 / 4 = 11, so at most
    // 10 of them may be gold. A solid line would have all 15.
    EXPECT_LT(dashed, static_cast<int>(streitland.size()) * 3 / 4) << "gaps between the dashes";
    // The dashes are recorded point by point, not just counted: a pattern that slid along the line
    // could keep the same count and still differ as a string.
    std::string pattern;
    for (const Point& p : streitland) {
        pattern += screen.pixel(static_cast<int>(p.x), static_cast<int>(p.y)) == rgb(gold) ? '#' : '.';
    }

    // Moving the camera by 5 and 3 moves the picture by as many pixels. The offsets are added
    // after the cast below, so each sample lands on the shifted copy of the same pixel: 100.7 is
    // read at 100 before and at 105 after.
    client.camera.x += 5;
    client.camera.y += 3;
    draw();
    std::string panned;
    for (const Point& p : streitland) {
        panned += screen.pixel(static_cast<int>(p.x) + 5, static_cast<int>(p.y) + 3) == rgb(gold) ? '#' : '.';
    }
    EXPECT_EQ(panned, pattern) << "the pattern moves with the map";
}

TEST_F(CountryBorder, OnlySegmentsThatReachTheMapAreaAreMeshed) {
    Client& client = *world.client;
    client.selectedCountry = 0;
    draw();
    // The triangle count of the full view is kept as the measure, because the next draw replaces
    // it.
    const std::size_t whole = client.layers->countryBorder.meshTriangles();
    // Close up on one corner of Testland: most of its border lies off the map area.
    client.centerOn(client.linesOf(0).front().front(), Camera::maxScale);
    // Collected after the zoom, since the points depend on the camera.
    const std::vector<Point> visible = alongBorder(0);
    ASSERT_GT(visible.size(), 10u);
    draw();
    EXPECT_LT(client.layers->countryBorder.meshTriangles(), whole / 3);
    // The smaller mesh must not come from dropping too much: every sampled point of a segment in
    // view still has to be gold.
    EXPECT_EQ(goldAt(visible), static_cast<int>(visible.size())) << "what reaches the map area is drawn";
}

TEST_F(CountryBorder, TextureIsRedrawnOnlyWhenViewWindowGenerationOrCountryChangeOrItIsDropped) {
    Client& client = *world.client;
    client.selectedCountry = 0;
    // Renders the border layer alone and gives the number of draw calls this render needed: 1 when
    // the texture was drawn anew, 0 when the kept one was used. Each call also brings the cache up
    // to date, so every change below is measured against the state just before it.
    const auto drawCalls = [&] {
        client.renderCountry(screen.renderer());
        return client.layers->countryBorder.drawCalls();
    };
    EXPECT_EQ(drawCalls(), 1u);
    EXPECT_EQ(drawCalls(), 0u) << "unchanged view";
    world.hoverAt(world.screenOf(13, 2));
    EXPECT_EQ(drawCalls(), 0u) << "hovering another country with one selected";
    // Even a change far below a pixel must count, so the view has to be compared exactly and not
    // within a tolerance. The tiny change of the horizontal scale below asks the same.
    client.camera.x += 0.001;
    EXPECT_EQ(drawCalls(), 1u) << "camera moved by a thousandth of a pixel";
    client.camera.horizontalScale *= 1.0000001;
    EXPECT_EQ(drawCalls(), 1u) << "horizontal stretch";
    client.width = 1200;
    EXPECT_EQ(drawCalls(), 1u) << "window resized";
    ++client.mapGeneration;
    EXPECT_EQ(drawCalls(), 1u) << "new map generation";
    client.selectedCountry = 1;
    EXPECT_EQ(drawCalls(), 1u) << "another country";
    EXPECT_EQ(drawCalls(), 0u);
    // Nothing else has changed since the last call, which needed no drawing, so the redraw below
    // can come from the dropped texture alone.
    client.layers->countryBorder.dropCache();
    EXPECT_EQ(client.layers->countryBorder.texture(), nullptr);
    EXPECT_EQ(drawCalls(), 1u) << "dropped cache";
    client.selectedCountry.reset();
    // Nebenland is still hovered from above and would become the active country once the selection
    // is gone, so the hover must be cleared as well.
    world.hoverAt({-1, -1});
    EXPECT_EQ(drawCalls(), 0u) << "no active country";
}

// The map area of the canvas after the border layer alone drew into it.
std::vector<std::uint32_t> borderLayer(const Client& client, Canvas& canvas) {
    canvas.clear();
    // Goes through the layer and its kept texture, so the result depends on what the layer drew
    // earlier. This is what the comparisons with a fresh drawing rely on.
    client.renderCountry(canvas.renderer());
    return canvas.pixels(client.viewport());
}

// The map area of the canvas after the border mesh went straight to the renderer, as the layer
// draws it into its texture: blending off, clipped to the map area.
std::vector<std::uint32_t> geometryLayer(const Client& client, Canvas& canvas) {
    canvas.clear();
    // The clip rectangle and the blend mode set below stay on the renderer after the return. The
    // comparing tests give this function a second canvas, so the one used for the layer keeps its
    // own state.
    const SDL_Rect area = client.viewport();
    SDL_RenderSetClipRect(canvas.renderer(), &area);
    SDL_SetRenderDrawBlendMode(canvas.renderer(), SDL_BLENDMODE_NONE);
    client.renderCountryGeometry(canvas.renderer());
    return canvas.pixels(area);
}

std::size_t differingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // Lists of different size start with the whole size of the first as differences, and the loop
    // adds those in the part both have. Sizes 4 and 6 with one unequal pixel give 5.
    std::size_t differing = a.size() == b.size() ? 0 : a.size();
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        differing += a[i] != b[i];
    }
    return differing;
}

// Views of the border world: all of it, across the date line with Streitland west of it and
// Testland east of it, and close up on a corner of Testland, each from a fractional position.
void showView(Client& client, int view) {
    if (view == 0) {
        client.fit();
    } else if (view == 1) {
        // World x 0 is the seam where the map wraps, so centering on it puts both sides of the
        // date line in view.
        client.centerOn({0, 6}, 12);
    } else {
        client.centerOn(client.linesOf(0).front().front(), 9);
    }
    // At a fractional position edges fall between pixel centers, where two ways of drawing that
    // round differently would show it.
    client.camera.x += 0.37;
    client.camera.y -= 0.61;
}

// The layer's picture is compared with the same mesh drawn directly by the renderer, for a plain
// and a dashed border in three views. The layer is then rasterized again with 1 and 3 threads and
// must give the same pixels, so the way the work is split may not show in the result.
TEST_F(CountryBorder, DrawnOnTheCpuItEqualsTheRenderersOwnDrawingOnAnyNumberOfThreads) {
    Client& client = *world.client;
    CountryBorderLayer& border = client.layers->countryBorder;
    Canvas reference{1280, 850};
    for (const std::size_t country : {std::size_t{0}, std::size_t{2}}) {
        for (int view = 0; view < 3; ++view) {
            SCOPED_TRACE(::testing::Message() << "country " << country << ", view " << view);
            client.selectedCountry = country;
            showView(client, view);
            const std::vector<std::uint32_t> drawn = borderLayer(client, screen);
            // Checked after the layer has drawn. With no tiles the comparison would not cover
            // drawing on the CPU at all.
            ASSERT_FALSE(border.pixelTiles().empty()) << "drawn on the CPU";
            const std::vector<std::uint32_t> expected = geometryLayer(client, reference);
            EXPECT_EQ(differingPixels(drawn, expected), 0u);
            // Two pictures without any border would be equal too, so the expected one must contain
            // enough gold.
            EXPECT_GT(std::count(expected.begin(), expected.end(), rgb(gold)), 100) << "the border is in view";
            // A copy, because rasterizing again below writes the layer's pixels anew.
            const std::vector<std::uint32_t> pixels = border.pixels();
            for (const unsigned threads : {1u, 3u}) {
                ASSERT_TRUE(border.raster(client, border.texture(), threads));
                EXPECT_TRUE(border.pixels() == pixels) << threads << " threads";
            }
        }
    }
}

TEST_F(CountryBorder, AfterAHoverChangeOrAPanTheLayerEqualsAFreshDrawing) {
    Client& client = *world.client;
    Canvas reference{1280, 850};
    // Selected and hovered countries in turn: plain, dashed, none, a selection that outlasts a
    // hover, and back.
    const struct {
        std::optional<std::size_t> selected;
        std::optional<std::size_t> hovered;
    } states[] = {{std::nullopt, 0}, {std::nullopt, 2}, {std::nullopt, std::nullopt}, {1, 0}, {1, 2},
                  {std::nullopt, 2}, {std::nullopt, 0}};
    for (int view = 0; view < 3; ++view) {
        showView(client, view);
        for (const auto& state : states) {
            // 9 stands for "none" in the trace.
            SCOPED_TRACE(::testing::Message() << "view " << view << ", hovered " << state.hovered.value_or(9)
                                              << ", selected " << state.selected.value_or(9));
            // Both are set directly, without the mouse, so the active country does not depend on
            // where the panned map lies.
            client.selectedCountry = state.selected;
            client.hoveredCountry = state.hovered;
            EXPECT_EQ(differingPixels(borderLayer(client, screen), geometryLayer(client, reference)), 0u);
            // Small and large pans move whatever the texture holds and draw the strips.
            for (const auto& [dx, dy] : {std::pair{8, 3}, std::pair{-700, 2}, std::pair{5, -400}}) {
                // The pans add up and are not undone: each state moves the view by -687 and -395
                // in total, and the next one starts from there. Only the next view sets the camera
                // again.
                client.camera.x += dx;
                client.camera.y += dy;
                EXPECT_EQ(differingPixels(borderLayer(client, screen), geometryLayer(client, reference)), 0u)
                    << "panned by " << dx << ", " << dy;
            }
        }
    }
}

TEST_F(CountryBorder, ShiftedByPansEqualsAFullRedraw) {
    // A second client with a layer of its own, so that dropping its cache leaves the texture of
    // the panned client alone.
    CountryWorld other{"border-truth"};
    Client& panned = *world.client;
    Client& truth = *other.client;
    Canvas reference{1280, 850};
    // Testland's plain line and Streitland's dashes, the whole world and close up on a corner.
    for (const std::size_t country : {std::size_t{0}, std::size_t{2}}) {
        // 0 is not a zoom but the choice of the view that fits the whole world; 9 is used as the
        // scale of the close-up.
        for (const double scale : {0.0, 9.0}) {
            SCOPED_TRACE(::testing::Message() << "country " << country << ", scale " << scale);
            panned.selectedCountry = country;
            truth.selectedCountry = country;
            if (scale > 0) {
                panned.centerOn(panned.linesOf(country).front().front(), scale);
            } else {
                panned.fit();
            }
            panned.camera.x += 0.37;  // a fractional start, as after zooming
            panned.camera.y -= 0.61;
            // Both clients are drawn by the same function, each on its own canvas, picked by the
            // client's address. A texture belongs to the renderer that created it, so a client
            // must stay with one canvas. The last function drops a client's kept border, which
            // forces its next drawing to start afresh.
            const auto redrawn = testing::expectPansLikeRedraws(
                panned, truth,
                [&](const Client& client) { return borderLayer(client, &client == &panned ? screen : reference); },
                [](Client& client) { client.layers->countryBorder.dropCache(); });
            // Counted over all pictures together, so single views may hold little or no border
            // after a long pan. The type matches what std::count returns.
            std::ptrdiff_t golden = 0;
            for (const std::vector<std::uint32_t>& picture : redrawn) {
                golden += std::count(picture.begin(), picture.end(), rgb(gold));
            }
            EXPECT_GT(golden, 1000) << "the border is in view";
        }
    }
}

TEST_F(CountryBorder, APanDrawsOnlyWhatReachesIntoTheUncoveredStrips) {
    Client& client = *world.client;
    client.selectedCountry = 0;
    client.centerOn(client.linesOf(0).front().front(), 9);
    // The first render fills the texture. Without it there would be nothing to shift, and the
    // second render would have to mesh the whole view.
    client.renderCountry(screen.renderer());
    const std::size_t whole = client.layers->countryBorder.meshTriangles();
    client.camera.x += 8;
    client.camera.y += 3;
    client.renderCountry(screen.renderer());
    // After a pan by 8 and 3 pixels just a narrow strip at the side and one at the top or bottom
    // are uncovered. A full redraw would need about as many triangles as before and fail the limit
    // of a quarter.
    EXPECT_LT(client.layers->countryBorder.meshTriangles(), whole / 4) << "the last strip's mesh";
}

TEST_F(CountryBorder, DrawingLeavesTheRendererAsItFoundIt) {
    Client& client = *world.client;
    client.selectedCountry = 0;
    SDL_Renderer* renderer = screen.renderer();
    // Clip, blend mode and color are all set to unusual values, so a layer that put back defaults
    // instead of the caller's own state would be noticed.
    const SDL_Rect clip{10, 100, 500, 400};
    ASSERT_EQ(SDL_RenderSetClipRect(renderer, &clip), 0);
    ASSERT_EQ(SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_ADD), 0);
    ASSERT_EQ(SDL_SetRenderDrawColor(renderer, 1, 2, 3, 4), 0);
    client.renderCountry(renderer);
    // The layer must really have drawn its texture in this call. Reusing a kept one would leave
    // the changes made while drawing untested.
    ASSERT_EQ(client.layers->countryBorder.drawCalls(), 1u);
    SDL_Rect after{};
    SDL_RenderGetClipRect(renderer, &after);
    EXPECT_TRUE(SDL_RenderIsClipEnabled(renderer));
    EXPECT_TRUE(SDL_RectEquals(&after, &clip));
    // A null target is the renderer's default one, so a texture still set as target would show
    // here.
    EXPECT_EQ(SDL_GetRenderTarget(renderer), nullptr);
    SDL_BlendMode blend{};
    SDL_GetRenderDrawBlendMode(renderer, &blend);
    EXPECT_EQ(blend, SDL_BLENDMODE_ADD);
    SDL_Color color{};
    SDL_GetRenderDrawColor(renderer, &color.r, &color.g, &color.b, &color.a);
    // The packed color holds red, green and blue at 8 bits each, so 1, 2, 3 become 0x010203. Alpha
    // is not part of it and is checked on its own.
    EXPECT_EQ(rgb(color), 0x010203u);
    EXPECT_EQ(color.a, 4);
}

// --- focus ----------------------------------------------------------------------------------

// Whether every border point of the country lies in the map area in some world copy.
bool borderOnScreen(const Client& client, std::size_t country) {
    for (const std::vector<Point>& line : client.linesOf(country)) {
        for (const Point& p : line) {
            bool shown = false;
            // The map repeats every period, so a point counts as shown if it, or its copy one
            // period to the left or right, is on the map area. Each point looks for its own copy.
            // A country without border lines passes, as there is no point to fail.
            for (int copy = -1; copy <= 1; ++copy) {
                shown = shown || client.onMap(client.camera.toScreen({p.x + copy * client.world.map.period(), p.y}));
            }
            if (!shown) {
                return false;
            }
        }
    }
    return true;
}

// The pixel size of the border's bounding box on the screen.
Point borderExtent(const Client& client, std::size_t country) {
    // The limits start the wrong way round, so the first point replaces both. The lines are
    // measured where they lie, without copies, so the size is meaningful for a border that does
    // not wrap round the map.
    Point low{1e9, 1e9};
    Point high{-1e9, -1e9};
    for (const std::vector<Point>& line : client.linesOf(country)) {
        for (const Point& p : line) {
            const Point s = client.camera.toScreen(p);
            low = {std::min(low.x, s.x), std::min(low.y, s.y)};
            high = {std::max(high.x, s.x), std::max(high.y, s.y)};
        }
    }
    return {high.x - low.x, high.y - low.y};
}

TEST(FocusCountry, SelectsTheCountryAndFitsItAtTheLargestZoomThatShowsIt) {
    const CountryWorld world("focus");
    Client& client = *world.client;
    // The lower case code must find the country too.
    client.focusCountry("a");
    ASSERT_EQ(client.selectedCountry, 0u);
    EXPECT_TRUE(borderOnScreen(client, 0));
    const Point fitted = borderExtent(client, 0);
    // The room to fit into is 946 by 670 pixels.
    EXPECT_LE(fitted.x, 1280 - 334);
    EXPECT_LE(fitted.y, 850 - 180);
    // Below the limit, the size of the country and not the largest allowed zoom has decided the
    // scale. The check one step closer depends on this.
    EXPECT_LT(client.camera.scale, Camera::maxScale);
    // Dividing by 0.9 enlarges the view by about 1.11 round the same center. A border 900 pixels
    // wide would become 1000 and exceed 946, so the fit must already use more than nine tenths of
    // the room in one direction.
    client.centerOn(client.camera.toWorld(client.mapCenter()), client.camera.scale / 0.9);
    const Point closer = borderExtent(client, 0);
    EXPECT_TRUE(closer.x > 1280 - 334 || closer.y > 850 - 180) << "one zoom step further in it no longer fits";
}

TEST(FocusCountry, FitsACountryAcrossTheDateLineInOnePiece) {
    std::vector<std::string> rows(24, std::string(48, '.'));
    for (const int row : {10, 11}) {
        // 2 + 44 + 2 fields fill the row of 48, so the country touches both edges and joins across
        // the seam into a piece four fields wide.
        rows[row] = "AA" + std::string(44, '.') + "AA";
    }
    testing::PictureWorld picture = testing::pictureWorld(rows, 1);
    Client client(std::move(picture.map), {});
    client.world.countries = std::move(picture.countries);
    // The grid is built from the client's map and countries, so both must be in place before this.
    client.world.countryGrid = CountryGrid::build(client.world.map, client.world.countries, nullptr, {});
    const double whole = client.camera.scale;
    client.focusCountry("A");
    EXPECT_TRUE(borderOnScreen(client, 0));
    // Four of 48 columns are a twelfth of the world's width, which leaves room for far more than
    // four times the scale. Treated as reaching from one edge to the other, the country would need
    // the whole width and the scale could hardly grow.
    EXPECT_GT(client.camera.scale, 4 * whole) << "four fields wide, not the whole world";
}

TEST(FocusCountry, RefusesUnknownCodesAndCountriesWithoutTerritory) {
    const CountryWorld world("refused");
    Client& client = *world.client;
    // A selection and the camera are recorded first, so that a focus that changes either before it
    // fails is noticed.
    client.selectedCountry = 1;
    const Camera before = client.camera;
    // The message repeats the code in upper case. This code belongs to no country, while the next
    // one is known but has no territory, which gives a different message.
    EXPECT_EQ(testing::errorOf([&] { client.focusCountry("xyz"); }), "Land nicht gefunden: XYZ");
    EXPECT_EQ(testing::errorOf([&] { client.focusCountry("d"); }), "Land ohne Gebiet: D");
    EXPECT_EQ(client.selectedCountry, 1u) << "a failed focus keeps the selection";
    EXPECT_EQ(client.camera, before);

    // The countries themselves stay listed, so the refusal of a code that worked before comes from
    // the empty grid.
    client.world.countryGrid = CountryGrid();
    EXPECT_EQ(testing::errorOf([&] { client.focusCountry("A"); }), "Land nicht gefunden: A")
        << "without a country grid";
    Client field(testing::mapFrom(R"({"schema_version":1,"width":1,"height":1,"name":"Feld","tiles":[
        {"q":0,"r":0,"terrain":"plain"}],"river_edges":[]})"), {});
    // The one-field map gets the same countries, so an empty list cannot be the reason for the
    // refusal.
    field.world.countries = client.world.countries;
    EXPECT_EQ(testing::errorOf([&] { field.focusCountry("A"); }), "Land nicht gefunden: A") << "not a world map";
}

}  // namespace
}  // namespace zalvek
