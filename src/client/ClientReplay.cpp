// Red's turn replayed in the client: its start, the frame clock, the camera and the input.

#include "ClientReplay.hpp"

#include "Client.hpp"
#include "TurnReplay.hpp"

#include <cmath>
#include <optional>

namespace zalvek {

namespace {

// The camera closes this share of its distance every panTauMs, and an event waits while its
// field lies further than panMargin inside the map area's edge.
constexpr double panTauMs = 120;
constexpr double panMargin = 70;
// The pan home covers a share of what is left and so only approaches its goal; within this
// distance skipReplay sets the exact position and the replay can end.
constexpr double homeSlack = 1;

// Decides whether a replay is worth starting, not which events it gets: startReplay hands over the
// whole list once one event qualifies. The kinds are the same ones for which focusOf gives a
// point.
bool needsReplay(const BattleEvent& event) {
    return event.kind == EventKind::Move || event.kind == EventKind::Attack || event.kind == EventKind::Destroyed ||
           event.kind == EventKind::Capture;
}

// The world point the camera follows for the event, if it has one.
std::optional<Point> focusOf(const Client& client, const BattleEvent& event) {
    switch (event.kind) {
    case EventKind::Move:
        // The replay's own unit is used, so the camera follows it along its slide. A unit missing
        // from that list falls back to the first field of the path, which must not be empty.
        for (const Unit& unit : client.replay->units()) {
            if (unit.id == event.unit) {
                return client.unitWorld(unit);
            }
        }
        return client.gameWorld(event.path.front());
    case EventKind::Attack:
        return client.gameWorld(event.path.back());
    case EventKind::Destroyed:
    case EventKind::Capture:
        return client.gameWorld(event.path.front());
    default:
        return std::nullopt;
    }
}

// Moves the camera part of the way by (dx, dy) pixels, as far as the frame's time step allows.
void panBy(Client& client, double dx, double dy, std::uint32_t stepMs) {
    // The exponential makes the pan independent of the frame rate: a 16 ms step covers about 12.5
    // percent of the distance, 120 ms about 63 percent, and two short steps as much as one of
    // their sum.
    const double share = 1 - std::exp(-static_cast<double>(stepMs) / panTauMs);
    client.camera.x += dx * share;
    client.camera.y += dy * share;
}

}  // namespace

void startReplay(Client& client, std::vector<Unit> units, std::vector<Objective> objectives, std::size_t firstEvent) {
    std::vector<BattleEvent> events = client.world.battle->eventsSince(firstEvent);
    // An empty list counts as none too, so without a visible event no replay is created and the
    // camera stays untouched.
    if (std::none_of(events.begin(), events.end(), needsReplay)) {
        return;
    }
    client.replay = std::make_unique<TurnReplay>(std::move(units), std::move(objectives), std::move(events));
    client.replay->cameraHome = {client.camera.x, client.camera.y};
    // replayInput swallows the button's release, so a drag still under way would not see its end.
    client.dragging = false;
}

void advanceReplay(Client& client, std::uint32_t now) {
    if (!client.replay) {
        return;
    }
    TurnReplay& replay = *client.replay;
    const BattleEvent* event = replay.current();
    // Without an event or with the units hidden there is nothing to follow, so the clock runs on
    // without holding.
    const std::optional<Point> focus = event && client.unitsVisible() ? focusOf(client, *event) : std::nullopt;
    bool held = false;
    if (focus) {
        const Point at = replayScreen(client, *focus);
        const SDL_Rect area = client.viewport();
        if (at.x < area.x + panMargin || at.x > area.x + area.w - panMargin || at.y < area.y + panMargin ||
            at.y > area.y + area.h - panMargin) {
            const Point centre = client.mapCenter();
            panBy(client, centre.x - at.x, centre.y - at.y, replay.lastStep());
            // Remembers that the replay itself moved the camera; only then do the end and
            // skipReplay bring it home.
            replay.cameraAway = true;
            held = true;
        }
    }
    // The clock is fed even while the camera travels; held tells the replay to let the event wait.
    replay.advanceTo(now, held);
    if (!replay.done()) {
        return;
    }
    const double dx = replay.cameraHome.x - client.camera.x;
    const double dy = replay.cameraHome.y - client.camera.y;
    // After the last event the replay stays alive for the way back, one pan per call, until the
    // camera is within homeSlack.
    if (replay.cameraAway && std::hypot(dx, dy) > homeSlack) {
        panBy(client, dx, dy, replay.lastStep());
        return;
    }
    skipReplay(client);
}

void skipReplay(Client& client) {
    // The home position lives in the replay, so it is read before the reset. Without a replay the
    // call merely updates the hover.
    if (client.replay && client.replay->cameraAway) {
        client.camera.x = client.replay->cameraHome.x;
        client.camera.y = client.replay->cameraHome.y;
    }
    client.replay.reset();
    client.updateHover();
}

// Does not check whether a replay runs, so the caller must ask only while one does, or ordinary
// keys and clicks would be swallowed.
bool replayInput(Client& client, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_WINDOWEVENT:
    case SDL_MOUSEMOTION:
        return false;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_SPACE || event.key.keysym.sym == SDLK_ESCAPE) {
            skipReplay(client);
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
        skipReplay(client);
        return true;
    default:
        return true;
    }
}

// The reference points into the replay or the army, so it must not be kept across the end of a
// replay.
const std::vector<Unit>& shownUnits(const Client& client) {
    return client.replay ? client.replay->units() : client.world.army.units();
}

const std::vector<Objective>& shownObjectives(const Client& client) {
    static const std::vector<Objective> none;
    return client.replay ? client.replay->objectives() : client.world.battle ? client.world.battle->objectives() : none;
}

Point replayScreen(const Client& client, Point world) {
    Point at = client.camera.toScreen(world);
    if (client.world.map.wraps()) {
        const double period = client.world.map.period() * client.camera.scale * client.camera.horizontalScale;
        // Shifts by whole periods: with a period of 1000 pixels and the centre at 500, a point at
        // 1300 moves to 300.
        at.x -= std::round((at.x - client.mapCenter().x) / period) * period;
    }
    return at;
}

Point Client::unitWorld(const Unit& unit) const {
    const std::optional<TurnReplay::Slide> slide = replay ? replay->slide(unit.id) : std::nullopt;
    if (!slide) {
        return gameWorld(unit.position);
    }
    const Point a = gameWorld(slide->from);
    Point b = gameWorld(slide->to);
    if (world.map.wraps()) {
        const double period = world.map.period();
        // Takes the short way across the date line: with a period of 1000, a slide from 990 to 10
        // runs to 1010 and is at 1000 halfway, not at 500.
        b.x -= std::round((b.x - a.x) / period) * period;
    }
    return {a.x + (b.x - a.x) * slide->fraction, a.y + (b.y - a.y) * slide->fraction};
}

}  // namespace zalvek
