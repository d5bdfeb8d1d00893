// Battles generated at cities all over the world: for each, generated or refused (and why), the
// time to generate, the slowest computer turn and the outcome when the computer plays both
// sides; then the shares over all places. Runs on one thread.

#include "Simulation.hpp"
#include "startup/BattleWorld.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <stdexcept>
#include <vector>

namespace {

using namespace zalvek;
using Clock = std::chrono::steady_clock;

// A place and whether a land battle should fit there, judged by geography alone: not on islands
// under 1500 square kilometres, on the ice sheet's coast or glaciated islands, or in cities above
// 3000 metres.
struct Place {
    // Serves both as the key for the city lookup and as the first cell of the printed row, so a
    // changed spelling changes which city is searched for. The pointers refer to string literals,
    // which live as long as the program.
    const char* name;
    // Only compared with the result afterwards; it has no influence on whether a battle is
    // generated.
    bool fits;
};

// Every continent, coasts, mountains, deserts, river and island cities.
const std::vector<Place> places{
    {"Lyon", true}, {"Kairo", true}, {"Lima", true}, {"Nowosibirsk", true}, {"Kyoto", true},
    {"Kapstadt", true}, {"Reykjavik", true}, {"Wien", true}, {"Berlin", true}, {"Paris", true},
    {"Madrid", true}, {"Lissabon", true}, {"Rom", true}, {"Mailand", true}, {"Warschau", true},
    {"Kiew", true}, {"Moskau", true}, {"Sankt Petersburg", true}, {"Istanbul", true}, {"Ankara", true},
    {"Athen", true}, {"Bukarest", true}, {"Budapest", true}, {"Prag", true}, {"Stockholm", true},
    {"Oslo", true}, {"Helsinki", true}, {"Kopenhagen", true}, {"London", true}, {"Dublin", true},
    {"Edinburgh", true}, {"Marseille", true}, {"Bordeaux", true}, {"Hamburg", true}, {"Muenchen", true},
    {"Zuerich", true}, {"Genf", true}, {"Innsbruck", true}, {"Neapel", true}, {"Palermo", true},
    {"Valletta", false}, {"Palma", true}, {"Nikosia", true}, {"Teheran", true}, {"Bagdad", true},
    {"Riad", true}, {"Dubai", true}, {"Maskat", true}, {"Kabul", true}, {"Karatschi", true},
    {"Delhi", true}, {"Mumbai", true}, {"Kalkutta", true}, {"Chennai", true}, {"Colombo", true},
    {"Dhaka", true}, {"Kathmandu", true}, {"Lhasa", false}, {"Peking", true}, {"Shanghai", true},
    {"Wuhan", true}, {"Chengdu", true}, {"Seoul", true}, {"Tokio", true}, {"Sapporo", true},
    {"Taipeh", true}, {"Manila", true}, {"Hanoi", true}, {"Bangkok", true}, {"Singapur", true},
    {"Jakarta", true}, {"Denpasar", true}, {"Port Moresby", true}, {"Darwin", true}, {"Perth", true},
    {"Adelaide", true}, {"Sydney", true}, {"Melbourne", true}, {"Hobart", true}, {"Auckland", true},
    {"Wellington", true}, {"Suva", true}, {"Apia", false}, {"Funafuti", false}, {"Honolulu", true},
    {"Anchorage", true}, {"Vancouver", true}, {"Seattle", true}, {"San Francisco", true}, {"Los Angeles", true},
    {"Denver", true}, {"Phoenix", true}, {"Dallas", true}, {"Houston", true}, {"Chicago", true},
    {"Toronto", true}, {"Montreal", true}, {"New York", true}, {"Miami", true}, {"Havanna", true},
    {"Mexiko-Stadt", true}, {"Guatemala-Stadt", true}, {"Panama-Stadt", true}, {"Bogota", true}, {"Quito", true},
    {"Caracas", true}, {"Manaus", true}, {"Belem", true}, {"Brasilia", true}, {"Rio de Janeiro", true},
    {"Sao Paulo", true}, {"Buenos Aires", true}, {"Santiago", true}, {"La Paz", false}, {"Cusco", false},
    {"Montevideo", true}, {"Asuncion", true}, {"Ushuaia", true}, {"Dakar", true}, {"Bamako", true},
    {"Lagos", true}, {"Accra", true}, {"Kinshasa", true}, {"Luanda", true}, {"Nairobi", true},
    {"Addis Abeba", true}, {"Khartum", true}, {"Tripolis", true}, {"Tunis", true}, {"Algier", true},
    {"Casablanca", true}, {"Johannesburg", true}, {"Maputo", true}, {"Antananarivo", true}, {"Port Louis", true},
    {"Male", false}, {"Nuuk", false}, {"Longyearbyen", false}, {"Norilsk", true}, {"Irkutsk", true},
    {"Wladiwostok", true}, {"Magadan", true}, {"Taschkent", true}, {"Almaty", true}, {"Baku", true},
    {"Tiflis", true}, {"Niamey", true}, {"Windhuk", true}, {"Gaborone", true}, {"Harare", true},
    {"Lusaka", true}, {"Daressalam", true}, {"Mogadischu", true}, {"Sanaa", true}, {"Jerusalem", true},
    {"Beirut", true}, {"Damaskus", true}, {"Amman", true},
};

// The steady clock never jumps when the system time is set, so a difference cannot turn negative.
// The double-based duration keeps fractions: 1,500,000 ns come out as 1.5, where whole
// milliseconds would give 1.
double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

// Each place passes through lookup, generation and simulation in turn and prints one table row,
// while the counters and maxima gather what the closing lines need. A std::runtime_error from
// generation is an expected result here and becomes a row of its own.
int main() {
    // Loaded once, ahead of all timing, so that no place's figure contains the loading.
    const World world = loadBattleWorld(ZALVEK_DATA_DIR);
    int generated = 0;
    int refused = 0;
    int refusedRightly = 0;
    int blueWins = 0;
    int redWins = 0;
    int changed = 0;
    double slowestGeneration = 0;
    double slowestTurn = 0;
    // Seven columns; both row formats below have to keep to this number and order, or the Markdown
    // table breaks.
    std::printf("| Ort | Ergebnis | Erzeugung ms | langsamster Zug ms | Ausgang | Runden | Ziel wechselt |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const Place& place : places) {
        // Looked up before the clock starts, so the search is not timed. It also stands outside
        // the try block: an exception from it would not count as a refusal but leave main.
        const std::size_t city = battleCityNamed(world, place.name);
        const Clock::time_point start = Clock::now();
        try {
            GeneratedBattle battle = battleAt(world, city);
            // Read before the simulation starts, so that playing the battle does not add to the
            // generation time.
            const double generation = millisecondsSince(start);
            slowestGeneration = std::max(slowestGeneration, generation);
            ++generated;
            const SimulationResult played = simulate(world.gameMap(), battle.army, battle.battle, nullptr);
            slowestTurn = std::max(slowestTurn, played.slowestTurnMs);
            // A comparison adds 0 or 1. An outcome that is neither victory raises neither counter,
            // so the two shares may sum to less than 100 %.
            blueWins += played.outcome == Outcome::BlueVictory;
            redWins += played.outcome == Outcome::RedVictory;
            changed += played.objectiveChanged;
            std::printf("| %s | erzeugt%s, %zu Ziele | %.1f | %.1f | %s: %s | %d | %s |\n", place.name,
                        place.fits ? "" : " (Ablehnung erwartet)", battle.battle.objectives().size(), generation,
                        played.slowestTurnMs, battle.battle.status().c_str(), played.reason.c_str(), played.rounds,
                        played.objectiveChanged ? "ja" : "nein");
        } catch (const std::runtime_error& error) {
            // The time until the refusal appears in the row only; slowestGeneration covers
            // generated battles alone.
            const double generation = millisecondsSince(start);
            ++refused;
            // Counts refusals at places marked as unfit; the text of the exception is not
            // compared.
            refusedRightly += !place.fits;
            // The exception's message fills the result column, and four dashes stand in for the
            // columns that only a played battle has.
            std::printf("| %s | %s%s | %.1f | - | - | - | - |\n", place.name, error.what(),
                        place.fits ? " (Schlacht erwartet)" : "", generation);
        }
    }
    const double total = static_cast<double>(places.size());
    // With 3 refusals, 2 of them expected, the last share is 100.0 * 2 / 3, printed as 67. Without
    // refusals it is set to 100, which avoids 0 / 0.
    std::printf("\nOrte %zu: erzeugt %.0f %%, abgelehnt %.0f %% (davon mit richtigem Grund %.0f %%)\n", places.size(),
                100.0 * generated / total, 100.0 * refused / total,
                refused == 0 ? 100.0 : 100.0 * refusedRightly / refused);
    // These shares refer to generated battles, not to all places: 80 blue and 60 red wins in 200
    // battles print as 40 and 30. With none generated the division would have no meaning, so the
    // line is left out.
    if (generated > 0) {
        std::printf("Siege Blau %.0f %%, Siege Rot %.0f %%, Ziel wechselt den Besitzer in %.0f %% der Schlachten\n",
                    100.0 * blueWins / generated, 100.0 * redWins / generated, 100.0 * changed / generated);
    }
    std::printf("Langsamste Erzeugung %.1f ms, langsamster Computerzug %.1f ms\n", slowestGeneration, slowestTurn);
    // Unexpected refusals or battles show only in the table and do not change the exit code.
    return 0;
}
