#pragma once

#include "drawing/Font.hpp"
#include "Sdl.hpp"
#include "startup/BitmapFile.hpp"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace zalvek {

// The flag atlas: a list of country ids, and a bitmap holding their flags in that order, 16 per
// row of 32 x 24 pixel cells.
class CountryFlags {
public:
    static constexpr int columns = 16;
    static constexpr int flagWidth = 32;
    static constexpr int flagHeight = 24;
    static constexpr int atlasWidth = columns * flagWidth;

    // The atlas height for this many flags: whole rows of cells.
    static constexpr int atlasHeight(std::size_t flags) {
        return static_cast<int>((flags + columns - 1) / columns) * flagHeight;
    }

    // The flags of the id list at `list` (a JSON array of strings) in the atlas at `atlas`.
    static CountryFlags load(SDL_Renderer* renderer, const std::filesystem::path& list,
                             const std::filesystem::path& atlas);

    // The flag of `id` in a muted frame with its top left corner at (x, y); nothing for an id
    // without a flag.
    void draw(SDL_Renderer* renderer, const std::string& id, int x, int y) const {
        const auto found = std::find(ids.begin(), ids.end(), id);
        if (found == ids.end() || !texture) {
            return;
        }
        const int index = static_cast<int>(found - ids.begin());
        rect(renderer, {x - 1, y - 1, flagWidth + 2, flagHeight + 2}, muted);
        const SDL_Rect cell{index % columns * flagWidth, index / columns * flagHeight, flagWidth, flagHeight};
        const SDL_Rect target{x, y, flagWidth, flagHeight};
        sdlCheck(SDL_RenderCopy(renderer, texture.get(), &cell, &target));
    }

    const std::vector<std::string>& flagIds() const { return ids; }

private:
    Texture texture;
    std::vector<std::string> ids;
};

}  // namespace zalvek
