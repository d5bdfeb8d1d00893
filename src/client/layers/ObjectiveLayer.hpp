#pragma once

#include "Hex.hpp"
#include "layers/MapLayer.hpp"

#include <SDL.h>

#include <array>
#include <optional>
#include <string_view>

namespace zalvek {

// Where an objective shows around its field's centre on the screen: a gold-framed square in the
// owner's colour while fields are small, from hexMarkerField pixels of field width on the
// field's own hexagon, whose corners stay visible around the unit standing on it. Its name
// stands above the marker's right edge from the naming zoom on.
struct ObjectiveMarker {
    static constexpr double hexMarkerField = 16;
    static constexpr int square = 15;
    static constexpr int squareInset = 2;
    static constexpr double namingScale = 4;
    static constexpr int nameGap = 2;
    static constexpr int nameRise = 11;
    static constexpr int namePad = 2;

    SDL_Rect box{};
    // The hexagon's corners from the top clockwise, when the marker is one.
    std::optional<std::array<Point, 6>> hexagon;
    std::optional<SDL_Rect> name;
};

ObjectiveMarker objectiveMarker(const Client& client, Point centre, std::string_view name);

// The battle's objectives in their owners' colours.
class ObjectiveLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
};

}  // namespace zalvek
