#pragma once

#include <SDL.h>

namespace zalvek {

class Client;

// What the map layers of one frame draw into: the renderer, and whether it is SDL's software
// renderer. For that one the layers that can compose their pixels on the CPU do, and geometry
// follows its cut of vertex positions down to whole pixels. Decided once a frame, where the
// renderer is known.
struct LayerCanvas {
    SDL_Renderer* renderer = nullptr;
    bool software = false;

    static LayerCanvas of(SDL_Renderer* renderer);
};

// One layer of the map area: it reads the client's state and owns whatever it keeps between
// frames (textures, pixel buffers, tiles, the key they were drawn for).
class MapLayer {
public:
    MapLayer() = default;
    MapLayer(const MapLayer&) = delete;
    MapLayer& operator=(const MapLayer&) = delete;
    virtual ~MapLayer() = default;

    // Whether the layer has anything to show in the client's current view.
    virtual bool shown(const Client& client) const = 0;
    // Draws the layer into the canvas; the caller has clipped it to the map area.
    virtual void draw(const Client& client, const LayerCanvas& canvas) = 0;
    // Forgets what it keeps between frames; the next draw starts afresh. Layers that keep
    // nothing have nothing to drop.
    virtual void dropCache() {}
    // Draws the layer when the view shows it: the one way the frame and the client's own
    // drawing calls reach a layer.
    void drawShown(const Client& client, const LayerCanvas& canvas) {
        if (shown(client)) {
            draw(client, canvas);
        }
    }

    // Whether this frame's draw has work that reads only the client's state and writes only
    // this layer. The frame then runs prepareAhead on another thread while the layers before
    // this one draw; every SDL call stays on the thread that draws.
    virtual bool aheadDue(const Client&, const LayerCanvas&) const { return false; }
    virtual void prepareAhead(const Client&) {}
};

}  // namespace zalvek
