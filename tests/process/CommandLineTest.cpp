/*
 * Runs the program as a child process with one command line after another and compares its exit
 * code, standard output and standard error with fixed expectations. The exit codes split the
 * failures: 2 for a command line or log path that is refused, 1 for a value that names nothing
 * usable, such as a unit, country, place or map. Messages are matched as text, so a changed
 * wording in the program has to be changed here too. Tests that need files build their paths with
 * one shared helper and delete them at the end, while screenshots are judged by reading pixels
 * back from the saved picture.
 */
#include "Process.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>
#include <sstream>
#include <utility>
#include <vector>

namespace zalvek {
namespace {

using testing::readAll;
using testing::runProgram;

// Compared byte for byte with the output of --help, so line breaks and the indentation of
// continued lines count as much as the words.
const std::string usage =
    "Quessel: Kardenfall - Basiskampf\n"
    "zalvek.bin [--map DATEI.json] [--city NAME] [--country CODE] [--unit ID] [--smoke-test] "
    "[--screenshot DATEI.bmp]\n"
    "           [--log DATEI] [--testmode [--demo-speed F]]\n"
    "--log DATEI: Meldungen mit Zeitstempel zusaetzlich in DATEI schreiben.\n"
    "--testmode: Pruefungen des Smoke-Tests, dann eine feste Tour ueber die Karte\n"
    "            (Welt, Europa, Oesterreich, Wien, Detailzoom, Einheit) und Ende;\n"
    "            speichert nichts. --demo-speed F verkuerzt die Tour um den Faktor F.\n"
    "            Exit-Code 0 = bestanden (\"Test mode: passed\" im Log),\n"
    "            1 = nicht bestanden, 2 = ungueltiger Aufruf.\n"
    "--country CODE: Land waehlen und einpassen (z. B. AUT).\n"
    "--screenshot DATEI.bmp ohne --smoke-test: Startansicht speichern und beenden.\n"
    "--benchmark-pan / --benchmark-zoom: Verschieben oder Zoom messen.\n"
    "--no-replay: Roten Zug nicht Schritt fuer Schritt zeigen (Taste V schaltet um).\n"
    "--battle-at STADT: Schlacht um die Stadt erzeugen (wie --city gefunden).\n"
    "--simulate [--seed N]: der Computer spielt beide Seiten ohne Fenster bis zum Ende;\n"
    "            --seed N aendert die Wuerfel.\n"
    "--renderer auto|software|opengl: Renderer waehlen (auto: OpenGL nur mit Grafikkarte).\n"
    "--load DATEI: mit dem Spielstand DATEI beginnen. --resume: mit dem automatischen Spielstand.\n"
    "            Spielstaende liegen in $XDG_DATA_HOME/zalvek (sonst ~/.local/share/zalvek).\n"
    "--version: Version ausgeben.\n"
    "--window BREITExHOEHE: Fenstergroesse (mindestens 1000x800). --fullscreen, F11: Vollbild.\n"
    "            Groesse, Lage und Vollbild merkt ~/.config/zalvek/settings.json.\n"
    "--ui-scale N: Oberflaeche N-fach vergroessern (1 bis 4; sonst nach Bildschirm und Fenster).\n"
    "Enter: Zug beenden. N: neue Partie. H: Kampfprotokoll. F5: speichern. F9: Spielstand laden.\n"
    "Tab oder Schaltflaeche: Wien / Oesterreich fokussieren. Home: ganze Karte.\n";

// One log line: date, time with three millisecond digits, priority name, message.
const std::regex logLine(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} (VERBOSE|DEBUG|INFO|WARN|ERROR|CRITICAL): .*)");

// The process ID in front keeps test processes that run at the same time apart: process 4711 gets
// "4711-zalvek.log". Within one process the same name gives the same path again, so a file left
// behind by one test is seen by the next that uses its name.
std::filesystem::path temporary(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
}

// The unknown option after --help must go unnoticed, which shows that the arguments are taken in
// order and --help ends the run at once. The reverse order is the first case of
// UsageErrorsExitWithTwo and is refused.
TEST(CommandLine, HelpPrintsTheUsageAndStops) {
    const auto result = runProgram({"--help", "--unbekannt"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, usage);
}

TEST(CommandLine, VersionIsTheProjectVersionWithTheCommitAndTheLogsToo) {
    const auto result = runProgram({"--version", "--unbekannt"});
    EXPECT_EQ(result.exitCode, 0);
    const std::string prefix = std::string("zalvek ") + ZALVEK_PROJECT_VERSION;
    ASSERT_EQ(result.out.compare(0, prefix.size(), prefix), 0) << result.out;
    // After the version only an optional "+" with a hexadecimal commit may follow, then the line
    // end: "+1a2b3c\n" and a bare "\n" both pass.
    EXPECT_TRUE(std::regex_match(result.out.substr(prefix.size()), std::regex(R"((\+[0-9a-f]+)?\n)"))) << result.out;
    // The text keeps its line end, so the search below also demands that the log line stops right
    // after the version.
    const std::string version = result.out.substr(std::string("zalvek ").size());
    // A screenshot run gets as far as the start's log lines and then ends by itself, without
    // anyone closing a window.
    const auto started = runProgram({"--screenshot", temporary("zalvek-version.bmp").string()});
    EXPECT_NE(started.err.find("INFO: Zalvek " + version), std::string::npos) << started.err;
    std::filesystem::remove(temporary("zalvek-version.bmp"));
}

TEST(CommandLine, UsageErrorsExitWithTwo) {
    // The message is what follows "ERROR: zalvek: " up to the line end. An offending value is
    // repeated in it unchanged, blanks included, which is why " 5" shows up with two spaces after
    // the colon.
    struct Case { std::vector<std::string> arguments; std::string message; };
    // Several cases sit just past a limit: 4294967296 is 2 to the power of 32, one more than 32
    // bits hold, and a width of 1999 is one short of the 2000 that scale 2 needs. The two window
    // cases give their options in opposite order, so size and scale can only be compared once both
    // have been read.
    const Case cases[] = {
        {{"--unbekannt", "--help"}, "Unbekannte oder unvollstaendige Option: --unbekannt"},
        {{"--map"}, "Unbekannte oder unvollstaendige Option: --map"},
        {{"--demo-speed"}, "Unbekannte oder unvollstaendige Option: --demo-speed"},
        {{"--demo-speed", "0"}, "Ungueltiger Wert fuer --demo-speed: 0"},
        {{"--demo-speed", "-1"}, "Ungueltiger Wert fuer --demo-speed: -1"},
        {{"--demo-speed", "2x"}, "Ungueltiger Wert fuer --demo-speed: 2x"},
        {{"--simulate", "--seed", "-1"}, "Ungueltiger Wert fuer --seed: -1"},
        {{"--simulate", "--seed", "4294967296"}, "Ungueltiger Wert fuer --seed: 4294967296"},
        {{"--renderer", "foo"}, "Ungueltiger Wert fuer --renderer: foo"},
        {{"--renderer"}, "Unbekannte oder unvollstaendige Option: --renderer"},
        {{"--log", "/nicht/vorhanden/zalvek.log"},
         "Log-Datei kann nicht angelegt werden: /nicht/vorhanden/zalvek.log"},
        // Numbers are whole tokens within the tour's sensible range.
        {{"--demo-speed", "1e-300"}, "Ungueltiger Wert fuer --demo-speed: 1e-300"},
        {{"--demo-speed", "0.09"}, "Ungueltiger Wert fuer --demo-speed: 0.09"},
        {{"--demo-speed", "1001"}, "Ungueltiger Wert fuer --demo-speed: 1001"},
        {{"--demo-speed", " 5"}, "Ungueltiger Wert fuer --demo-speed:  5"},
        {{"--demo-speed", "5 "}, "Ungueltiger Wert fuer --demo-speed: 5 "},
        // Paths must name something; a screenshot only ever a BMP file.
        {{"--map", ""}, "Leerer Pfad fuer --map"},
        {{"--log", ""}, "Leerer Pfad fuer --log"},
        {{"--screenshot", ""}, "Leerer Pfad fuer --screenshot"},
        {{"--screenshot", "data/world.json"},
         "Bildschirmfoto muss eine Datei mit der Endung .bmp sein: data/world.json"},
        {{"--screenshot", ".bmp"}, "Bildschirmfoto muss eine Datei mit der Endung .bmp sein: .bmp"},
        // The interface scale is a whole number from 1 to 4, and a window asked for with it holds
        // the layout at that scale.
        {{"--ui-scale"}, "Unbekannte oder unvollstaendige Option: --ui-scale"},
        {{"--ui-scale", "0"}, "Ungueltiger Wert fuer --ui-scale (1 bis 4): 0"},
        {{"--ui-scale", "5"}, "Ungueltiger Wert fuer --ui-scale (1 bis 4): 5"},
        {{"--ui-scale", "-2"}, "Ungueltiger Wert fuer --ui-scale (1 bis 4): -2"},
        {{"--ui-scale", "2x"}, "Ungueltiger Wert fuer --ui-scale (1 bis 4): 2x"},
        {{"--ui-scale", "1.5"}, "Ungueltiger Wert fuer --ui-scale (1 bis 4): 1.5"},
        {{"--ui-scale", " 2"}, "Ungueltiger Wert fuer --ui-scale (1 bis 4):  2"},
        {{"--ui-scale", ""}, "Ungueltiger Wert fuer --ui-scale (1 bis 4): "},
        {{"--ui-scale", "2", "--window", "1999x1440"}, "Fenster zu klein fuer --ui-scale 2 (mindestens 2000x1440)"},
        {{"--window", "2999x2160", "--ui-scale", "3"}, "Fenster zu klein fuer --ui-scale 3 (mindestens 3000x2160)"},
        {{"--load"}, "Unbekannte oder unvollstaendige Option: --load"},
        {{"--load", ""}, "Leerer Pfad fuer --load"},
        // The checks start from the battle of the data files.
        {{"--resume", "--smoke-test"}, "--load und --resume gehen nicht mit --smoke-test oder --testmode"},
    };
    for (const Case& c : cases) {
        const auto result = runProgram(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        // The line end belongs to the searched text. Without it a message with something extra
        // behind the value would still pass.
        EXPECT_NE(result.err.find("ERROR: zalvek: " + c.message + "\n"), std::string::npos) << result.err;
        // Standard output stays empty on a refusal, so whatever reads it never takes an error for
        // a result.
        EXPECT_TRUE(result.out.empty());
    }
}

// The list holds texts that a lenient conversion such as std::stoi would accept in part or in
// full: "12a" as 12, " 5" and "+5" as 5. The option takes none of them, and neither zero, a
// negative number nor one beyond 32 bits.
TEST(CommandLine, InvalidUnitIdsExitWithOneAndNameTheText) {
    for (const std::string text : {"0", "12a", "-3", "abc", "99999999999", " 5", "+5"}) {
        const auto result = runProgram({"--unit", text});
        EXPECT_EQ(result.exitCode, 1) << text;
        EXPECT_NE(result.err.find("zalvek: Ungueltige Einheiten-ID: " + text + "\n"), std::string::npos) << result.err;
    }
}

// Without a display: a line per round, then the outcome with its reason; the seed changes the
// dice and the same seed the whole game; unknown and impossible places end with their message.
TEST(CommandLine, SimulatePlaysBothSidesToTheEnd) {
    // The objectives are matched as a single digit, so a battle with ten or more of them would
    // need a wider pattern.
    const std::regex round(R"(Runde \d+: Blau \d+ Einheiten, \d Ziele; Rot \d+ Einheiten, \d Ziele)");
    // The reason may hold only letters, blanks and colons; a digit or a comma in a new reason
    // fails the match.
    const std::regex outcome(R"(Ergebnis: (SIEG BLAU|SIEG ROT|UNENTSCHIEDEN) - [A-Za-z :]+)");
    std::vector<std::string> outputs;
    // The four runs are the default battle, Lyon without a seed, and Lyon twice with seed 9. Their
    // order matters, because the comparisons after the loop pick the outputs by index.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--simulate"}, {"--simulate", "--battle-at", "lyon"},
          {"--simulate", "--battle-at", "Lyon", "--seed", "9"}, {"--simulate", "--battle-at", "Lyon", "--seed", "9"}}) {
        const auto result = testing::runProgram(arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::istringstream lines(result.out);
        std::vector<std::string> all;
        for (std::string line; std::getline(lines, line);) {
            all.push_back(line);
        }
        // The title, at least one round and the outcome make three lines. This has to stop the
        // test, since the checks below rely on a first and a last line.
        ASSERT_GE(all.size(), 3u) << result.out;
        // Only the run without further arguments has a single one, and it plays the battle at
        // Vienna. The title says "Lyon" even when the argument was "lyon", so the name comes from
        // the city found and not from the command line.
        const std::string title = arguments.size() == 1 ? "Schlacht bei Wien: 3 Ziele" : "Schlacht bei Lyon: ";
        EXPECT_EQ(all.front().rfind(title, 0), 0u) << all.front();
        // Leaves out the first line and the last: with five lines, the indices 1 to 3 are checked
        // as rounds.
        for (std::size_t i = 1; i + 1 < all.size(); ++i) {
            EXPECT_TRUE(std::regex_match(all[i], round)) << all[i];
        }
        EXPECT_TRUE(std::regex_match(all.back(), outcome)) << all.back();
        outputs.push_back(result.out);
    }
    // Without a seed against seed 9: the same place, but another course of the game. The next line
    // compares the two runs with seed 9, which must agree to the last character.
    EXPECT_NE(outputs[1], outputs[2]);
    EXPECT_EQ(outputs[2], outputs[3]);
    // A place that is not found is reported in capitals, while one that is found but has too
    // little land keeps its own spelling.
    for (const auto& [place, message] :
         {std::pair<std::string, std::string>{"Nirgendwo", "Stadt nicht gefunden: NIRGENDWO"},
          {"Male", "Hier ist keine Landschlacht moeglich: zu wenig zusammenhaengendes befahrbares Land um Male"}}) {
        const auto result = testing::runProgram({"--simulate", "--battle-at", place});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("ERROR: zalvek: " + message), std::string::npos) << result.err;
    }
}

// A run that the command line ends leaves an existing log file as it was; a run that starts
// appends to it.
TEST(CommandLine, LogFileIsOpenedOnlyForAnAcceptedCommandLineAndAppendedTo) {
    const auto logPath = temporary("zalvek-precious.txt");
    std::ofstream(logPath) << "kostbar\n";
    // The two command lines fail with different codes, 1 for the unit and 2 for the speed, so the
    // loop only asks for a code other than zero. In both, --log comes first, which would catch a
    // program that opened the file as soon as it read the option.
    for (const std::vector<std::string>& rejected :
         {std::vector<std::string>{"--log", logPath.string(), "--unit", "abc"},
          std::vector<std::string>{"--log", logPath.string(), "--demo-speed", "0"}}) {
        EXPECT_NE(runProgram(rejected).exitCode, 0);
        EXPECT_EQ(readAll(logPath), "kostbar\n");
    }
    // An unknown country is noticed only after the log has been opened, so this run writes its
    // lines and still ends quickly.
    const auto result = runProgram({"--log", logPath.string(), "--country", "xyz"});
    EXPECT_EQ(result.exitCode, 1);
    // The old content comes first and then exactly what went to standard error, which proves both
    // the appending and that the two outputs carry the same lines.
    EXPECT_EQ(readAll(logPath), "kostbar\n" + result.err);
    std::filesystem::remove(logPath);
}

// A log file that takes no lines is reported once; the run itself goes on.
TEST(CommandLine, UnwritableLogIsReportedOnce) {
    // On Linux /dev/full can be opened like any file, but each write to it fails for lack of
    // space. The run thus passes the check made on opening and meets the error only at its first
    // line.
    const auto result = runProgram({"--log", "/dev/full", "--country", "xyz"});
    EXPECT_EQ(result.exitCode, 1);
    const std::string report = "zalvek: Log-Datei nicht beschreibbar, weitere Meldungen nur hier: /dev/full\n";
    const std::size_t at = result.err.find(report);
    ASSERT_NE(at, std::string::npos) << result.err;
    // Searches again from one character behind the first hit; a second report would be found
    // there.
    EXPECT_EQ(result.err.find(report, at + 1), std::string::npos) << result.err;
    // This message comes from a later step of the start, so finding it shows that the failed log
    // did not end the run.
    EXPECT_NE(result.err.find("ERROR: zalvek: Land nicht gefunden: XYZ\n"), std::string::npos) << result.err;
}

// A pipe would hold the start until someone reads it: it is refused like an unwritable path.
TEST(CommandLine, PipeAsLogIsRefused) {
    const auto pipe = temporary("zalvek-log.pipe");
    // mkfifo fails when the path exists, so a pipe left by an aborted run with the same process ID
    // has to go first.
    std::filesystem::remove(pipe);
    // The mode lets the owner read and write, so the refusal cannot come from missing permissions.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto result = runProgram({"--log", pipe.string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("ERROR: zalvek: Log-Datei kann nicht angelegt werden: " + pipe.string() + "\n"),
              std::string::npos)
        << result.err;
    std::filesystem::remove(pipe);
}

TEST(CommandLine, BrokenMapNamesPathAndDetail) {
    const auto path = temporary("zalvek-karte.json");
    // One side of zero is enough for the size check to refuse the map, and its message follows the
    // path. The unnamed stream is closed at the end of the statement, so the file is complete
    // before the program reads it.
    std::ofstream(path) << R"({"schema_version":3,"width":0,"height":5})";
    const auto result = runProgram({"--map", path.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("zalvek: " + path.string() +
                              ": Ungueltige Kartendaten: Karte zu gross: maximal 8192 je Achse und 32 "
                              "Millionen Felder\n"),
              std::string::npos)
        << result.err;
    std::filesystem::remove(path);
}

TEST(CommandLine, LogLinesGoToStandardErrorAndTheLogFile) {
    const auto logPath = temporary("zalvek.log");
    // The program appends to an existing log, so lines left from before would make the file differ
    // from standard error.
    std::filesystem::remove(logPath);
    const auto result = runProgram({"--log", logPath.string(), "--country", "xyz"});
    EXPECT_EQ(result.exitCode, 1);
    const std::string logged = readAll(logPath);
    EXPECT_EQ(logged, result.err);
    std::istringstream lines(logged);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        // Each line has to carry its own time stamp and priority. A message broken over two lines
        // would fail here at its second one.
        EXPECT_TRUE(std::regex_match(line, logLine)) << line;
        ++count;
    }
    EXPECT_GE(count, 2);  // the version line and the failure
    EXPECT_NE(logged.find(" INFO: Zalvek "), std::string::npos);
    std::filesystem::remove(logPath);
}

// The probed points belong to the layout of a picture of 1280 by 850 pixels. Whoever moves the
// title, the map area or the fitted world has to choose new points, and the size is checked first
// because the coordinates mean nothing at another one.
TEST(CommandLine, ScreenshotSavesTheFourthFrameOfTheStartView) {
    const auto image = temporary("zalvek-start.bmp");
    const auto result = runProgram({"--screenshot", image.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("INFO: Renderer: "), std::string::npos);
    const testing::Bitmap bmp(readAll(image));
    ASSERT_TRUE(bmp.valid());
    EXPECT_EQ(bmp.width(), 1280u);
    EXPECT_EQ(bmp.height(), 850u);
    const auto pixel = [&](int x, int y) { return bmp.pixel(x, y); };
    // The same colour is used both ways: the point on the world must differ from it, the point in
    // the margin must equal it.
    constexpr unsigned background = 0x131F22;
    EXPECT_EQ(pixel(29, 17), 0xDCE5E0u) << "the top bar of the title's Q, in ink";
    EXPECT_NE(pixel(505, 600), background) << "the world (the South Atlantic, clear of city markers) in the map area";
    EXPECT_EQ(pixel(505, 90), background) << "the fitted world leaves a margin at the top";
    std::filesystem::remove(image);
}

// The generated battle starts in the window; places without one end the start with their message.
TEST(CommandLine, BattleAtStartsTheGeneratedBattle) {
    const auto image = temporary("zalvek-lyon.bmp");
    const auto result = runProgram({"--battle-at", "Lyon", "--screenshot", image.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(testing::Bitmap(readAll(image)).valid());
    std::filesystem::remove(image);
    // The second message stops before the place's name, since the search below needs only the
    // beginning of the line.
    for (const auto& [place, message] :
         {std::pair<std::string, std::string>{"Nirgendwo", "Stadt nicht gefunden: NIRGENDWO"},
          {"Funafuti", "Hier ist keine Landschlacht moeglich: zu wenig zusammenhaengendes befahrbares Land"}}) {
        const auto refused = runProgram({"--battle-at", place, "--screenshot", image.string()});
        EXPECT_EQ(refused.exitCode, 1) << place;
        EXPECT_NE(refused.err.find("ERROR: zalvek: " + message), std::string::npos) << refused.err;
    }
}

// The picture replaces a link at the path instead of writing through it, and a path that cannot
// be written ends the run with a German message naming it and the system's reason.
TEST(CommandLine, ScreenshotReplacesALinkAndNamesAnUnwritablePath) {
    // The link ends in .bmp and its target in .json, so the path passes the check of the ending
    // and only the way of saving decides what happens to the target.
    const auto other = temporary("zalvek-other.json");
    const auto link = temporary("zalvek-link.bmp");
    std::ofstream(other) << "{}";
    // create_symlink throws when the path exists, so anything left there is removed first.
    std::filesystem::remove(link);
    std::filesystem::create_symlink(other, link);
    const auto result = runProgram({"--screenshot", link.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readAll(other), "{}");
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(testing::Bitmap(readAll(link)).valid());
    std::filesystem::remove(other);
    std::filesystem::remove(link);
    // Looks for leftovers named after the picture with ".tmp" and any further ending. The process
    // ID in the name keeps files of other test runs out of the search.
    for (const auto& directory : std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
        EXPECT_EQ(directory.path().string().find(link.string() + ".tmp"), std::string::npos) << directory.path();
    }

    // No ordinary file can be created in /proc, not even by root, so this path fails whoever runs
    // the tests.
    const auto refused = runProgram({"--screenshot", "/proc/zalvek.bmp"});
    EXPECT_EQ(refused.exitCode, 1);
    // The text ends at the opening bracket because the reason behind it is the system's and may
    // vary.
    EXPECT_NE(refused.err.find("ERROR: zalvek: Bildschirmfoto kann nicht gespeichert werden: /proc/zalvek.bmp ("),
              std::string::npos)
        << refused.err;
}

// The code is given in small letters and still selects the country; the refusal at the end shows
// "xyz" turned into capitals as well.
TEST(CommandLine, CountryOptionSelectsAndFitsTheCountry) {
    const auto image = temporary("zalvek-country.bmp");
    const auto result = runProgram({"--country", "aut", "--screenshot", image.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string bmp = readAll(image);
    // 54 bytes are the smallest usual BMP header, 14 for the file and 40 for the picture, and each
    // pixel takes 4. The check has to stop the test, because the lambdas below index the bytes
    // without any bounds check.
    ASSERT_GT(bmp.size(), 54u + 1280u * 850u * 4u);
    // Puts four bytes together with the lowest first, as BMP stores its numbers. The casts keep
    // bytes above 0x7F from being extended with their sign and spoiling the higher ones.
    const auto word = [&](std::size_t at) {
        return static_cast<unsigned char>(bmp[at]) | static_cast<unsigned char>(bmp[at + 1]) << 8 |
               static_cast<unsigned char>(bmp[at + 2]) << 16 | static_cast<unsigned char>(bmp[at + 3]) << 24;
    };
    // The number at byte 10 is where the pixels start, and the rows are stored from the bottom up.
    // Point (519, 23) is therefore in row 849 - 23 = 826, at 4 * (1280 * 826 + 519) = 4231196
    // bytes behind the start. The mask drops the fourth byte, leaving red, green and blue.
    const auto pixel = [&](int x, int y) { return word(word(10) + 4 * (1280 * (849 - y) + x)) & 0xFFFFFF; };
    EXPECT_EQ(pixel(519, 23), 0x8BA09Bu) << "the flag's muted frame in the header";
    EXPECT_EQ(pixel(562, 34), 0xF0C263u) << "the gold L of \"LAND: OESTERREICH\"";
    std::filesystem::remove(image);

    const auto unknown = runProgram({"--country", "xyz"});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.err.find("ERROR: zalvek: Land nicht gefunden: XYZ\n"), std::string::npos) << unknown.err;
}

}  // namespace
}  // namespace zalvek
