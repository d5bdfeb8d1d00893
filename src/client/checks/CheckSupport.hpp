#pragma once

// Shared pieces of the built-in checks: the assertion, the success line, synthetic input handed
// to the client like the run loop's events, and an off-screen target to draw into.

#include "Client.hpp"
#include "InputEvents.hpp"
#include "Sdl.hpp"
#include "WorldProjection.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zalvek::checks {

// Where the operation focus and many checks look: the centre of Vienna (longitude, latitude).
inline constexpr Point vienna{16.3738, 48.2082};

inline void require(bool condition, const std::string& message) {
    if (!condition) {
        throw std::runtime_error(message);
    }
}

inline void pass(const std::string& what) {
    std::cout << "PASS SDL: " << what << '\n' << std::flush;
}

// A number as the failure messages show it: the stream's default format.
inline std::string number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// The first lake or river arm of that name, or null.
inline const Country* lakeNamed(const Client& client, const std::string& name) {
    const std::vector<Country>& areas = client.world.lakes.areas();
    const auto found = std::find_if(areas.begin(), areas.end(), [&](const Country& c) { return c.name == name; });
    return found == areas.end() ? nullptr : &*found;
}

inline Point rounded(Point p) {
    return {std::round(p.x), std::round(p.y)};
}

// The copy of a world point nearest to another one; on a wrapping map the copies repeat every
// period, and the camera may show any of them.
inline Point nearestCopy(const Client& client, Point world, Point near) {
    if (!client.world.map.wraps()) {
        return world;
    }
    const double period = client.world.map.period();
    return {world.x + std::round((near.x - world.x) / period) * period, world.y};
}

// The middle of the side panel, level with the map area's centre, in drawable pixels.
inline Point panelMiddle(const Client& client) {
    const PanelLayout parts = client.layout();
    const SDL_Rect panel = parts.drawable(parts.panel);
    return {panel.x + panel.w * 0.5, client.mapCenter().y};
}

inline void hoverAt(Client& client, Point at) {
    client.event(motionEvent(at));
}

// A user's click: the mouse moves there, the button goes down and up again.
inline void click(Client& client, Point at, Uint8 button = SDL_BUTTON_LEFT) {
    hoverAt(client, at);
    client.event(buttonEvent(SDL_MOUSEBUTTONDOWN, button, at));
    client.event(buttonEvent(SDL_MOUSEBUTTONUP, button, at));
}

// Shows the geographic point (longitude, latitude) in the middle of the map area at the scale
// and rests the mouse on it.
inline void hoverGeography(Client& client, Point geography, double scale) {
    const Point world = worldOfGeography(client.world.map, geography);
    client.centerOn(world, scale);
    hoverAt(client, rounded(client.camera.toScreen(world)));
}

inline void press(Client& client, SDL_Keycode key) {
    client.event(keyEvent(key));
}

// While it lives, the map shows no cities: checks of other layers turn off the city layer they
// do not test, whose labels take the mouse and cover the pixels where they stand.
class CitiesHidden {
public:
    explicit CitiesHidden(Client& client) : client_(client), shown_(client.citiesVisible) {
        client_.citiesVisible = false;
    }
    ~CitiesHidden() { client_.citiesVisible = shown_; }
    CitiesHidden(const CitiesHidden&) = delete;
    CitiesHidden& operator=(const CitiesHidden&) = delete;

private:
    Client& client_;
    bool shown_;
};

// While it lives, drawing goes into a texture of the window's size instead of the frame.
class OffscreenTarget {
public:
    OffscreenTarget(SDL_Renderer* renderer, int width, int height)
        : renderer(renderer),
          previous(SDL_GetRenderTarget(renderer)),
          texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height)) {
        if (!texture) {
            throw std::runtime_error(SDL_GetError());
        }
        sdlCheck(SDL_SetRenderTarget(renderer, texture.get()));
    }
    ~OffscreenTarget() { SDL_SetRenderTarget(renderer, previous); }

    // Fills the target with opaque black, so whatever is drawn next shows against it.
    void clear() const {
        sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
        sdlCheck(SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255));
        sdlCheck(SDL_RenderClear(renderer));
    }

    // The pixels of the rectangle, row by row, as 0xAARRGGBB.
    std::vector<std::uint32_t> pixels(SDL_Rect area) const {
        std::vector<std::uint32_t> read(static_cast<std::size_t>(area.w) * area.h);
        sdlCheck(SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, read.data(), area.w * 4));
        return read;
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

private:
    SDL_Renderer* renderer;
    SDL_Texture* previous;
    Texture texture;
};

// The groups of the check sequence, each in the file named in its comment.

// ClientChecksView: the regular grid and field picking; the camera after zooms, drags, keyboard
// pans and minimap clicks; the operation focus; clicks on repeated world copies.
void checkRegularGrid(Client& client);
void checkCameraStability(Client& client);
void checkConstantScale(Client& client);
void checkOperationFocus(Client& client);
void checkWorldCopyClick(Client& client);

// ClientChecksOverview: the world overview raster's spans and its reuse after a pan.
void checkOverviewSpans(Client& client);
void checkOverviewScroll(Client& client, SDL_Renderer* renderer);

// ClientChecksUnits: unit counters and symbols at every zoom; selection, range, move and turn change; an
// attack click with return fire, the decided battle and the restart.
void checkUnitSymbols(Client& client, SDL_Renderer* renderer);
void checkUnitOrders(Client& client);
void checkBattleClick(Client& client);

// ClientChecksWaters: seas and inland water under the mouse.
void checkSeaNames(Client& client);
void checkInlandWater(Client& client);
// ClientChecksLakes: lake names under the mouse, river arms, detail water and its colour.
void checkLakeNames(Client& client, SDL_Renderer* renderer);
void checkLakeWater(Client& client, SDL_Renderer* renderer);

// ClientChecksTerritories: countries under the mouse over water gaps, added islands and
// shores, disputed borders, coastal waters and Norway's waters.
void checkWaterGaps(Client& client);
void checkIslandsAndShores(Client& client);
void checkRecognisedBorders(Client& client);
void checkCoastalWaters(Client& client);
void checkNorwegianWaters(Client& client);

// ClientChecksTerrain: the terrain pieces at the detail zoom and the raster zoomed out.
void checkTerrainAroundStockerau(Client& client, SDL_Renderer* renderer);

// ClientChecksCities: focus by name, marker picking, the city toggle.
void checkCitySites(Client& client);
void checkCityIcons(Client& client, SDL_Renderer* renderer);
void checkCityFocus(Client& client);

// ClientChecksRivers: river names under the mouse, bridge building.
void checkRiverNames(Client& client);
void checkBridgeBuilding(Client& client);

}  // namespace zalvek::checks
