/*
 * Draws the marks for the one battle event the replay currently stands on. It keeps no state: the
 * event and its progress are read from client.replay on every draw, and the event's kind decides
 * which entries of its path are used and how. Blinking follows the event's progress, not a clock
 * of its own.
 */
#include "layers/ReplayLayer.hpp"

#include "Client.hpp"
#include "ClientReplay.hpp"
#include "TurnReplay.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "layers/TileCursorLayer.hpp"

#include <cmath>
#include <string>

namespace zalvek {

namespace {

constexpr SDL_Color fire{255, 170, 60, 255};
constexpr SDL_Color loss{255, 235, 220, 255};
// A blinking mark is on for this many of every two steps of the event's time.
constexpr int blinkSteps = 6;
// Loss numbers stand this far above a unit's centre.
constexpr int lossRise = 34;
// In plain pixels: the cross stays 28 wide at any interface scale, while the loss labels grow.
constexpr int crossHalf = 14;

// Thickness comes from repeating the line shifted sideways and again up and down, so both steep
// and flat lines get thicker. Width 3 gives shifts -1 to 1, width 1 only 0; an even width 2 also
// gives -1 to 1.
void line(SDL_Renderer* renderer, Point a, Point b, SDL_Color color, int width) {
    sdlCheck(SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a));
    for (int d = -width / 2; d <= width / 2; ++d) {
        sdlCheck(SDL_RenderDrawLine(renderer, static_cast<int>(a.x) + d, static_cast<int>(a.y),
                                    static_cast<int>(b.x) + d, static_cast<int>(b.y)));
        sdlCheck(SDL_RenderDrawLine(renderer, static_cast<int>(a.x), static_cast<int>(a.y) + d,
                                    static_cast<int>(b.x), static_cast<int>(b.y) + d));
    }
}

// The loss over the unit, in the font's double size times the interface scale `u`.
void lossLabel(SDL_Renderer* renderer, Point at, int value, int u) {
    std::string label(1, '-');
    label += std::to_string(value);
    // The fixed start roughly centres a one-digit loss, 22 * u wide; longer numbers grow to the
    // right.
    const int x = static_cast<int>(at.x) - 10 * u;
    const int y = static_cast<int>(at.y) - lossRise * u;
    // "-12" has three characters, so its backing is 42 * u wide, with a margin of 3 * u around the
    // text.
    rect(renderer, {x - 3 * u, y - 3 * u, (static_cast<int>(label.size()) * 12 + 6) * u, 20 * u}, frame::bar);
    text(renderer, x, y, label, loss, 2 * u);
}

}  // namespace

bool ReplayLayer::shown(const Client& client) const { return client.replay && client.replay->current(); }

void ReplayLayer::draw(const Client& client, const LayerCanvas& canvas) {
    const BattleEvent* event = client.replay ? client.replay->current() : nullptr;
    if (event == nullptr) {
        return;
    }
    SDL_Renderer* renderer = canvas.renderer;
    // Even twelfths of the progress are on, odd ones off: 0.05 gives 0 and shows the mark, 0.1
    // gives 1 and hides it.
    const bool blinkOn = static_cast<int>(client.replay->progress() * blinkSteps * 2) % 2 == 0;
    const auto screen = [&](Hex field) { return replayScreen(client, client.gameWorld(field)); };
    switch (event->kind) {
    case EventKind::Move:
        // Writing i + 1 < size() avoids the unsigned wrap of size() - 1, so an empty path draws
        // nothing.
        for (std::size_t i = 0; i + 1 < event->path.size(); ++i) {
            line(renderer, screen(event->path[i]), screen(event->path[i + 1]), frame::red, 1);
        }
        break;
    case EventKind::Attack: {
        // An attack's path must hold the shooter's field first and the target's second.
        const Point shooter = screen(event->path[0]);
        const Point target = screen(event->path[1]);
        line(renderer, shooter, target, fire, 3);
        lossLabel(renderer, target, event->defenderLoss, client.uiScale);
        if (event->attackerLoss > 0) {
            lossLabel(renderer, shooter, event->attackerLoss, client.uiScale);
        }
        break;
    }
    case EventKind::Destroyed:
        if (blinkOn) {
            const Point at = screen(event->path.front());
            line(renderer, {at.x - crossHalf, at.y - crossHalf}, {at.x + crossHalf, at.y + crossHalf}, fire, 3);
            line(renderer, {at.x - crossHalf, at.y + crossHalf}, {at.x + crossHalf, at.y - crossHalf}, fire, 3);
        }
        break;
    case EventKind::Capture:
        if (blinkOn) {
            TileCursorLayer::highlight(client, renderer, event->path.front(), frame::sideColor(event->side));
        }
        break;
    default:
        break;
    }
}

}  // namespace zalvek
