#include "Canvas.hpp"
#include "ClientFixtures.hpp"
#include "Font.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zalvek {
namespace {

using testing::plainField;
using testing::plainWorld;

constexpr SDL_Color bar{16, 26, 29, 255};
constexpr SDL_Color panel{25, 39, 42, 255};

// Whether the frame shows exactly this text at (x, y) over a plain background.
::testing::AssertionResult showsText(const Canvas& frame, int x, int y, const std::string& value,
                                     SDL_Color color, int scale, SDL_Color background) {
    const int w = static_cast<int>(value.size()) * 6 * scale;
    const int h = 7 * scale;
    Canvas reference(w, h);
    text(reference.renderer(), 0, 0, value, {255, 255, 255, 255}, scale);
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            const std::uint32_t expected = reference.lit(column, row) ? rgb(color) : rgb(background);
            if (frame.pixel(x + column, y + row) != expected) {
                return ::testing::AssertionFailure() << "\"" << value << "\" differs at " << x + column << ","
                                                     << y + row;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class ClientFrame : public ::testing::Test {
protected:
    Canvas frame{1280, 850};

    void draw(const Client& client) { client.render(frame.renderer()); }
};

TEST_F(ClientFrame, HeaderShowsTitleModeAndOperationButtonOnWorldMaps) {
    Client world(plainWorld(48, 24), {});
    draw(world);
    EXPECT_TRUE(showsText(frame, 26, 17, "QUESSEL: KARDENFALL", ink, 3, bar));
    EXPECT_TRUE(showsText(frame, 27, 53, "KARTENBETRACHTER", muted, 2, bar));
    EXPECT_TRUE(showsText(frame, 1280 - 224, 36, "TAB: OPERATION", gold, 2, {44, 64, 65, 255}));

    world.bridgeMode = true;
    draw(world);
    EXPECT_TRUE(showsText(frame, 27, 53, "BRUECKENBAU  /  B ODER ESC: BEENDEN", muted, 2, bar));

    Client field(plainField(10, 8, true), {});
    draw(field);
    EXPECT_EQ(frame.pixel(1280 - 100, 40), rgb(bar)) << "no operation button off the world map";
}

TEST_F(ClientFrame, PanelTextsSitInTheirPlaces) {
    Client client(plainWorld(48, 24), {});
    client.mouse = {-1, -1};
    client.updateHover();
    draw(client);
    const int sx = 1280 - 248;
    EXPECT_TRUE(showsText(frame, sx, 103, "WELTUEBERSICHT", gold, 2, panel));
    EXPECT_TRUE(showsText(frame, sx, 251, "MINIMAP: KLICK  H: LOG  B: BAU", muted, 1, panel));
    EXPECT_TRUE(showsText(frame, sx, 262, "EINHEITEN  -  U", gold, 2, panel));
    EXPECT_TRUE(showsText(frame, sx, 500, "EINHEIT WAEHLEN", gold, 2, panel));
    EXPECT_TRUE(showsText(frame, sx, 690, "LAND UNTER MAUS", gold, 1, panel));
    EXPECT_TRUE(showsText(frame, sx, 704, "-", ink, 1, panel));
    EXPECT_TRUE(showsText(frame, sx, 850 - 65, "KARTENBETRACHTER", ink, 1, {44, 64, 65, 255}));
    EXPECT_EQ(frame.pixel(sx, 655), rgb(panel)) << "no field line with the mouse off the map";

    client.selected = Hex{7, 3};
    client.mouse = {400, 400};
    client.updateHover();
    draw(client);
    EXPECT_TRUE(showsText(frame, sx, 605, "Q 7 R 3", ink, 1, panel));
    const Hex field = *client.gameAt(client.camera.toWorld(client.mouse));
    EXPECT_TRUE(showsText(frame, sx, 655, "FELD " + std::to_string(field.q) + " / " + std::to_string(field.r),
                          muted, 1, panel));
}

TEST_F(ClientFrame, HoverCardOnlyOnWorldMaps) {
    Client field(plainField(10, 8, true), {});
    field.mouse = {400, 400};
    field.updateHover();
    draw(field);
    EXPECT_EQ(frame.pixel(1280 - 248 + 1, 692), rgb(panel));
}

TEST_F(ClientFrame, HoverCardNamesWrapAndAPlainCountryStandsBesideItsFlag) {
    City city;
    city.name = "Neustadt an der Waldnaab";
    city.capital = true;
    Client client(plainWorld(48, 24), {city});
    Country country;
    country.name = "Vereinigte Republik von Testland am Meer";
    client.countries.entries.push_back(country);
    client.mouse = {-1, -1};
    client.hoveredCountry = 0;
    draw(client);
    const int sx = 1280 - 248;
    EXPECT_TRUE(showsText(frame, 1280 - 206, 704, "Vereinigte Republik von", ink, 1, panel));
    EXPECT_TRUE(showsText(frame, 1280 - 206, 716, "Testland am Meer", ink, 1, panel));

    client.hoveredSea = "Nordsee";
    draw(client);
    EXPECT_TRUE(showsText(frame, sx, 704, "Nordsee", ink, 1, panel)) << "water beats the country";

    client.hoveredCity = 0;
    draw(client);
    EXPECT_TRUE(showsText(frame, sx, 690, "STADT UNTER MAUS", gold, 1, panel));
    EXPECT_TRUE(showsText(frame, sx, 704, "Neustadt an der Waldnaab", ink, 1, panel));
    EXPECT_TRUE(showsText(frame, sx, 590, "Neustadt an der Wa", ink, 2, panel)) << "the card cuts at 18";
    EXPECT_TRUE(showsText(frame, sx, 610, "GROESSE 1  EW 0", muted, 1, panel));
    EXPECT_TRUE(showsText(frame, sx, 624, "INDUSTRIE 1  INFRA 1  FEST 0", muted, 1, panel));
    EXPECT_TRUE(showsText(frame, 16, 850 - 22, "STADT: Neustadt an der Waldnaab - HAUPTSTADT", muted, 1, bar));
}

TEST_F(ClientFrame, FooterIsClippedAtThePanelEdge) {
    Client client(plainWorld(48, 24), {});
    client.movementMessage = std::string(300, 'M');
    draw(client);
    EXPECT_TRUE(showsText(frame, 16, 850 - 22, "MMMM", muted, 1, bar));
    for (int x = 1280 - 270; x < 1280; ++x) {
        for (int y = 850 - 34; y < 850; ++y) {
            ASSERT_EQ(frame.pixel(x, y), rgb(bar)) << x << "," << y;
        }
    }
    client.movementMessage.clear();
    client.bridgeMode = true;
    draw(client);
    EXPECT_TRUE(showsText(frame, 16, 850 - 22, "BRUECKE BAUEN: FLUSS ANKLICKEN  |  B / ESC: BEENDEN", muted, 1, bar));
}

}  // namespace
}  // namespace zalvek
