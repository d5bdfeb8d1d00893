// Battles generated around a city: G with a city selected asks in the footer, a second G starts
// the battle there; N restarts it and Tab focuses it like the default battle.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "startup/BattleWorld.hpp"

#include <stdexcept>
#include <utility>

namespace zalvek {

void Client::useBattleAt(std::size_t city) {
    GeneratedBattle generated = battleAt(world, city);
    world.army = std::move(generated.army);
    world.battle = std::move(generated.battle);
    battleCity = city;
}

void Client::battleHere() {
    if (!world.map.isWorld() || !world.battle || !selectedCity) {
        movementMessage = "G: ERST EINE STADT WAEHLEN";
        return;
    }
    const std::size_t city = *selectedCity;
    const std::string name = upper(world.cities.at(city).name);
    if (battleHereAsked != city) {
        battleHereAsked = city;
        movementMessage = "SCHLACHT BEI " + name + " BEGINNEN - G: JA   ESC: NEIN";
        return;
    }
    battleHereAsked.reset();
    try {
        // Refused places leave the current battle as it is.
        battleAt(world, city);
    } catch (const std::runtime_error& error) {
        movementMessage = error.what();
        return;
    }
    battleCity = city;
    restartBattle();
    focusOperation();
    movementMessage = "SCHLACHT BEI " + name + " - BLAU AM ZUG";
}

}  // namespace zalvek
