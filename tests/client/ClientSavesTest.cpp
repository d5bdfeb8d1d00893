// Saves through the keys a player presses: the autosave at the end of Blue's turn with its
// backup, F5 and the list of F9, the window's close; saves that do not load and places that
// cannot be written leave the battle going on as it was.

#include "../engine/CombatFixtures.hpp"
#include "ClientFixtures.hpp"
#include "SaveFolder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace zalvek {
namespace {

using namespace testing;

std::string readAll(const std::filesystem::path& path) {
    std::ifstream input(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

class ClientSaves : public ::testing::Test {
protected:
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zalvek-client-saves-" + std::to_string(getpid()));
    const std::filesystem::path folder = root / "zalvek";
    Client client{plainField(16, 12, false), {}};

    void SetUp() override {
        std::filesystem::create_directories(root);
        client.world.mapFile = root / "feld.json";
        std::ofstream(client.world.mapFile) << "Feld";
        client.saves.folder = folder;
        client.saves.programVersion = "9.9.9";
        client.world.army =
            tanks(client.world.map, {{1, 0, "Blau Eins", {2, 2}}, {2, 0, "Blau Zwei", {6, 6}}, {3, 1, "Rot", {9, 6}}});
        client.world.battle.emplace(client.world.map, client.world.army,
                                    std::vector<Objective>{{"Nordhof", {4, 2}, 1}, {"Suedhof", {12, 9}, 1}}, 12, 7);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event event = keyEvent(key);
        event.key.keysym.mod = mod;
        client.event(event);
    }
    void orderMove(int unit, Hex target) {
        client.selectUnit(unit, false);
        client.moveTo(target);
        ASSERT_EQ(client.world.army.find(unit)->position, target) << client.movementMessage;
    }
    // What a save must give back: the units and the whole battle.
    struct Snapshot {
        std::vector<Unit> units;
        Battle::State battle;
        Camera camera;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const { return {client.world.army.units(), client.world.battle->state(), client.camera}; }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const SaveFile& file : listSaves(folder)) {
            found.push_back(file.path.filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(ClientSaves, EveryEndOfBlueTurnAutosavesAndKeepsTheAutosaveBeforeIt) {
    press(SDLK_RETURN);
    const std::string first = readAll(folder / autosaveName);
    EXPECT_EQ(summarizeSave(folder / autosaveName)->round, 2);
    EXPECT_EQ(client.movementMessage, "KI-Zug beendet. Blau am Zug.");
    press(SDLK_RETURN);
    EXPECT_EQ(summarizeSave(folder / autosaveName)->round, 3);
    EXPECT_EQ(readAll(folder / autosaveBackupName), first);
    EXPECT_EQ(names(), (std::vector<std::string>{autosaveBackupName, autosaveName}));
}

TEST_F(ClientSaves, F5SavesNumberedFilesAndF9LoadsTheChosenOneWithViewAndSelection) {
    orderMove(1, {4, 2});  // takes Nordhof; a move that can still be taken back
    client.camera.x = 123.5;
    press(SDLK_F5);
    EXPECT_EQ(client.movementMessage, "GESPEICHERT: spielstand-001.json - F9: SPIELSTAENDE");
    const Snapshot saved = snapshot();
    orderMove(2, {7, 7});
    press(SDLK_s, KMOD_LCTRL);
    EXPECT_EQ(names(), (std::vector<std::string>{"spielstand-001.json", "spielstand-002.json"}));
    press(SDLK_RETURN);
    client.camera.x = -40;
    client.selectUnit(2, false);
    // Where the desktop keeps data and settings in one folder, the settings are no save.
    std::ofstream(folder / "settings.json") << R"({"window": {"width": 1280}})";

    press(SDLK_F9);
    ASSERT_TRUE(client.saves.list.open);
    ASSERT_EQ(client.saves.list.entries.size(), 3u);
    std::size_t index = 0;
    while (client.saves.list.entries[index].path.filename() != "spielstand-001.json") {
        ++index;
    }
    EXPECT_EQ(client.saves.list.entries[index].text.rfind("SPIELSTAND-001.JSON   RUNDE 1               20", 0), 0u)
        << client.saves.list.entries[index].text;
    for (std::size_t i = 0; i < index; ++i) {
        press(SDLK_DOWN);
    }
    press(SDLK_RETURN);
    EXPECT_FALSE(client.saves.list.open);
    EXPECT_EQ(client.movementMessage, "SPIELSTAND GELADEN: spielstand-001.json - RUNDE 1");
    EXPECT_EQ(snapshot(), saved);
    EXPECT_EQ(client.selectedUnit, 1);
    EXPECT_FALSE(client.range.empty()) << "the loaded selection can move on";
    // The loaded turn goes on where it stood: its move can still be taken back.
    press(SDLK_BACKSPACE);
    EXPECT_EQ(client.world.army.find(1)->position, (Hex{2, 2}));
    EXPECT_EQ(client.world.battle->objectives()[0].owner, 1);
}

TEST_F(ClientSaves, ASaveThatDoesNotLoadLeavesTheRunningBattleAsItWas) {
    press(SDLK_F5);
    const std::filesystem::path good = folder / "spielstand-001.json";
    const std::string text = readAll(good);
    orderMove(2, {7, 7});
    const Snapshot running = snapshot();
    struct Broken {
        const char* name;
        std::string content;
        std::string message;
    };
    std::string unknownType = text;
    unknownType.replace(unknownType.find("\"pz\""), 4, "\"ufo\"");
    const std::vector<Broken> rows{
        {"truncated", text.substr(0, text.size() / 3), "Spielstand beschaedigt: kein vollstaendiges JSON-Dokument"},
        {"unknown unit type", unknownType, "Spielstand beschaedigt: unbekannter Einheitentyp: ufo"},
    };
    const auto refusal = [&] {
        try {
            loadSave(client, good);
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("geladen");
    };
    for (const Broken& row : rows) {
        std::ofstream(good, std::ios::trunc) << row.content;
        EXPECT_EQ(refusal().rfind(good.string() + ": " + row.message, 0), 0u) << row.name << ": " << refusal();
        EXPECT_EQ(snapshot(), running) << row.name;
    }
    // Chosen in the list, a save that does not load says so in the footer.
    press(SDLK_F9);
    ASSERT_EQ(client.saves.list.entries.size(), 1u);
    press(SDLK_RETURN);
    EXPECT_EQ(client.movementMessage.rfind(good.string() + ": " + rows.back().message, 0), 0u)
        << client.movementMessage;
    EXPECT_EQ(snapshot(), running);
    // The same save once the map file changed belongs to another world.
    std::ofstream(good, std::ios::trunc) << text;
    std::ofstream(client.world.mapFile, std::ios::trunc) << "Feld, geaendert";
    EXPECT_EQ(refusal(), good.string() + ": Spielstand gehoert zu einer anderen Karte");
    EXPECT_EQ(snapshot(), running);
}

// Tests run as root, whom missing write permission does not stop: the folder's place is taken
// by a regular file, which stops everyone.
TEST_F(ClientSaves, APlaceThatCannotBeWrittenIsReportedAndTheBattleGoesOn) {
    std::ofstream(root / "datei") << "kein Ordner";
    client.saves.folder = root / "datei" / "zalvek";
    press(SDLK_RETURN);
    EXPECT_EQ(client.movementMessage.rfind("SPIELSTAND NICHT GESPEICHERT: Datei nicht geschrieben: ", 0), 0u)
        << client.movementMessage;
    EXPECT_EQ(client.world.battle->round(), 2);
    EXPECT_EQ(client.world.battle->activeSide(), 0);
    press(SDLK_F5);
    EXPECT_EQ(client.movementMessage.rfind("SPIELSTAND NICHT GESPEICHERT: ", 0), 0u) << client.movementMessage;
    orderMove(1, {3, 2});
}

TEST_F(ClientSaves, ClosingTheWindowSavesOnlyABattleThatChanged) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    client.event(quit);
    EXPECT_FALSE(std::filesystem::exists(folder / autosaveName)) << "an untouched start keeps the old autosave";
    client.running = true;
    orderMove(1, {3, 2});
    client.event(quit);
    EXPECT_FALSE(client.running);
    const SaveGame save = readSave(folder / autosaveName, saveWorld(client));
    EXPECT_EQ(save.army.units(), client.world.army.units());
    EXPECT_TRUE(save.battle.canTakeBack());
}

TEST_F(ClientSaves, WithoutASaveFolderNothingIsWrittenOrListed) {
    client.saves.folder.reset();
    press(SDLK_RETURN);
    press(SDLK_F5);
    EXPECT_EQ(client.movementMessage, "IN DIESEM MODUS WIRD NICHTS GESPEICHERT");
    press(SDLK_F9);
    EXPECT_FALSE(client.saves.list.open);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(ClientSaves, TheStartOffersOnlyAnUndecidedAutosave) {
    press(SDLK_RETURN);
    client.movementMessage.clear();
    offerResume(client);
    EXPECT_EQ(client.movementMessage, "F9: LETZTE PARTIE FORTSETZEN");
    // Red's last unit is gone: a decided battle is offered no more.
    client.world.army = tanks(client.world.map, {{1, 0, "Blau Eins", {2, 2}}});
    client.world.battle.emplace(client.world.map, client.world.army,
                                std::vector<Objective>{{"Nordhof", {4, 2}, 1}}, 12, 7);
    ASSERT_TRUE(client.world.battle->finished());
    autosave(client);
    client.movementMessage.clear();
    offerResume(client);
    EXPECT_EQ(client.movementMessage, "");
}

// --resume takes the autosave, or the one before it when the autosave is broken; with both
// broken the autosave's own message ends the start.
TEST_F(ClientSaves, ResumeFallsBackToTheAutosaveBeforeABrokenOne) {
    press(SDLK_RETURN);
    press(SDLK_RETURN);
    ASSERT_EQ(summarizeSave(folder / autosaveBackupName)->round, 2);
    std::ofstream(folder / autosaveName, std::ios::trunc) << "{\"schema_version\": 1";
    resumeAutosave(client, folder);
    EXPECT_EQ(client.world.battle->round(), 2);
    std::ofstream(folder / autosaveBackupName, std::ios::trunc) << "kaputt";
    try {
        resumeAutosave(client, folder);
        ADD_FAILURE() << "two broken saves loaded";
    } catch (const std::exception& failure) {
        EXPECT_NE(std::string(failure.what()).find(autosaveName), std::string::npos) << failure.what();
    }
    EXPECT_EQ(client.world.battle->round(), 2);
}

// A loaded save brings its battle's bridges and takes away those the running battle built.
TEST(ClientSaveBridges, TheSavedBattlesBridgesReplaceTheRunningOnes) {
    const auto root = std::filesystem::temp_directory_path() / ("zalvek-save-bridges-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    Client client{operationMap({"........", "........", "........"}, {{{3, 0}, {4, 0}}, {{3, 1}, {4, 1}}}), {}};
    client.world.mapFile = root / "feld.json";
    std::ofstream(client.world.mapFile) << "Feld";
    client.saves.folder = root;
    const auto battleWithBridge = [&](std::size_t river) {
        client.world.army = armyOn(client.world.map, {unitAt(1, 0, "pz", {0, 0}), unitAt(2, 1, "pz", {7, 2})});
        client.world.battle.emplace(client.world.map, client.world.army,
                                    std::vector<Objective>{objective("Hof", {6, 1})}, 10, 3);
        const RiverEdge edge = client.world.map.rivers()[river];
        ASSERT_TRUE(client.world.map.setBridge(edge.a, edge.b, true));
        client.world.battle->recordBridge(river, "Bach");
    };
    battleWithBridge(0);
    ASSERT_TRUE(saveTo(client, root / "mit-bruecke.json", false));
    // A new battle on the map as loaded, which builds the other bridge.
    const RiverEdge first = client.world.map.rivers()[0];
    client.world.map.setBridge(first.a, first.b, false);
    battleWithBridge(1);
    loadSave(client, root / "mit-bruecke.json");
    EXPECT_TRUE(client.world.map.rivers()[0].bridge);
    EXPECT_FALSE(client.world.map.rivers()[1].bridge);
    EXPECT_EQ(client.world.battle->bridges(), std::vector<std::size_t>{0});
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace zalvek
