// The battle log box over the unit list: every entry of the battle, scrolled by wheel and keys.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "panel/BattleLogInput.hpp"
#include "panel/BattleLogView.hpp"

#include <algorithm>

namespace zalvek {

namespace {

// The view refers to the log's entries and does not copy them, so it is built anew for each use
// and must not outlive the battle.
BattleLogView logView(const Battle& battle, const PanelLayout& parts) { return {battle.log(), parts.logLinesHeight}; }

}  // namespace

// An empty logTop means the box follows the newest entry. A stored top is capped at the last
// useful one, so 12 becomes 9 if the box has since grown taller. The battle must exist; callers
// check that first.
std::size_t logFirst(const Client& client) {
    const std::size_t newest = logView(*client.world.battle, client.layout()).newestFirst();
    return client.logTop ? std::min(*client.logTop, newest) : newest;
}

void scrollLog(Client& client, long entries) {
    if (!client.world.battle) {
        return;
    }
    const long newest = static_cast<long>(logView(*client.world.battle, client.layout()).newestFirst());
    // Signed arithmetic lets a large step back go below zero before the clamp stops it at the
    // oldest entry.
    const long first = std::clamp(static_cast<long>(logFirst(client)) + entries, 0L, newest);
    // Storing the newest position as a number would pin the box there when entries arrive. With
    // newest 20, moving 5 on from 18 is clamped to 20 and clears logTop instead.
    client.logTop = first == newest ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(first));
}

bool logKey(Client& client, SDL_Keycode key) {
    if (!client.showLog || !client.world.battle) {
        return false;
    }
    const BattleLogView view = logView(*client.world.battle, client.layout());
    // One entry stays in sight between pages: 8 shown entries move the box by 7. The minimum of 1
    // keeps paging alive when a single long entry fills the box.
    const long page = std::max(1L, static_cast<long>(view.shown(logFirst(client))) - 1);
    switch (key) {
    case SDLK_PAGEUP:
        scrollLog(client, -page);
        return true;
    case SDLK_PAGEDOWN:
        scrollLog(client, page);
        return true;
    case SDLK_HOME:
        // The log's full length is at least as large as any top index, so the clamp in scrollLog
        // always ends at entry 0.
        scrollLog(client, -static_cast<long>(client.world.battle->log().size()));
        return true;
    case SDLK_END:
        client.logTop.reset();
        return true;
    default:
        return false;
    }
}

void Client::renderBattleLog(SDL_Renderer* renderer) const {
    if (!showLog || !world.battle) {
        return;
    }
    const PanelLayout parts = layout();
    rect(renderer, parts.battleLog, frame::bar);
    text(renderer, parts.logHeading.x, parts.logHeading.y, "KAMPFPROTOKOLL - H", gold, 1);
    const BattleLogView view = logView(*world.battle, parts);
    const std::size_t first = logFirst(*this);
    for (const LogLine& line : view.lines(first, parts.logLines.y)) {
        text(renderer, parts.logLines.x, line.y, line.text, ink, 1);
    }
    const std::size_t total = world.battle->log().size();
    // Positions count from 1: first 4 with 6 shown reads 5-10. shown applies the same fitting rule
    // as lines, so the range matches the entries drawn above.
    const std::string position = std::to_string(first + 1) + "-" + std::to_string(first + view.shown(first)) +
                                 " VON " + std::to_string(total) + "  RAD/BILD AUF/AB";
    text(renderer, parts.logPosition.x, parts.logPosition.y, position, muted, 1);
}

}  // namespace zalvek
