// Saving and loading the battle: F5 to a new numbered file, the autosave at the end of Blue's
// turn and at the window's close, and a save read whole before it replaces the running battle.

#include "AtomicFile.hpp"
#include "Client.hpp"
#include "SaveFolder.hpp"
#include "TurnReplay.hpp"

#include <SDL.h>

#include <stdexcept>

namespace zalvek {

namespace {

// The bridges of the loaded map's rivers, set or cleared, and the game grid's crossings with them.
void setBridges(World& world, const std::vector<std::size_t>& rivers, bool built) {
    for (std::size_t river : rivers) {
        const RiverEdge edge = world.map.rivers().at(river);
        world.map.setBridge(edge.a, edge.b, built);
        if (world.regularMap) {
            world.regularMap->syncSourceBridge(world.map, river);
        }
    }
}

}  // namespace

SaveWorld Client::saveWorld() const {
    return {identifyWorld(world.map, world.mapFile),
            gameMap(),
            world.map,
            world.army.types(),
            world.battle ? world.battle->bridges() : std::vector<std::size_t>{},
            world.cities.size()};
}

bool Client::saveTo(const std::filesystem::path& path, bool keepBackup) {
    try {
        if (!world.battle) {
            throw std::runtime_error("keine Partie");
        }
        const SavedView view{camera.x,
                             camera.y,
                             camera.scale,
                             camera.horizontalScale,
                             camera.verticalScale,
                             selectedUnit.value_or(0),
                             battleCity};
        const SaveGame save{programVersion, identifyWorld(world.map, world.mapFile), world.army, *world.battle, view};
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        const std::filesystem::path backup = path.parent_path() / autosaveBackupName;
        writeFileAtomically(path, saveText(save), keepBackup ? std::optional(backup) : std::nullopt);
    } catch (const std::exception& error) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Spielstand nicht gespeichert: %s", error.what());
        movementMessage = std::string("SPIELSTAND NICHT GESPEICHERT: ") + error.what();
        return false;
    }
    savedEvents = world.battle->eventCount();
    return true;
}

void Client::quickSave() {
    if (!saveFolder) {
        movementMessage = "IN DIESEM MODUS WIRD NICHTS GESPEICHERT";
        return;
    }
    const std::filesystem::path path = nextNumberedSave(*saveFolder);
    if (saveTo(path, false)) {
        SDL_Log("Spielstand gespeichert: %s", path.string().c_str());
        movementMessage = "GESPEICHERT: " + path.filename().string() + " - F9: SPIELSTAENDE";
    }
}

void Client::autosave() {
    if (saveFolder && world.battle) {
        saveTo(*saveFolder / autosaveName, true);
    }
}

void Client::autosaveOnClose() {
    if (world.battle && world.battle->eventCount() > 1 && savedEvents != world.battle->eventCount()) {
        autosave();
    }
}

void Client::loadSave(const std::filesystem::path& path) {
    SaveGame save = readSave(path, saveWorld());
    // Nothing below throws for a checked save: the running battle's bridges give way to the saved
    // ones, then battle, army and view are replaced.
    if (world.battle) {
        setBridges(world, world.battle->bridges(), false);
    }
    setBridges(world, save.battle.bridges(), true);
    world.army = std::move(save.army);
    world.battle = std::move(save.battle);
    battleCity = save.view.battleCity;
    replay.reset();
    ++mapGeneration;
    miniTexture.reset();
    bridgeMode = false;
    showLog = false;
    logTop.reset();
    dragging = false;
    battleHereAsked.reset();
    selectedUnit.reset();
    selected.reset();
    range.clear();
    camera.x = save.view.x;
    camera.y = save.view.y;
    camera.scale = std::clamp(save.view.scale, Camera::minScale, Camera::maxScale);
    camera.horizontalScale = save.view.horizontalScale;
    camera.verticalScale = save.view.verticalScale;
    normalizeCamera();
    if (save.view.selectedUnit != 0 && world.army.find(save.view.selectedUnit) != nullptr) {
        selectUnit(save.view.selectedUnit, false);
    }
    savedEvents = world.battle->eventCount();
    const int round = world.battle->round();
    SDL_Log("Spielstand geladen: %s, Runde %d", path.string().c_str(), round);
    movementMessage = "SPIELSTAND GELADEN: " + path.filename().string() + " - RUNDE " + std::to_string(round);
    updateHover();
}

void Client::offerResume() {
    if (!saveFolder) {
        return;
    }
    const std::filesystem::path path = *saveFolder / autosaveName;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return;
    }
    try {
        if (!readSave(path, saveWorld()).battle.finished()) {
            movementMessage = "F9: LETZTE PARTIE FORTSETZEN";
        }
    } catch (const std::exception& failure) {
        // A broken or foreign autosave is offered nothing for; the log says why.
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", failure.what());
    }
}

}  // namespace zalvek
