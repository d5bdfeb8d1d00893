#pragma once

#include "Hex.hpp"
#include "Sdl.hpp"

#include <SDL.h>

#include <algorithm>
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

struct Mark {
    char character;
    Glyph rows;
};

// Punctuation in the letters' style: strokes one pixel wide, the dot of "." and "," on the
// baseline row.
inline constexpr std::array<Mark, 12> marks{{
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {':', {0x00, 0x00, 0x04, 0x00, 0x00, 0x04, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04}},
    {'/', {0x01, 0x02, 0x04, 0x08, 0x10, 0x01, 0x02}},
    {'+', {0x00, 0x00, 0x04, 0x1F, 0x04, 0x00, 0x00}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {'|', {0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x08}},
    {'\'', {0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}},
}};

// The rows of an upper-cased character; everything without a glyph (blank, other punctuation,
// bytes of UTF-8 sequences) is an empty cell.
inline constexpr Glyph glyph(unsigned char c) {
    if (c >= 'A' && c <= 'Z') {
        return glyphs[c - 'A'];
    }
    if (c >= '0' && c <= '9') {
        return glyphs[26 + (c - '0')];
    }
    for (const Mark& mark : marks) {
        if (static_cast<unsigned char>(mark.character) == c) {
            return mark.rows;
        }
    }
    return {};
}

// While one lives, every text drawn on its thread is also kept in it, so a test can read the
// words of a frame rather than its pixels.
class TextLog {
public:
    TextLog() : previous(current) { current = this; }
    ~TextLog() { current = previous; }
    TextLog(const TextLog&) = delete;
    TextLog& operator=(const TextLog&) = delete;

    static void record(std::string_view value, SDL_Rect box) {
        if (current != nullptr) {
            current->texts.emplace_back(value);
            current->boxes.push_back(box);
        }
    }

    std::vector<std::string> texts;
    // Each text's inked extent: from its first glyph's top-left corner to its longest line's
    // last glyph column and its last line's bottom row.
    std::vector<SDL_Rect> boxes;

private:
    static inline thread_local TextLog* current = nullptr;
    TextLog* previous;
};

}  // namespace font

// Draws value with its top-left corner at (x, y), case-insensitively; a glyph pixel is a
// scale x scale square, a character cell 6 * scale wide, a line 10 * scale high. The draw
// colour stays set afterwards.
inline void text(SDL_Renderer* renderer, int x, int y, std::string_view value, SDL_Color color,
                 int scale) {
    sdlCheck(SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a));
    if (!value.empty()) {
        std::size_t longest = 0;
        int lines = 1;
        std::size_t run = 0;
        for (const char byte : value) {
            run = byte == '\n' ? 0 : run + 1;
            lines += byte == '\n' ? 1 : 0;
            longest = std::max(longest, run);
        }
        font::TextLog::record(value, {x, y, (6 * static_cast<int>(longest) - 1) * scale, (10 * lines - 3) * scale});
    }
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
