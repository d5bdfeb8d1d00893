#pragma once

#include "Battle.hpp"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace zalvek {

class Client;

// Red's turn in the client: the replay starts once the opponent has played, moves on with the
// frame clock, takes the camera to an event outside the view and back, and ends on Space,
// Escape or a click; any other input is ignored while it runs.
void startReplay(Client& client, std::vector<Unit> units, std::vector<Objective> objectives, std::size_t firstEvent);
void advanceReplay(Client& client, std::uint32_t now);
void skipReplay(Client& client);
// Whether the replay took the event: true for everything but window, quit and mouse motion events.
bool replayInput(Client& client, const SDL_Event& event);

// The units and objectives the map shows: the replay's while it runs, else the battle's.
const std::vector<Unit>& shownUnits(const Client& client);
const std::vector<Objective>& shownObjectives(const Client& client);
// The screen position of a world point's copy nearest the map area's centre.
Point replayScreen(const Client& client, Point world);

}  // namespace zalvek
