#pragma once

#include "Camera.hpp"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <optional>

// Whole-pixel frames of the view. Geometry computed in a frame that a pan by whole pixels leaves
// as it is, and put on the screen by whole pixels, moves exactly with such a pan, so a layer's
// kept picture can be moved instead of drawn again.
namespace zalvek {

// A view split into whole pixels and the rest: `local` is the view with its x and y cut down to
// their fractions, and `origin` the whole pixels cut off. Geometry computed through `local`
// comes out the same, bit for bit, for all views that differ by a pan of whole pixels. (Adding
// whole pixels to the camera is exact until its position passes a power of two; a pan that
// rounds there gets another fraction and so another frame.)
struct PixelFrame {
    Camera local;
    PixelPan origin;
};

inline PixelFrame pixelFrame(const Camera& view) {
    const double x = std::floor(view.x);
    const double y = std::floor(view.y);
    PixelFrame frame{view, {static_cast<int>(x), static_cast<int>(y)}};
    frame.local.x = view.x - x;
    frame.local.y = view.y - y;
    return frame;
}

// The pan that moves a layer drawn for `before` onto `after`: both of one window size, map
// generation and frame, and the move smaller than the area.
inline std::optional<PixelPan> framePan(const CacheKey& before, const CacheKey& after, const SDL_Rect& area) {
    if (before.width != after.width || before.height != after.height || before.generation != after.generation) {
        return std::nullopt;
    }
    const PixelFrame from = pixelFrame(before.camera);
    const PixelFrame to = pixelFrame(after.camera);
    const PixelPan pan{to.origin.dx - from.origin.dx, to.origin.dy - from.origin.dy};
    if (!(from.local == to.local) || std::abs(pan.dx) >= area.w || std::abs(pan.dy) >= area.h) {
        return std::nullopt;
    }
    return pan;
}

// Where a point computed in a frame lands on the screen: moved by the frame's origin and, when
// `whole`, first cut down to a whole pixel as the software renderer would cut it, so that the
// picture moves exactly with the origin. A frame's coordinates can be far larger than the
// screen, so the rounding is done before the conversion to float, which then is exact.
//
// Meshes list the triangles of one colour so that two in a row never share an edge, every
// second one first: SDL's software renderer fills two such triangles that make an upright
// rectangle as a rectangle, a draw command of its own, and with whole pixels that is the
// common case along thin strokes, where it costs more than drawing the triangles.
struct VertexPlacement {
    PixelPan origin;
    bool whole = false;

    SDL_FPoint operator()(Point p) const {
        const double x = (whole ? std::floor(p.x) : p.x) + origin.dx;
        const double y = (whole ? std::floor(p.y) : p.y) + origin.dy;
        return {static_cast<float>(x), static_cast<float>(y)};
    }
};

}  // namespace zalvek
