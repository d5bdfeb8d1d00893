/*
 * Draws the map's scale bar on a translucent panel, its label above it and the hovered field's
 * coordinates to the right. Client supplies the scale and the panel's box, and without either
 * nothing is drawn. Everything is laid out from the box's bottom left corner.
 */
#include "layers/ScaleBarLayer.hpp"

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "panel/ScaleBar.hpp"
#include "panel/UiScale.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace zalvek {

namespace {

constexpr SDL_Color shade{16, 26, 29, 200};

}  // namespace

bool ScaleBarLayer::shown(const Client&) const { return true; }

// The bar with its length in kilometres and, beside it, the hovered field's geographic position.
void ScaleBarLayer::draw(const Client& client, const LayerCanvas& canvas) {
    SDL_Renderer* renderer = canvas.renderer;
    const std::optional<ScaleBar> bar = client.mapScale();
    const std::optional<SDL_Rect> drawn = client.scaleBarBox();
    if (!bar || !drawn) {
        return;
    }
    const int scale = client.uiScale;
    // The box is divided by the UI scale because the drawing below runs under UiScaleScope; at
    // scale 2, an x of 20 becomes 10.
    const SDL_Rect box{drawn->x / scale, drawn->y / scale, drawn->w / scale, drawn->h / scale};
    const UiScaleScope scoped(renderer, scale);
    const int length = static_cast<int>(std::lround(bar->pixels));
    const std::string label = scaleLabel(bar->kilometres);
    const std::string position =
        client.hovered ? coordinateText(client.world.map.geography(*client.hovered)) : std::string();
    const int left = box.x;
    const int bottom = box.y + box.h;
    sdlCheck(SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND));
    rect(renderer, box, shade);
    // Only the shade is blended; the bar's rectangles replace the pixels under them.
    sdlCheck(SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE));
    // The bar with end ticks, ink on a dark casing.
    const int barY = bottom - 9;
    rect(renderer, {left + 7, barY - 1, length + 2, 5}, frame::bar);
    rect(renderer, {left + 8, barY, length, 3}, ink);
    rect(renderer, {left + 8, barY - 6, 2, 6}, ink);
    // This tick ends flush with the bar: at length 100 both stop at column left + 107.
    rect(renderer, {left + 6 + length, barY - 6, 2, 6}, ink);
    text(renderer, left + 8, bottom - 25, label, ink, 1);
    if (!position.empty()) {
        text(renderer, left + length + 18, bottom - 13, position, muted, 1);
    }
}

}  // namespace zalvek
