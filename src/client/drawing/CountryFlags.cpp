/*
 * Reads the id list before the flag bitmap, since the number of ids determines the atlas height.
 */
#include "drawing/CountryFlags.hpp"

#include "DataFile.hpp"

namespace zalvek {

CountryFlags CountryFlags::load(SDL_Renderer* renderer, const std::filesystem::path& list,
                                const std::filesystem::path& atlas) {
    CountryFlags flags;
    flags.ids = loadNamed(list, [](const std::filesystem::path& path) {
        return parseDataFile(path, "Flaggendatei nicht lesbar: ").get<std::vector<std::string>>();
    });
    // With 17 ids the height is two rows, 48 pixels; an empty list gives 0.
    flags.texture = loadAtlas(renderer, atlas, {atlasWidth, atlasHeight(flags.ids.size()), false},
                              "Ungueltiger Flaggenatlas");
    return flags;
}

}  // namespace zalvek
