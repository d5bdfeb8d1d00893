// Saving and loading the battle: F5 to a new numbered file, the autosave at the end of Blue's
// turn and at the window's close, and a save read whole before it replaces the running battle.

#include "ClientSaves.hpp"
#include "AtomicFile.hpp"
#include "Client.hpp"
#include "SaveFolder.hpp"
#include "TurnReplay.hpp"

#include <SDL.h>

#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace zalvek {

namespace {

// The bridges of the loaded map's rivers, set or cleared, and the game grid's crossings with them.
void setBridges(World& world, const std::vector<std::size_t>& rivers, bool built) {
    for (std::size_t river : rivers) {
        const RiverEdge edge = world.map.rivers().at(river);
        world.map.setBridge(edge.a, edge.b, built);
        // The game grid follows after the map, since it is handed the map with the bridge already
        // changed.
        if (world.regularMap) {
            world.regularMap->syncSourceBridge(world.map, river);
        }
    }
}

// The battle, army and view of the save in place of the running ones; nothing here throws for
// a checked save. The running battle's bridges give way to the saved ones.
void useSave(Client& client, SaveGame save) {
    World& world = client.world;
    if (world.battle) {
        // Clearing comes before setting, because a bridge may be in both battles: with 3 and 7
        // running and 7 and 9 saved, the reverse order would remove 7 again. Both lists must also
        // be read before the battle is replaced below.
        setBridges(world, world.battle->bridges(), false);
    }
    setBridges(world, save.battle.bridges(), true);
    world.army = std::move(save.army);
    world.battle = std::move(save.battle);
    client.battleCity = save.view.battleCity;
    // Dropped directly, since skipReplay would also move the camera and update the hover while the
    // state is half exchanged.
    client.replay.reset();
    ++client.mapGeneration;
    client.miniTexture.reset();
    client.bridgeMode = false;
    client.showLog = false;
    client.logTop.reset();
    client.dragging = false;
    client.battleHereAsked.reset();
    // The selection and range belong to the old army, so they go before the saved unit is selected
    // further down.
    client.selectedUnit.reset();
    client.selected.reset();
    client.range.clear();
    Camera& camera = client.camera;
    camera.x = save.view.x;
    camera.y = save.view.y;
    // The scale comes from a file and is brought into the camera's limits; normalizeCamera follows
    // once the whole view is set.
    camera.scale = std::clamp(save.view.scale, Camera::minScale, Camera::maxScale);
    camera.horizontalScale = save.view.horizontalScale;
    camera.verticalScale = save.view.verticalScale;
    client.normalizeCamera();
    // Zero stands for no selection, as saveTo writes it, and a number the loaded army does not
    // know is passed over.
    if (save.view.selectedUnit != 0 && world.army.find(save.view.selectedUnit) != nullptr) {
        client.selectUnit(save.view.selectedUnit, false);
    }
    // The loaded state counts as saved, so closing right after a load writes no autosave.
    client.saves.savedEvents = world.battle->eventCount();
}

}  // namespace

void startSaves(Client& client, const std::string& programVersion, bool writes, bool resume,
                const std::filesystem::path& load) {
    const std::filesystem::path folder = saveFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    client.saves.programVersion = programVersion;
    // Without writing, the client's folder stays empty, which turns off quickSave, autosave and
    // offerResume. Resuming uses the local folder instead and so works in such a run as well.
    if (writes && !folder.empty()) {
        client.saves.folder = folder;
        removeStaleTemporaries(folder);
    }
    if (resume && folder.empty()) {
        throw std::runtime_error("Kein Ordner fuer Spielstaende (XDG_DATA_HOME oder HOME setzen)");
    }
    // Resuming takes precedence over a given file. Exceptions from either pass on to the caller,
    // while offerResume logs a save it cannot read.
    if (resume) {
        resumeAutosave(client, folder);
    } else if (!load.empty()) {
        loadSave(client, load);
    } else {
        offerResume(client);
    }
}

SaveWorld saveWorld(const Client& client) {
    const World& world = client.world;
    // useSave builds a battle's bridges into world.map, so the running battle's list goes along
    // with that map; without a battle it is empty.
    return {identifyWorld(world.map, world.mapFile),
            client.gameMap(),
            world.map,
            world.army.types(),
            world.battle ? world.battle->bridges() : std::vector<std::size_t>{},
            world.cities.size()};
}

bool saveTo(Client& client, const std::filesystem::path& path, bool keepBackup) {
    const World& world = client.world;
    try {
        if (!world.battle) {
            // Thrown inside the try so that a missing battle ends in the same log line, footer
            // message and false as a failed write.
            throw std::runtime_error("keine Partie");
        }
        const Camera& camera = client.camera;
        const SavedView view{camera.x,
                             camera.y,
                             camera.scale,
                             camera.horizontalScale,
                             camera.verticalScale,
                             client.selectedUnit.value_or(0),
                             client.battleCity};
        const SaveGame save{client.saves.programVersion, identifyWorld(world.map, world.mapFile), world.army,
                            *world.battle, view};
        std::error_code error;
        // The error code keeps a failure here from throwing; the write that follows has to cope
        // with the folder as it is.
        std::filesystem::create_directories(path.parent_path(), error);
        // The backup has one fixed name beside the file, so it suits the autosave; quickSave
        // passes false and leaves the autosave's backup alone.
        const std::filesystem::path backup = path.parent_path() / autosaveBackupName;
        writeFileAtomically(path, saveText(save), keepBackup ? std::optional(backup) : std::nullopt);
    } catch (const std::exception& error) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Spielstand nicht gespeichert: %s", error.what());
        client.movementMessage = std::string("SPIELSTAND NICHT GESPEICHERT: ") + error.what();
        return false;
    }
    // Reached only after a successful write, so a failed save still counts as unsaved when the
    // window closes.
    client.saves.savedEvents = world.battle->eventCount();
    return true;
}

void quickSave(Client& client) {
    if (!client.saves.folder) {
        client.movementMessage = "IN DIESEM MODUS WIRD NICHTS GESPEICHERT";
        return;
    }
    const std::filesystem::path path = nextNumberedSave(*client.saves.folder);
    // On failure saveTo has already put its reason in the footer, so nothing is added here.
    if (saveTo(client, path, false)) {
        SDL_Log("Spielstand gespeichert: %s", path.string().c_str());
        client.movementMessage = "GESPEICHERT: " + path.filename().string() + " - F9: SPIELSTAENDE";
    }
}

void autosave(Client& client) {
    if (client.saves.folder && client.world.battle) {
        saveTo(client, *client.saves.folder / autosaveName, true);
    }
}

void autosaveOnClose(Client& client) {
    const std::optional<Battle>& battle = client.world.battle;
    // A battle with at most one event counts as untouched. An empty savedEvents differs from any
    // count, so a battle not yet saved is written; one loaded at 12 events is written at 13 but
    // not at 12.
    if (battle && battle->eventCount() > 1 && client.saves.savedEvents != battle->eventCount()) {
        autosave(client);
    }
}

void loadSave(Client& client, const std::filesystem::path& path) {
    // readSave finishes before useSave changes anything, so its exception leaves the running
    // battle in place.
    useSave(client, readSave(path, saveWorld(client)));
    const int round = client.world.battle->round();
    SDL_Log("Spielstand geladen: %s, Runde %d", path.string().c_str(), round);
    client.movementMessage = "SPIELSTAND GELADEN: " + path.filename().string() + " - RUNDE " + std::to_string(round);
    client.updateHover();
}

void resumeAutosave(Client& client, const std::filesystem::path& folder) {
    try {
        loadSave(client, folder / autosaveName);
    } catch (const std::exception& failure) {
        const std::filesystem::path backup = folder / autosaveBackupName;
        std::error_code error;
        // An error while looking counts as no backup, and the autosave's own exception goes on to
        // the caller.
        if (!std::filesystem::exists(backup, error)) {
            throw;
        }
        // Kept because a plain throw in the inner handler would pass on the backup's failure
        // instead of the autosave's.
        const std::exception_ptr autosaveFailure = std::current_exception();
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s; es folgt der vorige Spielstand", failure.what());
        try {
            loadSave(client, backup);
        } catch (const std::exception&) {
            std::rethrow_exception(autosaveFailure);
        }
    }
}

void offerResume(Client& client) {
    if (!client.saves.folder) {
        return;
    }
    const std::filesystem::path path = *client.saves.folder / autosaveName;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return;
    }
    try {
        // The save is read whole just to learn whether its battle is decided, then discarded; the
        // running battle does not change.
        if (!readSave(path, saveWorld(client)).battle.finished()) {
            client.movementMessage = "F9: LETZTE PARTIE FORTSETZEN";
        }
    } catch (const std::exception& failure) {
        // A broken or foreign autosave is offered nothing for; the log says why.
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", failure.what());
    }
}

}  // namespace zalvek
