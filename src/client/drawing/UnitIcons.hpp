#pragma once

#include "Army.hpp"
#include "drawing/Font.hpp"
#include "Sdl.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <span>

// The unit symbols: a small pixel drawing per unit class on a 32 x 32 design grid, in the
// colours of the unit's side.
namespace zalvek {

namespace unit_icon {

// The colours an element can take; the side decides body, shade and shine.
enum class Paint {
    Shadow,
    Frame,
    Plate,
    Dark,
    Edge,
    Metal,
    Light,
    Body,
    Shade,
    Shine,
    Skin,
    SkinShade,
    Wood,
    Glass,
};

// A filled rectangle of the design grid.
struct Element {
    int x;
    int y;
    int w;
    int h;
    Paint paint;
};

inline constexpr int grid = 32;

using enum Paint;

// Drawn first for every class; the frame turns gold when the unit is selected.
inline constexpr Element border[] = {
    {1, 4, 30, 27, Shadow}, {0, 1, 32, 28, Frame}, {1, 2, 30, 26, Plate}, {2, 3, 28, 2, Body},
};

inline constexpr Element tank[] = {
    // tracks and their links
    {5, 10, 6, 16, Dark}, {21, 10, 6, 16, Dark}, {6, 11, 4, 14, Edge}, {22, 11, 4, 14, Edge},
    {6, 12, 4, 1, Metal}, {22, 12, 4, 1, Metal}, {6, 15, 4, 1, Metal}, {22, 15, 4, 1, Metal},
    {6, 18, 4, 1, Metal}, {22, 18, 4, 1, Metal}, {6, 21, 4, 1, Metal}, {22, 21, 4, 1, Metal},
    {6, 24, 4, 1, Metal}, {22, 24, 4, 1, Metal},
    // hull
    {10, 9, 12, 17, Shade}, {11, 9, 10, 15, Body}, {11, 9, 10, 2, Shine}, {12, 23, 8, 2, Dark},
    // turret with hatch
    {12, 12, 9, 9, Dark}, {12, 12, 8, 8, Shade}, {12, 12, 7, 6, Body}, {12, 12, 7, 1, Shine},
    {14, 14, 3, 3, Metal},
    // gun
    {16, 5, 3, 10, Dark}, {16, 5, 2, 9, Metal}, {16, 5, 1, 8, Light},
    // lights
    {12, 21, 3, 1, Shine}, {18, 21, 2, 1, Shine},
};

inline constexpr Element infantry[] = {
    // body
    {9, 20, 14, 7, Dark}, {9, 19, 13, 6, Shade}, {11, 18, 9, 7, Body}, {12, 18, 2, 6, Shine},
    {17, 18, 2, 6, Shine},
    // head, face and helmet
    {12, 10, 9, 9, Dark}, {13, 12, 7, 6, Skin}, {13, 15, 2, 3, SkinShade}, {12, 8, 8, 3, Body},
    {10, 10, 12, 4, Body}, {11, 9, 8, 2, Shine}, {10, 13, 12, 1, Dark}, {17, 15, 2, 1, Dark},
    // rifle, stock and hand
    {22, 8, 2, 18, Dark}, {22, 8, 1, 12, Metal}, {21, 19, 3, 6, Wood}, {19, 20, 4, 2, Skin},
};

inline constexpr Element recon[] = {
    // front and rear wheels
    {5, 10, 5, 6, Dark}, {22, 10, 5, 6, Dark}, {5, 10, 1, 5, Metal}, {26, 10, 1, 5, Edge},
    {5, 20, 5, 6, Dark}, {22, 20, 5, 6, Dark}, {5, 20, 1, 5, Metal}, {26, 20, 1, 5, Edge},
    // body
    {9, 8, 14, 19, Dark}, {10, 8, 12, 18, Shade}, {11, 8, 10, 16, Body}, {11, 8, 10, 2, Shine},
    // windscreen
    {11, 12, 10, 6, Dark}, {12, 12, 8, 4, Glass}, {12, 12, 8, 1, Light}, {15, 12, 1, 4, Dark},
    // rear, headlights and antenna
    {12, 20, 8, 4, Shade}, {12, 23, 8, 1, Shine}, {10, 9, 2, 2, Light}, {20, 9, 2, 2, Light},
    {19, 5, 1, 7, Metal}, {19, 5, 4, 2, Shine},
};

inline std::span<const Element> elements(UnitClass kind) {
    switch (kind) {
    case UnitClass::Infantry: return infantry;
    case UnitClass::Recon: return recon;
    case UnitClass::Tank: break;
    }
    return tank;
}

// Side 1 is Red, every other side Blue.
inline SDL_Color color(Paint paint, int side, bool selected) {
    const bool red = side == 1;
    switch (paint) {
    case Shadow: return {9, 17, 20, 255};
    case Frame: return selected ? gold : color(Edge, side, false);
    case Plate: return {24, 38, 41, 255};
    case Dark: return {13, 23, 26, 255};
    case Edge: return {77, 94, 91, 255};
    case Metal: return {172, 189, 177, 255};
    case Light: return {232, 236, 210, 255};
    case Body: return red ? SDL_Color{171, 76, 62, 255} : SDL_Color{64, 132, 176, 255};
    case Shade: return red ? SDL_Color{100, 46, 39, 255} : SDL_Color{35, 76, 102, 255};
    case Shine: return red ? SDL_Color{235, 154, 121, 255} : SDL_Color{130, 197, 225, 255};
    case Skin: return {197, 167, 125, 255};
    case SkinShade: return {145, 115, 85, 255};
    case Wood: return {151, 116, 74, 255};
    case Glass: return {101, 148, 155, 255};
    }
    return {0, 0, 0, 255};
}

// The screen rectangle of a grid element in a symbol of `size` pixels centred on (cx, cy);
// never thinner than one pixel.
inline SDL_Rect place(const Element& e, int cx, int cy, int size) {
    const double k = static_cast<double>(size) / grid;
    const auto at = [k](int units) { return static_cast<int>(std::lround((units - grid / 2) * k)); };
    const int left = cx + at(e.x);
    const int top = cy + at(e.y);
    return {left, top, std::max(cx + at(e.x + e.w) - left, 1), std::max(cy + at(e.y + e.h) - top, 1)};
}

}  // namespace unit_icon

// Draws the symbol of a unit class for a side, `size` pixels wide and centred on (cx, cy).
inline void drawUnitIcon(SDL_Renderer* renderer, UnitClass kind, int side, int cx, int cy, int size,
                         bool selected) {
    using namespace unit_icon;
    const auto draw = [&](std::span<const Element> list) {
        for (const Element& e : list) {
            const SDL_Color c = color(e.paint, side, selected);
            const SDL_Rect area = place(e, cx, cy, size);
            sdlCheck(SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a));
            sdlCheck(SDL_RenderFillRect(renderer, &area));
        }
    };
    draw(border);
    draw(elements(kind));
}

// The class mark of a counter inside `area`: a track outline for tanks, crossed diagonals for
// infantry, one diagonal for reconnaissance.
inline void drawUnitMark(SDL_Renderer* renderer, UnitClass kind, SDL_Rect area, SDL_Color color) {
    const Point topLeft{static_cast<double>(area.x), static_cast<double>(area.y)};
    const Point bottomRight{area.x + area.w - 1.0, area.y + area.h - 1.0};
    line(renderer, topLeft, {bottomRight.x, topLeft.y}, color);
    line(renderer, {topLeft.x, bottomRight.y}, bottomRight, color);
    line(renderer, topLeft, {topLeft.x, bottomRight.y}, color);
    line(renderer, {bottomRight.x, topLeft.y}, bottomRight, color);
    switch (kind) {
    case UnitClass::Infantry:
        line(renderer, topLeft, bottomRight, color);
        line(renderer, {topLeft.x, bottomRight.y}, {bottomRight.x, topLeft.y}, color);
        break;
    case UnitClass::Recon: line(renderer, {topLeft.x, bottomRight.y}, {bottomRight.x, topLeft.y}, color); break;
    case UnitClass::Tank: {
        const int inset = std::max(1, area.h / 4);
        const SDL_Rect hull{area.x + inset, area.y + inset, std::max(1, area.w - 2 * inset),
                            std::max(1, area.h - 2 * inset)};
        rect(renderer, hull, color);
        break;
    }
    }
}

}  // namespace zalvek
