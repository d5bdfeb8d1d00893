#pragma once

#include <SDL.h>

namespace zalvek {

class Client;

// The interaction checks of --smoke-test and --testmode against the loaded world. Each passed
// check prints one "PASS SDL: " line; the first failed one throws with its message.

// Queues an event as if it came from the system; a refused event throws with SDL's message.
void push(SDL_Event event);
// The scripted input that the frame loop then handles like real input: a click, a zoom and a
// drag at the check target.
void smokeEvents(const Client& client);
// During start-up: the whole world is shown, nothing is selected, and Vienna's country is
// hovered on the map but not through the side panel. Ends with the view fitted again.
void smokeStartView(Client& client);
// What the scripted input must have done: selected and hovered the target, zoomed in from
// `initialScale` around the mouse and dragged the map along with it.
void smokeInputEffects(const Client& client, double initialScale);
// Austria's border at several zooms, from its cache, in a world copy and not over the Attersee.
void smokeCountryBorders(Client& client, SDL_Renderer* renderer);
// The check sequence, the border checks first; afterwards army, battle, camera, selections and
// hover are as before.
void smokeWorldControls(Client& client, SDL_Renderer* renderer);

}  // namespace zalvek
