// The start focus of the command line on the bundled world: city, then unit, then country.
#include "Canvas.hpp"
#include "Client.hpp"
#include "startup/WorldStartup.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace zalvek {
namespace {

const std::filesystem::path data = ZALVEK_DATA_DIR;

std::unique_ptr<Client> startWorld(SDL_Renderer* renderer, Client::StartOptions options) {
    StartupSteps steps;
    options.dataDirectory = data;
    options.mapPath = data / dataFile(Load::map);
    return startClient(renderer, options, steps);
}

TEST(StartFocus, CityUnitAndCountryApplyInThatOrderAndWaitForTheChecks) {
    Canvas screen{1280, 850};
    Client::StartOptions all;
    all.city = "Wien";
    all.unit = 1;
    all.country = "AUT";
    const std::unique_ptr<Client> client = startWorld(screen.renderer(), all);
    ASSERT_TRUE(client->selectedCountry);
    EXPECT_EQ(client->world.countries.entries[*client->selectedCountry].id, "AUT");
    EXPECT_EQ(client->selectedUnit, 1) << "the country's focus keeps the unit chosen before it";
    // The country's fit, applied last, decides the view.
    const Camera shown = client->camera;
    client->focusCountry("AUT");
    EXPECT_DOUBLE_EQ(client->camera.scale, shown.scale);
    EXPECT_DOUBLE_EQ(client->camera.x, shown.x);
    EXPECT_DOUBLE_EQ(client->camera.y, shown.y);

    // In smoke mode the focus waits for the checks; the unit is still checked.
    all.smoke = true;
    const std::unique_ptr<Client> smoke = startWorld(screen.renderer(), all);
    EXPECT_FALSE(smoke->selectedUnit);
    EXPECT_FALSE(smoke->selectedCountry);
    all.unit = 999;
    EXPECT_THROW(
        {
            try {
                startWorld(screen.renderer(), all);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Einheit nicht gefunden");
                throw;
            }
        },
        std::runtime_error);
}

}  // namespace
}  // namespace zalvek
