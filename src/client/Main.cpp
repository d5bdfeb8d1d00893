// Entry point: command line, logging, SDL start-up, the window, the world handed to the client
// and the frame loop.

#include "Client.hpp"
#include "EventPump.hpp"
#include "FrameBenchmark.hpp"
#include "RunLoop.hpp"
#include "startup/DataDirectory.hpp"
#include "startup/DisplayCheck.hpp"
#include "startup/DrawableSize.hpp"
#include "startup/RendererChoice.hpp"
#include "startup/RunLog.hpp"
#include "startup/SimulationRun.hpp"
#include "startup/StartupSteps.hpp"
#include "startup/WindowIcon.hpp"
#include "startup/WindowSettings.hpp"
#include "startup/WorldStartup.hpp"
#include "WindowDestruction.hpp"
#include "WorkerThreads.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

using zalvek::Client;

constexpr const char* usageText =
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

// A command-line error; the only failure that ends the run with exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::ofstream logFile;
std::string logPath;

// Writes a line to the log file; a file that stops taking lines is reported once on standard
// error and written no more.
void writeLogFile(const std::string& line) {
    if (!logFile.is_open()) {
        return;
    }
    logFile << line << std::flush;
    if (!logFile) {
        logFile.close();
        std::cerr << "zalvek: Log-Datei nicht beschreibbar, weitere Meldungen nur hier: " << logPath << "\n"
                  << std::flush;
    }
}

void logOutput(void*, int, SDL_LogPriority priority, const char* message) {
    static constexpr const char* names[] = {"", "VERBOSE", "DEBUG", "INFO", "WARN", "ERROR", "CRITICAL"};
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    const int index = static_cast<int>(priority);
    const char* name = index >= 1 && index <= 6 ? names[index] : "";
    char millis[8];
    std::snprintf(millis, sizeof millis, "%03d", static_cast<int>(milliseconds));
    const std::string line = std::string(stamp) + "." + millis + " " + name + ": " + message + "\n";
    std::cerr << line << std::flush;
    writeLogFile(line);
}

struct Options {
    std::string mapPath;
    std::string screenshotPath;
    std::string city;
    std::string unitText;
    std::string country;
    std::string logPath;
    bool benchmarkPan = false;
    bool benchmarkZoom = false;
    bool smoke = false;
    bool testMode = false;
    bool noReplay = false;
    double demoSpeed = 1.0;
    zalvek::RendererWish renderer = zalvek::RendererWish::automatic;
    std::optional<zalvek::WindowSize> window;
    std::optional<int> uiScale;
    bool fullscreen = false;
    bool help = false;
    bool simulate = false;
    std::string battleAt;
    std::optional<std::uint32_t> seed;
    bool version = false;
    std::string loadPath;
    bool resume = false;
};

constexpr double minDemoSpeed = 0.1;
constexpr double maxDemoSpeed = 1000;

// A number the whole text spells, without blanks around it.
double parseDemoSpeed(const std::string& value) {
    try {
        std::size_t consumed = 0;
        const double speed = value.empty() || std::isspace(static_cast<unsigned char>(value[0]))
                                 ? 0
                                 : std::stod(value, &consumed);
        if (consumed == value.size() && speed >= minDemoSpeed && speed <= maxDemoSpeed) {
            return speed;
        }
    } catch (const std::exception&) {
    }
    throw UsageError("Ungueltiger Wert fuer --demo-speed: " + value);
}

std::uint32_t parseSeed(const std::string& value) {
    std::size_t consumed = 0;
    try {
        const unsigned long long seed = std::stoull(value, &consumed, 10);
        if (consumed == value.size() && value.front() != '-' && seed <= 0xFFFFFFFFull) {
            return static_cast<std::uint32_t>(seed);
        }
    } catch (const std::exception&) {
    }
    throw UsageError("Ungueltiger Wert fuer --seed: " + value);
}

// Paths must name something, and a screenshot a BMP file, so that a slip on the command line
// overwrites no other file.
void checkPath(const std::string& option, const std::string& value) {
    if (value.empty() && (option == "--map" || option == "--screenshot" || option == "--log" || option == "--load")) {
        throw UsageError("Leerer Pfad fuer " + option);
    }
    if (option == "--screenshot" && (value.size() <= 4 || !value.ends_with(".bmp"))) {
        throw UsageError("Bildschirmfoto muss eine Datei mit der Endung .bmp sein: " + value);
    }
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            options.help = true;
            return options;
        }
        if (option == "--version") {
            options.version = true;
            return options;
        }
        if (option == "--benchmark-zoom") {
            options.benchmarkZoom = true;
            continue;
        }
        if (option == "--benchmark-pan") {
            options.benchmarkPan = true;
            continue;
        }
        if (option == "--no-replay") {
            options.noReplay = true;
            continue;
        }
        if (option == "--simulate" || option == "--resume") {
            (option == "--resume" ? options.resume : options.simulate) = true;
            continue;
        }
        if ((option == "--battle-at" || option == "--seed") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (option == "--seed") {
                options.seed = parseSeed(value);
            } else {
                options.battleAt = value;
            }
            continue;
        }
        if (option == "--smoke-test" || option == "--testmode") {
            options.smoke = true;
            options.testMode = options.testMode || option == "--testmode";
            continue;
        }
        if (option == "--window" && i + 1 < argc) {
            const std::optional<zalvek::WindowSize> size = zalvek::parseWindowSize(argv[++i]);
            if (!size) {
                throw UsageError(std::string("Ungueltige Fenstergroesse fuer --window (BREITExHOEHE, mindestens ") +
                                 std::to_string(zalvek::minimumWindowSize.width) + "x" +
                                 std::to_string(zalvek::minimumWindowSize.height) + "): " + argv[i]);
            }
            options.window = *size;
            continue;
        }
        if (option == "--ui-scale" && i + 1 < argc) {
            options.uiScale = zalvek::parseUiScale(argv[++i]);
            if (!options.uiScale) {
                throw UsageError("Ungueltiger Wert fuer --ui-scale (" + std::to_string(zalvek::minUiScale) + " bis " +
                                 std::to_string(zalvek::maxUiScale) + "): " + argv[i]);
            }
            continue;
        }
        if (option == "--fullscreen") {
            options.fullscreen = true;
            continue;
        }
        if (option == "--renderer" && i + 1 < argc) {
            const std::optional<zalvek::RendererWish> wish = zalvek::parseRendererWish(argv[++i]);
            if (!wish) {
                throw UsageError(std::string("Ungueltiger Wert fuer --renderer: ") + argv[i]);
            }
            options.renderer = *wish;
            continue;
        }
        std::string* target = option == "--log"          ? &options.logPath
                              : option == "--country"    ? &options.country
                              : option == "--map"        ? &options.mapPath
                              : option == "--screenshot" ? &options.screenshotPath
                              : option == "--city"       ? &options.city
                              : option == "--unit"       ? &options.unitText
                              : option == "--load"       ? &options.loadPath
                                                         : nullptr;
        const bool valued = target != nullptr || option == "--demo-speed";
        if (!valued || i + 1 >= argc) {
            throw UsageError("Unbekannte oder unvollstaendige Option: " + option);
        }
        const std::string value = argv[++i];
        if (target != nullptr) {
            checkPath(option, value);
            *target = value;
        } else {
            options.demoSpeed = parseDemoSpeed(value);
        }
    }
    // A window asked for at a scale must hold the layout at that scale.
    const zalvek::WindowSize least = zalvek::minimumDrawableSize(options.uiScale.value_or(1));
    if (options.window && (options.window->width < least.width || options.window->height < least.height)) {
        throw UsageError("Fenster zu klein fuer --ui-scale " + std::to_string(*options.uiScale) + " (mindestens " +
                         std::to_string(least.width) + "x" + std::to_string(least.height) + ")");
    }
    if (options.smoke && (options.resume || !options.loadPath.empty())) {
        throw UsageError("--load und --resume gehen nicht mit --smoke-test oder --testmode");
    }
    return options;
}

// Going through std::u8string makes the path constructor read the bytes as UTF-8 whatever the
// platform's narrow encoding is. SDL_GetBasePath returns UTF-8 too, so run uses this for the base
// path as well.
std::filesystem::path utf8Path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// The unit id of --unit: digits only, from 1 to the largest int; anything else names the text.
int parseUnitId(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    const bool digits = std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    try {
        std::size_t consumed = 0;
        const int id = digits ? std::stoi(text, &consumed, 10) : 0;
        if (consumed == text.size() && id >= 1) {
            return id;
        }
    } catch (const std::out_of_range&) {
    }
    throw std::runtime_error("Ungueltige Einheiten-ID: " + text);
}

std::filesystem::path programDataDirectory() {
    const std::unique_ptr<char, decltype(&SDL_free)> basePath(SDL_GetBasePath(), SDL_free);
    if (!basePath) {
        throw std::runtime_error(SDL_GetError());
    }
    return zalvek::findDataDirectory(utf8Path(basePath.get()), utf8Path(ZALVEK_INSTALLED_DATA));
}

// An empty token for a unique_ptr to own: its deleter runs only for a non-null pointer, so a real
// object is needed to have SDL_Quit called.
struct SdlLifetime {};
struct SdlQuit {
    void operator()(SdlLifetime* lifetime) const {
        delete lifetime;
        SDL_Quit();
    }
};

int run(const Options& options) {
    const zalvek::StartupClock::time_point startTime = zalvek::StartupClock::now();
    // Every value is checked before the log file is opened, so a rejected run leaves it alone.
    const int unitId = parseUnitId(options.unitText);
    if (!options.logPath.empty()) {
        // Lines are appended: an existing file keeps what it held. A pipe or socket would block
        // the start until someone reads it, a directory cannot take lines.
        std::error_code error;
        const std::filesystem::file_type type = std::filesystem::status(utf8Path(options.logPath), error).type();
        if (type == std::filesystem::file_type::fifo || type == std::filesystem::file_type::socket ||
            type == std::filesystem::file_type::directory) {
            throw UsageError("Log-Datei kann nicht angelegt werden: " + options.logPath);
        }
        logFile.open(utf8Path(options.logPath), std::ios::out | std::ios::app);
        if (!logFile.is_open()) {
            throw UsageError("Log-Datei kann nicht angelegt werden: " + options.logPath);
        }
        logPath = options.logPath;
    } else if (!options.smoke && options.screenshotPath.empty() && !options.benchmarkPan && !options.benchmarkZoom) {
        // An interactive run leaves its log where a start from the menu can be traced.
        const std::filesystem::path path = zalvek::runLogPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
        logPath = path.string();
        if (!path.empty() && !zalvek::openRunLog(logFile, path)) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "Log-Datei kann nicht angelegt werden: %s", path.c_str());
        }
    }
    SDL_Log("Zalvek %s", ZALVEK_VERSION);
    SDL_Log("Arbeitsthreads: %u", zalvek::workerCount());
    if (options.testMode) {
        SDL_Log("Test mode: Pruefungen und Tour ueber die Karte");
    }
    if (options.simulate) {
        return zalvek::runSimulation(programDataDirectory(), options.battleAt, options.seed);
    }

    zalvek::requireDisplayNamed();
    // The window's class, which the menu entry names; an explicit choice in the environment stays.
    setenv("SDL_VIDEO_X11_WMCLASS", "zalvek", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "zalvek", 0);
    zalvek::prepareWindowWatch();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(SDL_GetError());
    }
    const std::unique_ptr<SdlLifetime, SdlQuit> sdl(new SdlLifetime);
    zalvek::requireDisplayOpened();
    const std::filesystem::path dataDirectory = programDataDirectory();
    const std::filesystem::path mapPath =
        options.mapPath.empty() ? dataDirectory / zalvek::dataFile(zalvek::Load::map) : utf8Path(options.mapPath);
    Client::StartOptions start;
    start.dataDirectory = dataDirectory;
    start.mapPath = mapPath;
    start.customMap = !options.mapPath.empty();
    start.smoke = options.smoke;
    start.city = options.city;
    start.unit = unitId;
    start.country = options.country;
    start.battleAt = options.battleAt;
    zalvek::WorldStartup startup({dataDirectory, mapPath, start.customMap});
    zalvek::StartupSteps steps;
    startup.loadMap(steps);

    // Only an interactive run at no asked-for size keeps its window's place between runs.
    const bool keepsPlacement = !options.smoke && !options.benchmarkPan && !options.benchmarkZoom &&
                                options.screenshotPath.empty() && !options.window;
    const std::optional<std::filesystem::path> settings =
        keepsPlacement ? zalvek::settingsPath() : std::optional<std::filesystem::path>();
    // A first start opens as large as the display's density asks for, as far as the display holds it.
    const zalvek::WindowSize fresh = keepsPlacement && !options.fullscreen ? zalvek::firstStartWindowOnDisplay().size
                                                                           : zalvek::startWindowSize;
    const zalvek::WindowPlacement placement =
        zalvek::atLeast(zalvek::startPlacement(settings, options.window, options.fullscreen, fresh),
                        zalvek::minimumDrawableSize(options.uiScale.value_or(1)));
    const std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(
        SDL_CreateWindow("Quessel: Kardenfall | M3", placement.x.value_or(SDL_WINDOWPOS_CENTERED),
                         placement.y.value_or(SDL_WINDOWPOS_CENTERED), placement.size.width, placement.size.height,
                         SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                             (placement.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0)),
        SDL_DestroyWindow);
    if (!window) {
        throw std::runtime_error(SDL_GetError());
    }
    SDL_Log("Fenster: %d x %d%s", placement.size.width, placement.size.height,
            placement.fullscreen ? ", Vollbild" : "");
    zalvek::setWindowIcon(window.get());
    const zalvek::ChosenRenderer chosen = zalvek::createRenderer(window.get(), options.renderer);
    const std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(chosen.renderer,
                                                                                SDL_DestroyRenderer);
    zalvek::watchWindowDestruction(window.get());
    SDL_Log("%s", chosen.description.c_str());
    // Only an asked-for scale holds the window at its size; the automatic one shrinks with it.
    zalvek::setMinimumSize(window.get(), renderer.get(), options.uiScale.value_or(1));
    steps.show(renderer.get());

    startup.loadRest(renderer.get(), steps);
    // The client goes before the renderer whose textures it holds.
    Client client(startup.handOver());
    // The view fits the window as it opened, which full screen or the desktop may have sized, in
    // drawable pixels at the interface scale asked for or chosen for the display.
    const SDL_Point drawable = zalvek::drawableSize(renderer.get());
    client.width = drawable.x;
    client.height = drawable.y;
    client.askedUiScale = options.uiScale;
    client.displayDpi = zalvek::displayDpi(window.get());
    client.chooseUiScale();
    SDL_Log("Zeichenflaeche: %d x %d, Oberflaeche %dfach", client.width, client.height, client.uiScale);
    client.fit();
    client.applyStart(start);
    // The self-checks, the screenshot and the benchmarks end turns without showing them.
    client.replayTurns = !options.noReplay && !options.smoke && options.screenshotPath.empty() &&
                         !options.benchmarkPan && !options.benchmarkZoom;
    // Only an interactive run saves; the checks, the screenshot and the benchmarks write nothing.
    const bool writes = !options.smoke && options.screenshotPath.empty() && !options.benchmarkPan &&
                        !options.benchmarkZoom;
    zalvek::startSaves(client, ZALVEK_VERSION, writes, options.resume, utf8Path(options.loadPath));
    SDL_Log("Start abgeschlossen: %.2f s, %d Ladebilder", zalvek::secondsSince(startTime), steps.presented());
    if (options.benchmarkPan || options.benchmarkZoom) {
        zalvek::runFrameBenchmark(client, renderer.get(), options.benchmarkZoom, options.city);
        return 0;
    }
    zalvek::RunLoop loop(client, renderer.get(), options.smoke, options.screenshotPath, options.city, unitId,
                         options.country);
    loop.tour = options.testMode;
    loop.tourSpeed = options.demoSpeed;
    loop.tick();
    SDL_Log("Erstes Bild: %.2f s", zalvek::secondsSince(startTime));
    while (client.running) {
        loop.waitForChange();
        SDL_Delay(8);
        loop.tick();
    }
    if (settings) {
        zalvek::savePlacement(*settings, zalvek::currentPlacement(window.get(), placement));
    }
    if (loop.interrupted()) {
        throw std::runtime_error(zalvek::windowClosedEarly);
    }
    if (options.testMode && loop.exitCode != 0) {
        SDL_Log("Test mode: failed");
    }
    return loop.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    SDL_LogSetOutputFunction(logOutput, nullptr);
    bool testMode = false;
    try {
        const Options options = parseOptions(argc, argv);
        if (options.help) {
            std::cout << usageText << std::flush;
            return 0;
        }
        if (options.version) {
            std::cout << "zalvek " << ZALVEK_VERSION << "\n" << std::flush;
            return 0;
        }
        testMode = options.testMode;
        return run(options);
    } catch (const UsageError& error) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "zalvek: %s", error.what());
        return 2;
    } catch (const std::exception& error) {
        const bool memory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
        // A check that failed after another program destroyed the window failed because of that.
        const char* message = memory                                ? "Nicht genug Arbeitsspeicher"
                              : zalvek::windowDestroyedFromOutside() ? zalvek::windowClosedEarly
                                                                     : error.what();
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "zalvek: %s", message);
        if (testMode) {
            SDL_Log("Test mode: failed");
        }
        return 1;
    }
}
