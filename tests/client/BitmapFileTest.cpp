// The one loader of every bitmap atlas: each failure names the file, and an accepted atlas
// gets the texture settings its shape asks for.
#include "../engine/GeoFixtures.hpp"
#include "Canvas.hpp"
#include "startup/BitmapFile.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace zalvek {
namespace {

const char* const invalid = "Ungueltiges Testbild";

// Writes a BMP of the size, with or without an alpha channel.
std::function<void(const std::filesystem::path&)> bitmap(int width, int height, bool alpha) {
    return [=](const std::filesystem::path& path) {
        const Surface surface(SDL_CreateRGBSurfaceWithFormat(
                                  0, width, height, 32, alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888),
                              SDL_FreeSurface);
        ASSERT_EQ(SDL_SaveBMP(surface.get(), path.string().c_str()), 0) << SDL_GetError();
    };
}

void text(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// What a load ends with: the texture, "Grafik nicht lesbar: " and the path, the path, "Keine
// lesbare BMP-Datei" and SDL's reason, or the path and the shape's message.
enum class Outcome { Accepted, Unreadable, SdlReason, Invalid };

TEST(BitmapFile, EveryFailureNamesTheFile) {
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> write;
        AtlasShape shape;
        Outcome outcome;
    } cases[] = {
        {"missing", [](const auto&) {}, {8, 4, true}, Outcome::Unreadable},
        {"directory", [](const auto& path) { std::filesystem::create_directory(path); }, {8, 4, true},
         Outcome::Unreadable},
        {"not a BMP", [](const auto& path) { text(path, "{\"schema_version\": 1}"); }, {8, 4, true},
         Outcome::SdlReason},
        {"cut off",
         [](const auto& path) {
             bitmap(64, 64, true)(path);
             std::filesystem::resize_file(path, 200);
         },
         {64, 64, true}, Outcome::SdlReason},
        {"too narrow", bitmap(7, 4, true), {8, 4, true}, Outcome::Invalid},
        {"too high", bitmap(8, 5, true), {8, 4, true}, Outcome::Invalid},
        {"no alpha for a translucent atlas", bitmap(8, 4, false), {8, 4, true}, Outcome::Invalid},
        {"opaque atlas of another size", bitmap(8, 8, false), {8, 4, false}, Outcome::Invalid},
        {"translucent atlas", bitmap(8, 4, true), {8, 4, true}, Outcome::Accepted},
        {"opaque atlas without alpha", bitmap(8, 4, false), {8, 4, false}, Outcome::Accepted},
    };
    Canvas canvas(8, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = testing::testPath("atlas.bmp");
        std::filesystem::remove_all(path);
        c.write(path);
        const std::string message = testing::errorOf([&] { loadAtlas(canvas.renderer(), path, c.shape, invalid); });
        switch (c.outcome) {
        case Outcome::Accepted: EXPECT_EQ(message, "kein Fehler"); break;
        case Outcome::Unreadable: EXPECT_EQ(message, "Grafik nicht lesbar: " + path.string()); break;
        case Outcome::Invalid: EXPECT_EQ(message, path.string() + ": " + invalid); break;
        case Outcome::SdlReason:
            // German first, SDL's English reason only as a detail in brackets.
            EXPECT_EQ(message.rfind(path.string() + ": Keine lesbare BMP-Datei (", 0), 0u) << message;
            EXPECT_GT(message.size(), path.string().size() + 28) << message;
            EXPECT_EQ(message.back(), ')') << message;
            break;
        }
    }
}

// Translucent atlases are drawn at every size, so they blend and scale linearly; flags are
// copied pixel for pixel and keep nearest scaling.
TEST(BitmapFile, TextureSettingsFollowTheShape) {
    Canvas canvas(8, 8);
    const std::filesystem::path path = testing::testPath("atlas.bmp");
    for (const bool translucent : {true, false}) {
        SCOPED_TRACE(translucent ? "translucent" : "opaque");
        bitmap(8, 4, translucent)(path);
        const Texture texture = loadAtlas(canvas.renderer(), path, {8, 4, translucent}, invalid);
        SDL_ScaleMode scale{};
        ASSERT_EQ(SDL_GetTextureScaleMode(texture.get(), &scale), 0);
        EXPECT_EQ(scale, translucent ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_BlendMode blend{};
        ASSERT_EQ(SDL_GetTextureBlendMode(texture.get(), &blend), 0);
        EXPECT_EQ(blend, translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
}

}  // namespace
}  // namespace zalvek
