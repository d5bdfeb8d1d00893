// The committed bitmap atlases, loaded the way the client loads them: SDL_LoadBMP_RW on
// the file, then a texture on a renderer with alpha blending.
#include "../engine/GeoFixtures.hpp"
#include "Canvas.hpp"
#include "drawing/CityGraphics.hpp"
#include "drawing/CountryFlags.hpp"
#include "drawing/Font.hpp"
#include "drawing/TerrainDisplay.hpp"
#include "drawing/TerrainIcons.hpp"
#include "Sdl.hpp"
#include "startup/DataFiles.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zalvek {
namespace {

const std::filesystem::path dataDir = ZALVEK_DATA_DIR;

// Lets a test leave through a fatal assertion without leaking its surface; unique_ptr does not
// call the deleter for null.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface loadBmp(const std::string& name) {
    const std::string path = (dataDir / name).string();
    // The 1 hands the file stream to SDL, which closes it whether or not the bitmap loads. A
    // failed load yields a null Surface, so tests check it before use and report SDL_GetError().
    return Surface(SDL_LoadBMP_RW(SDL_RWFromFile(path.c_str(), "rb"), 1));
}

// RGBA bytes of a surface in memory order r, g, b, a, for pixel read-backs.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;

    // Four bytes per pixel, rows without gaps: in an image 4 pixels wide, (1, 2) starts at byte (2
    // * 4 + 1) * 4 = 36. Coordinates are not checked, so callers must stay inside the image.
    const uint8_t* at(int x, int y) const { return &bytes[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t alpha(int x, int y) const { return at(x, y)[3]; }
};

Pixels pixelsOf(SDL_Surface* surface) {
    // RGBA32 names the byte order in memory, not the order within a 32-bit word, so the channel
    // offsets hold on little- and big-endian machines alike.
    Surface rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        throw std::runtime_error(SDL_GetError());
    }
    Pixels pixels{rgba->w, rgba->h, std::vector<uint8_t>(static_cast<size_t>(rgba->w) * rgba->h * 4)};
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because SDL may pad rows: the source advances by pitch, the target by
        // exactly w * 4 bytes.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, pixels.bytes.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
    }
    return pixels;
}

// Opaque pixels inside one cell of an atlas.
int opaqueCount(const Pixels& pixels, SDL_Rect cell) {
    int count = 0;
    for (int y = cell.y; y < cell.y + cell.h; ++y) {
        for (int x = cell.x; x < cell.x + cell.w; ++x) {
            // The comparison adds 1 or 0. Only full opacity counts; a pixel of alpha 254 does not.
            count += pixels.alpha(x, y) == 255;
        }
    }
    return count;
}

struct AtlasCase {
    const char* file;
    int width;
    int height;
};

class Atlas : public ::testing::TestWithParam<AtlasCase> {};

// The surface check is fatal because the lines after it dereference the surface; the size checks
// are not, so one run reports every mismatch.
TEST_P(Atlas, LoadsWithItsSizeAndAnAlphaChannelAndBecomesABlendedTexture) {
    const AtlasCase& atlas = GetParam();
    Surface surface = loadBmp(atlas.file);
    ASSERT_TRUE(surface) << SDL_GetError();
    EXPECT_EQ(surface->w, atlas.width);
    EXPECT_EQ(surface->h, atlas.height);
    EXPECT_EQ(surface->format->BitsPerPixel, 32);
    // 32 bits per pixel alone do not prove an alpha channel, since the fourth byte may be unused;
    // the mask does.
    EXPECT_NE(surface->format->Amask, 0u);

    // Declared before the texture, so that the texture is destroyed first, while its renderer
    // still exists.
    Canvas canvas(8, 8);
    const Texture texture(SDL_CreateTextureFromSurface(canvas.renderer(), surface.get()));
    ASSERT_TRUE(texture) << SDL_GetError();
    EXPECT_EQ(SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND), 0) << SDL_GetError();
    Uint32 format = 0;
    int width = 0;
    int height = 0;
    ASSERT_EQ(SDL_QueryTexture(texture.get(), &format, nullptr, &width, &height), 0);
    EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(format));
    EXPECT_EQ(width, atlas.width);
    EXPECT_EQ(height, atlas.height);
}

INSTANTIATE_TEST_SUITE_P(Committed, Atlas,
                         ::testing::Values(AtlasCase{"terrain-icons-v4.bmp", 1024, 768},
                                           AtlasCase{"city-marker.bmp", 256, 256},
                                           AtlasCase{"city-size-markers.bmp", 1024, 256}),
                         [](const auto& info) {
                             // Test names may not contain dots or hyphens, so
                             // "city-size-markers.bmp" becomes "citysizemarkers".
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

TEST(TerrainAtlas, IsAcceptedByTheTerrainLoader) {
    Canvas canvas(8, 8);
    EXPECT_NE(TerrainArt::load(canvas.renderer(), dataDir / dataFile(Load::graphics, terrainAtlas)).get(), nullptr);
}

TEST(CityAtlases, AreAcceptedByTheCityMarkerLoaders) {
    Canvas canvas(8, 8);
    const CityGraphics graphics =
        CityGraphics::load(canvas.renderer(), dataDir / "city-marker.bmp", dataDir / "city-size-markers.bmp");
    EXPECT_TRUE(graphics.loaded());
}

// Each case writes one bitmap, which is right or differs from the expected atlas in its width,
// height or alpha, and loads it beside a committed atlas. The error must then name the generated
// file. The case 1024 x 256 for the single marker shows that the size of the other atlas is not
// accepted in its place.
TEST(CityAtlases, MustHaveTheirSizeAndAnAlphaChannel) {
    struct Case {
        bool sizes;  // the size-class atlas, else the single marker
        int width;
        int height;
        // RGB888 also takes 32 bits per pixel but has no alpha mask, so those cases fail on the
        // missing alpha channel and not on their size.
        Uint32 format;
        std::string message;
    };
    const std::string marker = "Ungueltige Stadtgrafik";
    const std::string classes = "Ungueltige Stadtgroessen-Grafik";
    const Case cases[] = {
        {false, 256, 256, SDL_PIXELFORMAT_ARGB8888, "kein Fehler"},
        {false, 255, 256, SDL_PIXELFORMAT_ARGB8888, marker},
        {false, 256, 128, SDL_PIXELFORMAT_ARGB8888, marker},
        {false, 256, 256, SDL_PIXELFORMAT_RGB888, marker},
        {false, 1024, 256, SDL_PIXELFORMAT_ARGB8888, marker},
        {true, 1024, 256, SDL_PIXELFORMAT_ARGB8888, "kein Fehler"},
        {true, 256, 256, SDL_PIXELFORMAT_ARGB8888, classes},
        {true, 1024, 255, SDL_PIXELFORMAT_ARGB8888, classes},
        {true, 1024, 256, SDL_PIXELFORMAT_RGB888, classes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + (c.sizes ? " sizes" : " marker"));
        const std::filesystem::path data = testing::testPath("atlas");
        std::filesystem::create_directories(data);
        const Surface bitmap(SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, c.format));
        ASSERT_EQ(SDL_SaveBMP(bitmap.get(), (data / "atlas.bmp").string().c_str()), 0) << SDL_GetError();
        Canvas canvas(8, 8);
        // The other atlas is the committed one.
        EXPECT_EQ(testing::errorOf([&] {
                      if (c.sizes) {
                          CityGraphics::load(canvas.renderer(), dataDir / "city-marker.bmp", data / "atlas.bmp");
                      } else {
                          CityGraphics::load(canvas.renderer(), data / "atlas.bmp", dataDir / "city-size-markers.bmp");
                      }
                  }),
                  c.message == "kein Fehler" ? c.message : (data / "atlas.bmp").string() + ": " + c.message);
    }
    Canvas canvas(8, 8);
    // For a missing file only the failure itself is required; its wording is left open.
    EXPECT_NE(testing::errorOf([&] {
                  CityGraphics::load(canvas.renderer(), dataDir / "fehlt.bmp", dataDir / "city-size-markers.bmp");
              }),
              "kein Fehler");
}

// Checks the terrain atlas as a grid of four columns and three rows of 256-pixel cells.
TEST(TerrainAtlas, EveryCellIsOpaqueAndAveragesToItsTerrainColour) {
    Surface surface = loadBmp(std::string(dataFile(Load::graphics, terrainAtlas)));
    ASSERT_TRUE(surface) << SDL_GetError();
    const Pixels pixels = pixelsOf(surface.get());
    for (int cell = 0; cell < 12; ++cell) {
        // Cells follow the terrain order; cell 11 is the second forest.
        const SDL_Color flat = color(cell < terrainCount ? static_cast<Terrain>(cell) : Terrain::Forest);
        const std::array<int, 3> expected{flat.r, flat.g, flat.b};
        // Cell 6 lies in column 2 of row 1, so it starts at x = 512, y = 256.
        const int left = cell % 4 * 256;
        const int top = cell / 4 * 256;
        // All 65,536 pixels must be opaque, which also lets the averages below ignore alpha.
        EXPECT_EQ(opaqueCount(pixels, {left, top, 256, 256}), 256 * 256) << "cell " << cell;
        std::array<double, 3> sum{};
        for (int y = top; y < top + 256; ++y) {
            for (int x = left; x < left + 256; ++x) {
                for (int c = 0; c < 3; ++c) {
                    sum[c] += pixels.at(x, y)[c];
                }
            }
        }
        for (int c = 0; c < 3; ++c) {
            // The textured detail view and the flat overview must agree in colour.
            EXPECT_NEAR(sum[c] / (256.0 * 256.0), expected[c], 3.0) << "cell " << cell << " channel " << c;
        }
    }
}

// A marker covers its centre, fades to nothing outside 0.47 of a cell from it (so it never
// reaches into a neighbouring field) and returns its opaque area.
int checkMarkerCell(const Pixels& pixels, int left) {
    // Two pixels are tried, the centre and one 12 rows below it, so a marker with a clear pixel at
    // the exact centre can still pass.
    EXPECT_GT(pixels.alpha(left + 128, 128) + pixels.alpha(left + 128, 140), 0)
        << "marker at " << left << " has an empty centre";
    int outside = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Distances are taken from pixel centres to the middle of the cell, with a limit of
            // 120.32 pixels. In row 128, column 8 is about 119.5 away and may be drawn on, while
            // column 7 is about 120.5 away and must be clear.
            if (std::hypot(x + 0.5 - 128, y + 0.5 - 128) > 0.47 * 256) {
                // Alpha up to 8 is let through as the faint end of the fade.
                outside += pixels.alpha(left + x, y) > 8;
            }
        }
    }
    // Compared once after the loop, so a marker that is too large gives one failure with its pixel
    // count, not one for each pixel.
    EXPECT_EQ(outside, 0) << "marker at " << left << " reaches beyond its field";
    return opaqueCount(pixels, {left, 0, 256, 256});
}

TEST(CityMarkers, StayInsideTheirFieldAndGrowWithTheSizeClass) {
    Surface marker = loadBmp("city-marker.bmp");
    Surface sizes = loadBmp("city-size-markers.bmp");
    ASSERT_TRUE(marker && sizes) << SDL_GetError();
    // The opaque part must exceed a tenth of the cell, 6553 pixels.
    EXPECT_GT(checkMarkerCell(pixelsOf(marker.get()), 0), 256 * 256 / 10);

    const Pixels classes = pixelsOf(sizes.get());
    // Starting from 0 means that even the smallest class needs some opaque pixels; after that each
    // area must be strictly larger than the last.
    int previous = 0;
    for (int style = 0; style < 4; ++style) {
        const int area = checkMarkerCell(classes, style * 256);
        EXPECT_GT(area, previous) << "size class " << style << " is not larger than the one before";
        previous = area;
    }
}

// The order of the ids is part of the data: the position of an id in this list is also the number
// of its cell in flags.bmp.
std::vector<std::string> readFlagIds() {
    std::ifstream in(dataDir / "flags.json");
    return nlohmann::json::parse(in).get<std::vector<std::string>>();
}

TEST(FlagAtlas, HoldsOneOpaqueFlagPerCountryIdInRowsOfSixteen) {
    const std::vector<std::string> ids = readFlagIds();
    ASSERT_FALSE(ids.empty());
    Surface surface = loadBmp("flags.bmp");
    ASSERT_TRUE(surface) << SDL_GetError();
    EXPECT_EQ(surface->w, 512);
    // Rounded up to whole rows: 16 ids give one row of 24 pixels, 17 ids give two rows and 48
    // pixels.
    EXPECT_EQ(surface->h, static_cast<int>((ids.size() + 15) / 16 * 24));
    EXPECT_EQ(surface->format->BitsPerPixel, 32);
    EXPECT_NE(surface->format->Amask, 0u);

    const Pixels pixels = pixelsOf(surface.get());
    for (size_t i = 0; i < ids.size(); ++i) {
        // Flag 17 is in column 1 of row 1, so its cell starts at x = 32, y = 24.
        const SDL_Rect cell{static_cast<int>(i % 16) * 32, static_cast<int>(i / 16) * 24, 32, 24};
        EXPECT_EQ(opaqueCount(pixels, cell), 32 * 24) << "flag " << ids[i] << " is missing or not opaque";
    }
}

// Checks one direction only: every flag must belong to a country, but a country may have no flag,
// apart from the few listed at the end.
TEST(FlagAtlas, ListsEachCountryOfTheCountryDocumentAtMostOnce) {
    const std::vector<std::string> ids = readFlagIds();
    std::ifstream in(dataDir / "countries.json");
    ASSERT_TRUE(in) << "countries.json missing";
    const nlohmann::json document = nlohmann::json::parse(in);
    std::set<std::string> countries;
    for (const auto& country : document.at("countries")) {
        countries.insert(country.at("id").get<std::string>());
    }
    std::set<std::string> seen;
    for (const std::string& id : ids) {
        EXPECT_TRUE(countries.contains(id)) << id << " is not a country id";
        // insert reports false for an id that is already in the set, which is how a repeated one
        // is noticed.
        EXPECT_TRUE(seen.insert(id).second) << id << " appears twice";
    }
    for (const char* id : {"AUT", "DEU", "FRA", "USA", "JPN", "BRA", "ZAF", "GRL"}) {
        EXPECT_TRUE(seen.contains(id)) << "no flag for " << id;
    }
}

TEST(FlagAtlas, IsLoadedByTheFlagsAndDrawnInAMutedFrame) {
    Canvas canvas(60, 40);
    const CountryFlags flags = CountryFlags::load(canvas.renderer(), dataDir / "flags.json", dataDir / "flags.bmp");
    const std::vector<std::string> ids = readFlagIds();
    // Fatal, because the cell computed below is the right one only if the loader kept the ids in
    // file order.
    ASSERT_EQ(flags.flagIds(), ids);
    const std::size_t index = std::find(ids.begin(), ids.end(), "AUT") - ids.begin();

    flags.draw(canvas.renderer(), "AUT", 10, 8);
    Surface atlas = loadBmp("flags.bmp");
    ASSERT_TRUE(atlas) << SDL_GetError();
    const Pixels cells = pixelsOf(atlas.get());
    const int left = static_cast<int>(index % 16) * 32;
    const int top = static_cast<int>(index / 16) * 24;
    // The four corners and the middle of the 32 x 24 cell; a shifted, scaled or neighbouring flag
    // would be likely to differ in one of them.
    for (const auto& [x, y] : {std::pair{0, 0}, {31, 0}, {16, 12}, {0, 23}, {31, 23}}) {
        const uint8_t* p = cells.at(left + x, top + y);
        // Packs the atlas bytes as 0xRRGGBB to match the canvas pixel: 200, 16, 46 become
        // 0xC8102E. Alpha can be left out because the flags are opaque and blending does not
        // change them.
        EXPECT_EQ(canvas.pixel(10 + x, 8 + y), (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2])
            << x << "," << y;
    }
    // The flag covers x 10 to 41 and y 8 to 31. The frame is one pixel wide around it, so (9, 7)
    // and (42, 32) are its outer corners and (43, 33) must stay unlit.
    EXPECT_EQ(canvas.pixel(9, 7), rgb(muted));
    EXPECT_EQ(canvas.pixel(42, 32), rgb(muted));
    EXPECT_FALSE(canvas.lit(43, 33));

    // A new canvas, since the first already shows a flag; it must equal one that was never drawn
    // on.
    Canvas blank(60, 40);
    flags.draw(blank.renderer(), "aut", 10, 8);
    flags.draw(blank.renderer(), "XXX", 10, 8);
    EXPECT_EQ(blank.all(), Canvas(60, 40).all()) << "ids are exact; unknown ones draw nothing";
}

// The bitmap must be exactly as large as the number of ids demands: too few rows, a spare row and
// a narrower row are all refused. A single id still needs a full row of 512 x 24.
TEST(FlagAtlas, MustHoldWholeRowsOfSixteenFlags) {
    const struct {
        std::size_t ids;
        int width;
        int height;
        bool accepted;
    } cases[] = {
        {16, 512, 24, true}, {17, 512, 48, true}, {17, 512, 24, false},
        {16, 512, 48, false}, {16, 480, 24, false}, {1, 512, 24, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ids) + " ids, " + std::to_string(c.width) + " x " + std::to_string(c.height));
        nlohmann::json list = nlohmann::json::array();
        for (std::size_t i = 0; i < c.ids; ++i) {
            // Plain numbers serve as ids, so the accepted cases also show that loading does not
            // require country codes.
            list.push_back(std::to_string(i));
        }
        const std::filesystem::path data = testing::testPath("flags");
        std::filesystem::create_directories(data);
        // The temporary stream is destroyed at the end of this statement, which writes and closes
        // the file before the loader opens it.
        std::ofstream(data / "flags.json") << list.dump();
        const Surface bitmap(SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_EQ(SDL_SaveBMP(bitmap.get(), (data / "flags.bmp").string().c_str()), 0) << SDL_GetError();

        Canvas canvas(8, 8);
        EXPECT_EQ(
            testing::errorOf([&] { CountryFlags::load(canvas.renderer(), data / "flags.json", data / "flags.bmp"); }),
                  c.accepted ? "kein Fehler" : (data / "flags.bmp").string() + ": Ungueltiger Flaggenatlas");
    }
}

}  // namespace
}  // namespace zalvek
