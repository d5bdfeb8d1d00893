#pragma once

#include "Client.hpp"
#include "EventPump.hpp"
#include "layers/MapLayers.hpp"

#include <SDL.h>

#include <iostream>
#include <stdexcept>
#include <string>

namespace zalvek {

// Measures frames around Vienna, or around the named city with it and its country selected, at
// three zoom levels while the view pans or zooms each frame, and prints one line per level. The
// first five frames of a level warm the caches and are not counted. Closing the window ends
// the benchmark as failed.
inline void runFrameBenchmark(Client& client, SDL_Renderer* renderer, bool zooming, const std::string& city) {
    SDL_RenderSetVSync(renderer, 0);
    client.layers->countryBorder.timeDraws(true);
    constexpr int frames = 25;
    constexpr int warmUp = 5;
    for (const double scale : {0.1, 4.0, 18.0}) {
        client.focusGeography({16.3738, 48.2082}, scale);
        if (!city.empty()) {
            client.focusCity(city);
            client.centerOn(client.cityWorld(*client.selectedCity), scale);
            client.selectedCountry = client.world.countries.at(client.world.cities[*client.selectedCity].geography);
        }
        client.mouse = client.mapCenter();
        double elapsed = 0;
        double border = 0;
        double borderDraws = 0;
        for (int frame = 0; frame < frames; ++frame) {
            const Uint64 start = SDL_GetPerformanceCounter();
            if (zooming) {
                client.zoom(frame % 2 == 1 ? 1 / 1.15 : 1.15, client.mouse);
            } else {
                client.camera.x += 8;
                client.camera.y += 3;
            }
            client.updateHover();
            client.render(renderer);
            SDL_RenderPresent(renderer);
            if (frame >= warmUp) {
                elapsed += static_cast<double>(SDL_GetPerformanceCounter() - start) /
                           static_cast<double>(SDL_GetPerformanceFrequency()) * 1000.0;
                border += client.layers->countryBorder.milliseconds();
                borderDraws += static_cast<double>(client.layers->countryBorder.drawCalls());
            }
            if (quitRequested()) {
                throw std::runtime_error(windowClosedEarly);
            }
        }
        const double counted = frames - warmUp;
        std::cout << (zooming ? "ZOOM at " : "PAN zoom ") << scale << ": " << elapsed / counted
                  << " ms/frame; border " << border / counted << " ms; " << borderDraws / counted
                  << " border draws/frame\n";
    }
    std::cout << std::flush;
}

}  // namespace zalvek
