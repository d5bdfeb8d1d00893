// Saves of a battle: written and read back equal in every field and continuing identically;
// broken saves refused with their message; whole-or-nothing writes.

#include "AtomicFile.hpp"
#include "CombatFixtures.hpp"
#include "SaveGame.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace zalvek {
namespace {

using namespace testing;

// save() and world() share this identity, so an unchanged save belongs to its world. Two of the
// broken saves alter one half each, the checksum or the map name, and either is enough for a
// refusal.
const WorldIdentity identity{"Gefechtsfeld", 0x12345678u};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so callers compare with text that is not empty.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream input(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
}

// A skirmish with a lake in its north-east corner, in the middle of Blue's second turn: shots
// fired, a bridge built, moves that can be taken back.
struct SavedSkirmish : Skirmish {
    // The row has 24 fields with water in columns 22 and 23, which the broken saves use as
    // impossible places. The order matters: both sides play a turn first, so that the moves of
    // units 2 and 4 belong to Blue's second turn and can still be taken back. The bridge is set on
    // the map and also recorded in the battle, under the index 0 of the river it crosses.
    SavedSkirmish() : Skirmish("......................ww") {
        battle.playAi(map, army);  // Blue's first turn played by the computer
        battle.playAi(map, army);  // Red's
        const RiverEdge river = map.rivers()[0];
        map.setBridge(river.a, river.b, true);
        battle.recordBridge(0, "Testfluss");
        for (const int id : {2, 4}) {
            // The farthest field in the range's order, so that each move leaves its old field.
            const MovementRange range = army.reachable(map, id);
            // GoogleTest's ASSERT macros contain a return and do not compile in a constructor, so
            // a failed move is only recorded here, with the unit's id.
            EXPECT_TRUE(battle.move(map, army, id, range.rbegin()->first).success) << id;
        }
    }
    SaveWorld world() const { return {identity, map, map, army.types(), {0}, 3}; }
    // The view's numbers all differ, so two swapped fields would break the comparison. 1.1 and 0.9
    // have no exact binary form and come back equal only if the text keeps enough digits.
    SaveGame save() const {
        return {"1.2.3", identity, army, battle, {10.5, -3.25, 18, 1.1, 0.9, 2, std::size_t{1}}};
    }
};

TEST(SaveGame, RoundTripIsEqualInEveryFieldAndBothBattlesContinueAlike) {
    SavedSkirmish s;
    // Without a move to take back and a bridge, those parts of the save would be empty and the
    // comparisons below would prove little about them.
    ASSERT_TRUE(s.battle.canTakeBack());
    ASSERT_FALSE(s.battle.bridges().empty());
    const SaveGame original = s.save();
    SaveGame loaded = readSaveText(saveText(original), s.world());
    EXPECT_EQ(loaded.programVersion, "1.2.3");
    EXPECT_EQ(loaded.world, identity);
    EXPECT_EQ(loaded.army.units(), original.army.units());
    EXPECT_EQ(loaded.battle.state(), original.battle.state());
    EXPECT_EQ(loaded.view, original.view);
    // Writing the loaded save again must give the same text, which also covers whatever the text
    // holds beyond the fields compared above.
    EXPECT_EQ(saveText(loaded), saveText(original));

    // The same take-back and the same Blue moves from here on, the computer playing both sides:
    // the logs, the dice and the units stay equal to the end.
    Army& army = s.army;
    Battle& battle = s.battle;
    ASSERT_TRUE(battle.takeBackMove(army).success);
    ASSERT_TRUE(loaded.battle.takeBackMove(loaded.army).success);
    // The limit of 200 ends the loop if the battle never finishes, and the check after it then
    // fails. Comparing after every turn stops the test at the first turn where the two battles
    // part, rather than at a final state far from the cause.
    for (int turn = 0; turn < 200 && !battle.finished(); ++turn) {
        battle.playAi(s.map, army);
        loaded.battle.playAi(s.map, loaded.army);
        ASSERT_EQ(loaded.battle.state(), battle.state()) << "turn " << turn;
        ASSERT_EQ(loaded.army.units(), army.units()) << "turn " << turn;
    }
    EXPECT_TRUE(battle.finished());
    EXPECT_TRUE(loaded.battle.finished());
}

// One broken save per row: the change to a valid document and the message it is refused with.
struct BrokenSave {
    const char* name;
    // Edits the parsed document in place.
    std::function<void(nlohmann::json&)> change;
    // The start of the expected message; the real one may go on with details.
    std::string message;
};

TEST(SaveGame, BrokenSavesAreRefusedWithTheirMessage) {
    const SavedSkirmish s;
    const std::string text = saveText(s.save());
    const nlohmann::json valid = nlohmann::json::parse(text);
    const std::string damaged = "Spielstand beschaedigt: ";
    // Braces build JSON arrays, so {23, 0} is a field and {9} a list with one river. Strength is
    // tried just outside both ends, with 0 and 11. The 257 units are plain zeros and not objects,
    // yet the expected message is about their number, so the count has to be checked before the
    // entries are read.
    const std::vector<BrokenSave> rows{
        {"wrong schema version", [](auto& d) { d["schema_version"] = 2; }, damaged + "unbekannte Spielstandversion"},
        {"schema version as text", [](auto& d) { d["schema_version"] = "1"; },
         damaged + "unbekannte Spielstandversion"},
        {"other map file", [](auto& d) { d["world"]["map_crc32"] = 1; }, "Spielstand gehoert zu einer anderen Karte"},
        {"other map name", [](auto& d) { d["world"]["map"] = "Welt"; }, "Spielstand gehoert zu einer anderen Karte"},
        {"unit on water", [](auto& d) { d["units"][0]["field"] = {23, 0}; },
         damaged + "Einheit auf unzugaenglichem Startfeld"},
        {"unit off the map", [](auto& d) { d["units"][0]["field"] = {-50, 3}; },
         damaged + "Einheit auf unzugaenglichem Startfeld"},
        {"two units on one field", [](auto& d) { d["units"][1]["field"] = d["units"][0]["field"]; },
         damaged + "Mehrere Einheiten auf einem Feld"},
        {"unknown unit type", [](auto& d) { d["units"][0]["type"] = "ufo"; },
         damaged + "unbekannter Einheitentyp: ufo"},
        {"strength 11", [](auto& d) { d["units"][0]["strength"] = 11; }, damaged + "ungueltiger Wert fuer strength"},
        {"strength 0", [](auto& d) { d["units"][0]["strength"] = 0; }, damaged + "ungueltiger Wert fuer strength"},
        {"more movement than the type", [](auto& d) { d["units"][0]["remaining"] = 7; },
         damaged + "Ungueltiger Einheiten-Zahlenwert"},
        {"fraction", [](auto& d) { d["units"][0]["ammo"] = 2.5; }, damaged + "ungueltiger Wert fuer ammo"},
        {"huge unit list", [](auto& d) { d["units"] = nlohmann::json(std::vector<int>(257, 0)); },
         damaged + "zu viele Eintraege in units"},
        {"huge log", [](auto& d) { d["battle"]["log"] = nlohmann::json(std::vector<std::string>(5001, "x")); },
         damaged + "zu viele Eintraege in log"},
        {"huge event path",
         [](auto& d) { d["battle"]["events"][0]["path"] = nlohmann::json(std::vector<std::vector<int>>(65, {0, 0})); },
         damaged + "zu viele Eintraege in path"},
        {"round beyond the limit", [](auto& d) { d["battle"]["round"] = 21; }, damaged + "Ungueltige Runde oder Seite"},
        {"dice stuck at zero", [](auto& d) { d["battle"]["random_state"] = 0; },
         damaged + "ungueltiger Wert fuer random_state"},
        {"objective on water", [](auto& d) { d["battle"]["objectives"][0]["field"] = {22, 0}; },
         damaged + "Ungueltiges Szenarioziel"},
        {"take-back of a lost unit", [](auto& d) { d["battle"]["take_backs"][0]["unit"] = 99; },
         damaged + "Zuruecknahme einer unbekannten Einheit"},
        {"take-back onto another unit",
         [](auto& d) { d["battle"]["take_backs"][1]["from"] = d["units"][0]["field"]; },
         damaged + "Ungueltige Zuruecknahme"},
        {"bridge over no river", [](auto& d) { d["battle"]["bridges"] = {9}; },
         damaged + "Bruecke ueber unbekanntem Fluss"},
        {"bridge where one stands", [](auto& d) { d["battle"]["bridges"] = {2}; },
         damaged + "Bruecke an unmoeglicher Stelle"},
        {"missing key", [](auto& d) { d.erase("battle"); }, damaged + "Aufbau stimmt nicht"},
        {"view without scale", [](auto& d) { d["view"]["scale"] = 0; }, damaged + "ungueltiger Massstab"},
        {"battle city beyond the list", [](auto& d) { d["view"]["battle_city"] = 3; },
         damaged + "ungueltiger Wert fuer battle_city"},
    };
    for (const BrokenSave& row : rows) {
        // Each row starts from a fresh copy, so that no change carries over into the next.
        nlohmann::json document = valid;
        row.change(document);
        const std::string& expected = row.message;
        // Only std::runtime_error is caught. The JSON library's exceptions do not derive from it,
        // so one that escaped readSaveText, say for the missing key, would fail the test.
        try {
            readSaveText(document.dump(), s.world());
            ADD_FAILURE() << row.name << " was accepted";
        } catch (const std::runtime_error& error) {
            // rfind with position 0 can match only at the very start, so a result of 0 means that
            // the message begins with the expected text.
            EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << row.name << ": " << error.what();
        }
    }
}

TEST(SaveGame, FilesAreReadAsDataFilesAndNameThemselvesInTheirErrors) {
    const SavedSkirmish s;
    const std::string text = saveText(s.save());
    // The process id keeps test processes that run at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("zalvek-save-" + std::to_string(getpid()) + ".json");
    const auto expectRefusal = [&](const std::string& content, const std::string& message) {
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // disk before readSave opens the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
        try {
            readSave(path, s.world());
            ADD_FAILURE() << message;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind(path.string() + ": " + message, 0), 0u) << error.what();
        }
    };
    expectRefusal(text.substr(0, text.size() / 2), "Spielstand beschaedigt: kein vollstaendiges JSON-Dokument");
    expectRefusal("", "Spielstand beschaedigt: kein vollstaendiges JSON-Dokument");
    // Forty balanced pairs of brackets are valid JSON, so nothing but the depth can be the reason
    // for this refusal.
    expectRefusal(std::string(40, '[') + std::string(40, ']'), "Spielstand beschaedigt: JSON-Daten zu tief");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    EXPECT_EQ(readSave(path, s.world()).battle.state(), s.battle.state());
    std::filesystem::resize_file(path, maxSaveFileBytes + 1);
    // One byte over the limit. Spaces alone are no JSON document either, so getting the size
    // message shows that the size is checked before parsing.
    expectRefusal(std::string(maxSaveFileBytes + 1, ' '), "Datei zu gross");
    std::filesystem::remove(path);
    // For a missing file the path stands at the end of the message and not in front, and the whole
    // text is compared.
    try {
        readSave(path, s.world());
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Spielstand fehlt: " + path.string());
    }
}

TEST(SaveGame, SummaryGivesRoundAndWhetherTheBattleIsDecided) {
    SavedSkirmish s;
    const auto path = std::filesystem::temp_directory_path() / ("zalvek-sum-" + std::to_string(getpid()) + ".json");
    std::ofstream(path) << saveText(s.save());
    const std::optional<SaveSummary> summary = summarizeSave(path);
    ASSERT_TRUE(summary);
    // Both sides have played one turn in the fixture, so the battle stands in round 2.
    EXPECT_EQ(summary->round, 2);
    EXPECT_FALSE(summary->finished);
    std::ofstream(path) << "{";
    // A broken file gives an empty result here, where readSave would throw.
    EXPECT_FALSE(summarizeSave(path));
    std::filesystem::remove(path);
}

TEST(SaveGame, IdentityIsTheMapNameAndTheFilesChecksum) {
    const auto path = std::filesystem::temp_directory_path() / ("zalvek-id-" + std::to_string(getpid()) + ".json");
    const Map map = operationMap({"...."});
    // The content is no map at all: the name comes from the map object and the checksum from the
    // bytes of the file.
    std::ofstream(path, std::ios::binary) << "123456789";
    // The CRC-32 check value of "123456789".
    EXPECT_EQ(identifyWorld(map, path), (WorldIdentity{"Gefechtsfeld", 0xCBF43926u}));
    std::filesystem::remove(path);
}

class AtomicFileTest : public ::testing::Test {
protected:
    // The tests of one process share the folder's name, so each creates it and removes it with its
    // contents, and the next starts with an empty one.
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            found.push_back(entry.path().filename().string());
        }
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared. Listing everything also reveals temporary files left behind.
        std::sort(found.begin(), found.end());
        return found;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zalvek-atomic-" + std::to_string(getpid()));
};

TEST_F(AtomicFileTest, ReplacesTheFileWholeAndKeepsTheOldOneAsBackup) {
    const auto path = folder / "autosave.json";
    const auto backup = folder / "autosave-vorher.json";
    writeFileAtomically(path, "eins", backup);
    EXPECT_EQ(readAll(path), "eins");
    // The first write has no old file to keep, so no backup appears.
    EXPECT_EQ(names(), (std::vector<std::string>{"autosave.json"}));
    writeFileAtomically(path, "zwei", backup);
    writeFileAtomically(path, "drei", backup);
    EXPECT_EQ(readAll(path), "drei");
    // The backup holds only the last version before the current one: writing "drei" moved "zwei"
    // there in place of "eins".
    EXPECT_EQ(readAll(backup), "zwei");
    EXPECT_EQ(names(), (std::vector<std::string>{"autosave-vorher.json", "autosave.json"}));
}

// Tests run as root, whom a folder without write permission does not stop; a folder that is a
// regular file stops everyone.
TEST_F(AtomicFileTest, AnUnwritablePlaceIsReportedAndLeavesNothingBehind) {
    const auto blocker = folder / "datei";
    std::ofstream(blocker) << "kein Ordner";
    try {
        // Target and backup both lie below a regular file, so the system refuses with "Not a
        // directory", whichever user runs the test.
        writeFileAtomically(blocker / "autosave.json", "eins", blocker / "autosave-vorher.json");
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "Datei nicht geschrieben: " + (blocker / "autosave.json").string() +
                                                 " (Not a directory)");
    }
    EXPECT_EQ(readAll(blocker), "kein Ordner");
    EXPECT_EQ(names(), (std::vector<std::string>{"datei"}));
}

}  // namespace
}  // namespace zalvek
