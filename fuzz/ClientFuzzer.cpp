// Drives a real Client on a small wrapping world with the desktop input that the bytes decode
// to, renders after every event and checks the client's invariants after every step. A frame
// of the instrumented build takes a third of a second at the default size and about a second
// at the largest, so an input of a hundred events may run for half a minute: client.options
// allows two minutes and reports an input as slow from one minute on.

#include "Client.hpp"
#include "EventPump.hpp"
#include "ScratchFiles.hpp"
#include "SmallWorld.hpp"
#include "startup/StartupSteps.hpp"

#include <SDL.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

using zalvek::Client;

// Aborts rather than throws, so the fuzzer records a crash together with the input that led to it.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void require(bool holds, const char* what) {
    if (!holds) {
        fail(what);
    }
}

// The input bytes, read front to back; an exhausted input reads zeros.
class Bytes {
public:
    // Borrows the fuzzer's buffer without copying it, so a reader must not outlive the call that
    // received the data.
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    // Gives 0 to 65535 and never a negative number, so a remainder taken from it is never negative
    // either.
    int word() { return next() | next() << 8; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Every key the client answers, with and without repeat, plus a few it ignores.
constexpr std::array<SDL_Keycode, 31> keys{
    SDLK_TAB,   SDLK_RETURN,  SDLK_r,       SDLK_ESCAPE,  SDLK_PLUS, SDLK_EQUALS, SDLK_KP_PLUS, SDLK_MINUS,
    SDLK_KP_MINUS, SDLK_a,    SDLK_LEFT,    SDLK_d,       SDLK_RIGHT, SDLK_w,     SDLK_UP,      SDLK_s,
    SDLK_DOWN,  SDLK_b,       SDLK_c,       SDLK_h,       SDLK_l,    SDLK_n,      SDLK_u,       SDLK_HOME,
    SDLK_BACKSPACE, SDLK_z,   SDLK_SPACE,   SDLK_F1,      SDLK_x,    SDLK_KP_ENTER, SDLK_DELETE};

// Window sizes a desktop can impose: tiny, the program's minimum and default, 4K and beyond.
constexpr std::array<std::array<int, 2>, 8> sizes{{{1, 1},
                                                   {1, 900},
                                                   {1400, 1},
                                                   {271, 117},
                                                   {1000, 800},
                                                   {1280, 850},
                                                   {3840, 2160},
                                                   {640, 2400}}};

// What all inputs share: the window, its renderer and the paths of the small world. Only the
// client is made anew for each input.
struct Session {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Client::StartOptions start;
};

Session& session() {
    static Session s = [] {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            fail(SDL_GetError());
        }
        SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_WARN);
        Session made;
        made.window = SDL_CreateWindow("Quessel: Kardenfall | M3", 0, 0, 1280, 850, SDL_WINDOW_RESIZABLE);
        made.renderer = made.window ? SDL_CreateRenderer(made.window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (made.renderer == nullptr) {
            fail(SDL_GetError());
        }
        const std::filesystem::path data =
            zalvek::fuzzing::scratchPath(std::filesystem::temp_directory_path(), "zalvek-client-fuzz-", "");
        zalvek::fuzzing::SmallWorld::write(data, ZALVEK_DATA_DIR);
        made.start.dataDirectory = data;
        made.start.mapPath = data / zalvek::dataFile(zalvek::Load::map);
        return made;
    }();
    return s;
}

// Starts the client the program would start on the small world, in a window of the default size.
std::unique_ptr<Client> startClient(Session& s) {
    SDL_SetWindowSize(s.window, 1280, 850);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    zalvek::StartupSteps steps;
    return zalvek::startClient(s.renderer, s.start, steps);
}

SDL_Event windowEvent(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.windowID = SDL_GetWindowID(session().window);
    return event;
}

// A pointer position in and somewhat beyond the window.
std::array<int, 2> pointer(Bytes& in, const Client& client) {
    // For a width of 1280 this gives -32 to 1311: 32 pixels beyond the window on either side, so
    // positions off the map area occur too.
    const int x = in.word() % (client.width + 64) - 32;
    const int y = in.word() % (client.height + 64) - 32;
    return {x, y};
}

// Queues the events of one step; the run loop's pump then hands them to the client.
void queueStep(Bytes& in, Session& s, const Client& client) {
    SDL_Event event{};
    // Repeated labels weight the choice: of the twelve remainders, motion and buttons get two each
    // and keys three, while quitting gets only 11. Cases that return have queued their events
    // themselves; those that break leave one event for the push at the end.
    switch (in.next() % 12) {
    case 0:
    case 1: {
        // One motion or a burst that the pump merges.
        const int count = 1 + in.next() % 4;
        for (int i = 0; i < count; ++i) {
            const auto [x, y] = pointer(in, client);
            event = {};
            event.type = SDL_MOUSEMOTION;
            event.motion.x = x;
            event.motion.y = y;
            // The signed byte gives -512 to 508 in steps of 4. It is drawn apart from the
            // position, so the two need not agree.
            event.motion.xrel = static_cast<std::int8_t>(in.next()) * 4;
            event.motion.yrel = static_cast<std::int8_t>(in.next()) * 4;
            SDL_PushEvent(&event);
        }
        return;
    }
    case 2:
    case 3: {
        const std::uint8_t kind = in.next();
        const auto [x, y] = pointer(in, client);
        // The lowest bit chooses release or press, so releases without a press occur. The higher
        // bits choose among three buttons: kind 5 is a release, and (5 >> 1) % 3 = 2 makes it the
        // right button.
        event.type = kind & 1 ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
        event.button.button = static_cast<Uint8>(SDL_BUTTON_LEFT + (kind >> 1) % 3);
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        break;
    }
    case 4: {
        // Whole, fractional and zero steps, both directions, sometimes flipped.
        const std::uint8_t kind = in.next();
        // Counts in eighths, from -16 to 15.875. The whole step drops the fraction: byte 12 gives
        // 1.5 and a whole step of 1, byte 4 gives 0.5 and a whole step of 0.
        const float precise = static_cast<float>(static_cast<std::int8_t>(in.next())) / 8.0f;
        event.type = SDL_MOUSEWHEEL;
        event.wheel.preciseY = precise;
        event.wheel.y = static_cast<Sint32>(precise);
        event.wheel.preciseX = kind & 2 ? precise : 0.0f;
        event.wheel.x = kind & 2 ? event.wheel.y : 0;
        event.wheel.direction = kind & 1 ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        break;
    }
    case 5:
    case 6:
    case 7: {
        const std::uint8_t kind = in.next();
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = keys[in.next() % keys.size()];
        event.key.repeat = kind & 1;
        event.key.keysym.mod = static_cast<Uint16>((kind & 2 ? KMOD_LCTRL : 0) | (kind & 4 ? KMOD_LSHIFT : 0));
        // The press is queued here; the same event then becomes the release of that key and is
        // queued after the switch, so a key is never left held down.
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        break;
    }
    case 8: {
        const std::uint8_t kind = in.next();
        if (kind & 1) {
            const auto& size = sizes[(kind >> 1) % sizes.size()];
            // SDL queues the events of a size change itself, so this case returns without pushing
            // one.
            SDL_SetWindowSize(s.window, size[0], size[1]);
        } else {
            // Any size up to a large desktop's; the presets hold the larger ones, which take the
            // instrumented renderer about a second a frame.
            SDL_SetWindowSize(s.window, 1 + in.word() % 2000, 1 + in.word() % 1300);
        }
        return;
    }
    case 9: {
        static constexpr Uint8 kinds[] = {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                                          SDL_WINDOWEVENT_HIDDEN,    SDL_WINDOWEVENT_SHOWN,
                                          SDL_WINDOWEVENT_EXPOSED,   SDL_WINDOWEVENT_MAXIMIZED};
        // Only the notice is queued; the window itself is not minimized or hidden.
        event = windowEvent(kinds[in.next() % std::size(kinds)]);
        break;
    }
    case 10: {
        static constexpr Uint8 kinds[] = {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
                                          SDL_WINDOWEVENT_LEAVE, SDL_WINDOWEVENT_ENTER};
        event = windowEvent(kinds[in.next() % std::size(kinds)]);
        break;
    }
    default:
        event.type = SDL_QUIT;
        break;
    }
    SDL_PushEvent(&event);
}

// Position and stretch factors have no range check of their own, so a NaN or infinity in them
// shows up only here.
bool finite(const zalvek::Camera& camera) {
    return std::isfinite(camera.x) && std::isfinite(camera.y) && std::isfinite(camera.scale) &&
           std::isfinite(camera.horizontalScale) && std::isfinite(camera.verticalScale);
}

// What must hold after every step, whatever the input was.
void checkInvariants(const Client& client) {
    require(finite(client.camera), "camera finite");
    require(client.camera.scale >= zalvek::Camera::minScale && client.camera.scale <= zalvek::Camera::maxScale,
            "camera scale within its limits");
    if (client.selectedUnit) {
        require(client.world.army.find(*client.selectedUnit) != nullptr, "selected unit exists");
    }
    if (client.selected) {
        require(client.gameMap().canonical(*client.selected) == client.selected, "selected field canonical");
    }
    if (!client.onMap(client.mouse)) {
        require(!client.hovered && !client.hoveredCountry && !client.hoveredCity && !client.hoveredSea &&
                    !client.hoveredLake && !client.hoveredRiver && !client.hoveredBridge &&
                    !client.hoveredInlandWater && !client.hoveredNationalWater,
                "nothing hovered outside the map area");
    }
    if (client.world.battle) {
        require(client.world.battle->log().size() <= zalvek::Battle::maxLogLines, "battle log within its bound");
    }
}

// Gives an order to copies of the client's battle and army, leaving the client untouched.
template <typename Order>
auto onCopies(const Client& client, Order&& order) {
    zalvek::Battle battle = *client.world.battle;
    zalvek::Army army = client.world.army;
    return order(battle, army);
}

// The orders the player could give now, tried on copies: every refusal says why.
void checkOrders(const Client& client) {
    if (!client.world.battle) {
        return;
    }
    const zalvek::MoveResult takenBack =
        onCopies(client, [](zalvek::Battle& battle, zalvek::Army& army) { return battle.takeBackMove(army); });
    require(takenBack.success || !takenBack.message.empty(), "refused take-back has a message");
    if (!client.selectedUnit || !client.world.army.find(*client.selectedUnit)) {
        return;
    }
    const int id = *client.selectedUnit;
    const zalvek::Map& map = client.gameMap();
    if (const std::optional<zalvek::Hex> target = client.gameAt(client.camera.toWorld(client.mouse))) {
        const zalvek::MoveResult moved = onCopies(
            client, [&](zalvek::Battle& battle, zalvek::Army& army) { return battle.move(map, army, id, *target); });
        require(moved.success || !moved.message.empty(), "refused move has a message");
    }
    if (const std::optional<int> defender = client.unitAt(client.mouse)) {
        const zalvek::AttackPreview preview = client.world.battle->preview(map, client.world.army, id, *defender);
        require(preview.legal || !preview.message.empty(), "illegal attack preview has a message");
        const zalvek::CombatResult result = onCopies(client, [&](zalvek::Battle& battle, zalvek::Army& army) {
            return battle.attack(map, army, id, *defender);
        });
        require(result.success || !result.message.empty(), "refused attack has a message");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Session& s = session();
    const std::unique_ptr<Client> made = startClient(s);
    Client& client = *made;
    Bytes in(data, size);
    while (!in.empty() && client.running) {
        queueStep(in, s, client);
        SDL_Event event;
        while (zalvek::pollMergedEvent(event)) {
            client.event(event);
            client.render(s.renderer);
            checkInvariants(client);
        }
        SDL_RenderPresent(s.renderer);
        checkOrders(client);
    }
    return 0;
}
