// The floor under every frame of the program: a full-window streaming texture uploaded, copied
// and presented, with the window and renderer the program itself creates
// (1280 x 850 or the size given as WIDTHxHEIGHT, accelerated with software fallback, vsync off).
// Frames of the program's own benchmarks are judged as a multiple of this figure, which follows
// the machine's load. Prints "FLOOR: <ms> ms/frame" as the mean of 20 frames after 5 warm-up frames.

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int defaultWidth = 1280;
constexpr int defaultHeight = 850;
constexpr int frames = 25;
constexpr int warmUp = 5;

void check(int result) {
    if (result != 0) {
        throw std::runtime_error(SDL_GetError());
    }
}

double floorMilliseconds(int width, int height) {
    const std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN),
        SDL_DestroyWindow);
    if (!window) {
        throw std::runtime_error(SDL_GetError());
    }
    SDL_Renderer* created = SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED);
    if (created == nullptr) {
        created = SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE);
    }
    const std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(created, SDL_DestroyRenderer);
    if (!renderer) {
        throw std::runtime_error(SDL_GetError());
    }
    const std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> texture(
        SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height),
        SDL_DestroyTexture);
    if (!texture) {
        throw std::runtime_error(SDL_GetError());
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    double elapsed = 0;
    for (int frame = 0; frame < frames; ++frame) {
        // A different picture every frame, so nothing can be skipped; computing it is not timed.
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u + frame);
        }
        const Uint64 start = SDL_GetPerformanceCounter();
        check(SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), width * 4));
        check(SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr));
        SDL_RenderPresent(renderer.get());
        if (frame >= warmUp) {
            elapsed += static_cast<double>(SDL_GetPerformanceCounter() - start) /
                       static_cast<double>(SDL_GetPerformanceFrequency()) * 1000.0;
        }
    }
    return elapsed / (frames - warmUp);
}

}  // namespace

int main(int argc, char** argv) {
    int width = defaultWidth;
    int height = defaultHeight;
    char end = 0;
    if (argc > 1 && (std::sscanf(argv[1], "%dx%d%c", &width, &height, &end) != 2 || width <= 0 || height <= 0)) {
        std::cerr << "usage: UploadFloorBenchmark [WIDTHxHEIGHT]\n";
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << SDL_GetError() << '\n';
        return 1;
    }
    int status = 0;
    try {
        std::cout << "FLOOR: " << floorMilliseconds(width, height) << " ms/frame\n";
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        status = 1;
    }
    SDL_Quit();
    return status;
}
