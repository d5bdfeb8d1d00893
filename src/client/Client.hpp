#pragma once

#include "Map.hpp"

#include <SDL.h>

#include <stdexcept>

namespace zalvek {

// The one client: owns the loaded world and all view state, answers events and draws frames.
class Client {
public:
    explicit Client(Map loaded) : map(std::move(loaded)) {}

    void event(const SDL_Event& event) {
        if (event.type == SDL_QUIT) {
            running = false;
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            width = event.window.data1;
            height = event.window.data2;
        }
    }

    void render(SDL_Renderer* renderer) {
        if (SDL_SetRenderDrawColor(renderer, 19, 31, 34, 255) != 0 || SDL_RenderClear(renderer) != 0) {
            throw std::runtime_error(SDL_GetError());
        }
    }

    Map map;
    bool running = true;
    int width = 1280;
    int height = 850;
};

}  // namespace zalvek
