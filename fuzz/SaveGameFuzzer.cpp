// The save loader on any bytes: it refuses with std::runtime_error or gives a battle that plays
// on, and a save it accepts is written and read back unchanged.

#include "Army.hpp"
#include "Battle.hpp"
#include "CombatMaps.hpp"
#include "FuzzLoad.hpp"
#include "SaveGame.hpp"

#include <cstdlib>
#include <fstream>

namespace {

// The default operation units on the small operation map, whose river a saved bridge may span.
struct Scene {
    zalvek::Map map = zalvek::fuzzing::operationMap();
    zalvek::Army army = [this] {
        std::ifstream input(ZALVEK_UNITS);
        return zalvek::Army::load(map, input);
    }();
    zalvek::SaveWorld world{{"O", 0x5A17u}, map, map, army.types(), {0}, 3};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scene scene;
    zalvek::fuzzing::loadFile(data, size, [&](const std::filesystem::path& path) {
        zalvek::SaveGame save = zalvek::readSave(path, scene.world);
        zalvek::SaveGame again = zalvek::readSaveText(zalvek::saveText(save), scene.world);
        if (again.army.units() != save.army.units() || !(again.battle.state() == save.battle.state()) ||
            !(again.view == save.view)) {
            std::abort();
        }
        save.battle.takeBackMove(save.army);
        save.battle.playAi(scene.map, save.army);
        save.battle.endTurn(save.army, save.battle.activeSide());
        save.battle.playAi(scene.map, save.army);
        save.battle.status();
        save.battle.reasonText();
    });
    return 0;
}
