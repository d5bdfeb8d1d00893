#pragma once

#include <SDL.h>

// Colours of the frame's bars, panel, buttons and the two sides.
namespace zalvek::frame {

inline constexpr SDL_Color background{19, 31, 34, 255};
inline constexpr SDL_Color bar{16, 26, 29, 255};  // header, footer, battle log, outcome box
inline constexpr SDL_Color panel{25, 39, 42, 255};
inline constexpr SDL_Color button{44, 64, 65, 255};
inline constexpr SDL_Color row{30, 46, 49, 255};
inline constexpr SDL_Color selectedRow{53, 68, 65, 255};
inline constexpr SDL_Color blue{76, 157, 227, 255};
inline constexpr SDL_Color red{211, 96, 82, 255};
inline constexpr SDL_Color road{218, 199, 150, 255};
inline constexpr SDL_Color pathOutline{12, 20, 27, 255};
inline constexpr SDL_Color pathFill{255, 194, 48, 255};

// Side 1 is Red, every other side Blue.
inline constexpr SDL_Color sideColor(int side) { return side == 1 ? red : blue; }

}  // namespace zalvek::frame
