// Start-up of the client: the world handed over, then the start view and focus; the army and
// battle that a restart loads again.

#include "checks/InteractionChecks.hpp"
#include "Client.hpp"
#include "startup/BattleWorld.hpp"
#include "startup/WorldStartup.hpp"

#include <memory>
#include <stdexcept>

namespace zalvek {

void Client::loadArmy(const std::filesystem::path& data) { world.army = zalvek::loadArmy(gameMap(), data); }

void Client::loadScenario(const std::filesystem::path& data) {
    world.battle = zalvek::loadScenario(gameMap(), world.army, data);
}

void Client::mergeUrbanCentres() {
    CityList list = zalvek::mergeUrbanCentres(std::move(world.cities), world.urbanAreas.cities());
    world.cities = std::move(list.cities);
    world.urbanCityIndices = std::move(list.urbanCityIndices);
}

void Client::applyStart(const StartOptions& options) {
    updateHover();
    // The start view is checked before anything moves it.
    if (options.smoke && world.map.isWorld()) {
        smokeStartView(*this);
    }
    // An unknown unit ends the start, also in smoke mode.
    if (options.unit != 0 && world.army.find(options.unit) == nullptr) {
        throw std::runtime_error("Einheit nicht gefunden");
    }
    // In smoke mode the focus follows the checks.
    if (!options.smoke) {
        if (!options.battleAt.empty()) {
            useBattleAt(battleCityNamed(world, options.battleAt));
            focusOperation();
        }
        if (!options.city.empty()) {
            focusCity(options.city);
        }
        if (options.unit != 0) {
            selectUnit(options.unit, true);
        }
        if (!options.country.empty()) {
            focusCountry(options.country);
        }
    }
}

std::unique_ptr<Client> startClient(SDL_Renderer* renderer, const Client::StartOptions& start, StartupSteps& steps,
                                    unsigned threads) {
    WorldStartup startup({start.dataDirectory, start.mapPath, start.customMap}, threads);
    startup.loadMap(steps);
    startup.loadRest(renderer, steps);
    auto client = std::make_unique<Client>(startup.handOver());
    client->applyStart(start);
    return client;
}

}  // namespace zalvek
