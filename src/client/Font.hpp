#pragma once

#include "Hex.hpp"
#include "Sdl.hpp"

#include <SDL.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The built-in 5 x 7 bitmap font and the two drawing primitives every layer uses.
namespace zalvek {

inline constexpr SDL_Color gold{240, 194, 99, 255};
inline constexpr SDL_Color muted{139, 160, 155, 255};
inline constexpr SDL_Color ink{220, 229, 224, 255};

namespace font {

using Glyph = std::array<std::uint8_t, 7>;

// Rows top to bottom; bit 4 is the leftmost column. Letters A-Z, then digits 0-9.
inline constexpr std::array<Glyph, 36> glyphs{{
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x12, 0x12, 0x0C},
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
    {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1E, 0x01, 0x01, 0x0E, 0x01, 0x01, 0x1E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x10, 0x1E, 0x01, 0x01, 0x1E},
    {0x0E, 0x10, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x01, 0x0E},
}};

// The rows of an upper-cased character; punctuation without a table entry is computed, and
// everything else (blank, bytes of UTF-8 sequences) is an empty cell.
inline Glyph glyph(unsigned char c) {
    if (c >= 'A' && c <= 'Z') {
        return glyphs[c - 'A'];
    }
    if (c >= '0' && c <= '9') {
        return glyphs[26 + (c - '0')];
    }
    Glyph rows{};
    for (int row = 0; row < 7; ++row) {
        switch (c) {
        case '-': rows[row] = row == 3 ? 0x1F : 0; break;
        case ':': rows[row] = row == 2 || row == 5 ? 0x04 : 0; break;
        case '.': rows[row] = row == 6 ? 0x04 : 0; break;
        case '/': rows[row] = static_cast<std::uint8_t>(1 << (row % 5)); break;
        case '+': rows[row] = row == 3 ? 0x1F : row == 2 || row == 4 ? 0x04 : 0; break;
        default: break;
        }
    }
    return rows;
}

}  // namespace font

// Draws value with its top-left corner at (x, y), case-insensitively; a glyph pixel is a
// scale x scale square, a character cell 6 * scale wide, a line 10 * scale high. The draw
// colour stays set afterwards.
inline void text(SDL_Renderer* renderer, int x, int y, std::string_view value, SDL_Color color,
                 int scale) {
    sdlCheck(SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a));
    std::vector<SDL_Rect> squares;
    int cx = x;
    int cy = y;
    for (const char byte : value) {
        const unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(byte)));
        if (c == '\n') {
            cx = x;
            cy += 10 * scale;
            continue;
        }
        const font::Glyph rows = font::glyph(c);
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                if ((rows[row] >> (4 - column)) & 1) {
                    squares.push_back({cx + scale * column, cy + scale * row, scale, scale});
                }
            }
        }
        cx += 6 * scale;
    }
    if (!squares.empty()) {
        sdlCheck(SDL_RenderFillRects(renderer, squares.data(), static_cast<int>(squares.size())));
    }
}

// A one-pixel line between the rounded end points.
inline void line(SDL_Renderer* renderer, Point a, Point b, SDL_Color color) {
    sdlCheck(SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a));
    sdlCheck(SDL_RenderDrawLine(renderer, static_cast<int>(std::lround(a.x)),
                                   static_cast<int>(std::lround(a.y)),
                                   static_cast<int>(std::lround(b.x)),
                                   static_cast<int>(std::lround(b.y))));
}

inline void rect(SDL_Renderer* renderer, SDL_Rect area, SDL_Color color) {
    sdlCheck(SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a));
    sdlCheck(SDL_RenderFillRect(renderer, &area));
}

// Upper case of the C locale, byte by byte; names are compared in this form.
inline std::string upper(std::string value) {
    for (char& byte : value) {
        byte = static_cast<char>(std::toupper(static_cast<unsigned char>(byte)));
    }
    return value;
}

}  // namespace zalvek
