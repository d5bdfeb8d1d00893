/*
 * Places a marker for each objective shown in a battle and paints it with its name.
 * objectiveMarker does the geometry alone: from a field's screen centre it returns a box, the
 * hexagon's corners once fields are wide enough, and a name rectangle once the zoom allows it.
 * draw asks for one marker per visible copy of a field and branches on which optional parts are
 * set. The layer keeps nothing between frames, so a changed view needs no invalidation here.
 */
#include "layers/ObjectiveLayer.hpp"

#include "Client.hpp"
#include "ClientReplay.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "drawing/ScreenVertex.hpp"

#include <algorithm>
#include <cmath>

namespace zalvek {

ObjectiveMarker objectiveMarker(const Client& client, Point centre, std::string_view name) {
    ObjectiveMarker marker;
    const int u = client.uiScale;
    const Camera view = client.gameCamera();
    const int x = static_cast<int>(centre.x);
    const int y = static_cast<int>(centre.y);
    // The left side is a field's width in pixels. At a horizontal scale of 1 the switch to the
    // hexagon comes at a view scale of about 9.24, as 1.732 * 9.24 is 16.
    if (sqrt3 * view.scale * view.horizontalScale >= ObjectiveMarker::hexMarkerField) {
        std::array<Point, 6> around = corners(Hex{0, 0});
        for (Point& c : around) {
            c = {centre.x + c.x * view.scale * view.horizontalScale, centre.y + c.y * view.scale * view.verticalScale};
        }
        // Corners 4 and 1 lie on the left and right sides, 0 and 3 are the top and bottom tips.
        // Rounding outwards and adding 1 counts both edge pixels: 10.3 to 27.6 becomes 10 to 28, a
        // width of 19.
        const int left = static_cast<int>(std::floor(around[4].x));
        const int top = static_cast<int>(std::floor(around[0].y));
        marker.box = {left, top, static_cast<int>(std::ceil(around[1].x)) - left + 1,
                      static_cast<int>(std::ceil(around[3].y)) - top + 1};
        marker.hexagon = around;
    } else {
        const int half = ObjectiveMarker::square * u / 2;
        marker.box = {x - half, y - half, ObjectiveMarker::square * u, ObjectiveMarker::square * u};
    }
    if (client.camera.scale >= ObjectiveMarker::namingScale) {
        // A letter takes 6 pixels including a gap of 1, and the last gap is dropped: four letters
        // at scale 2 are 46 wide and 14 high.
        marker.name = SDL_Rect{marker.box.x + marker.box.w + ObjectiveMarker::nameGap * u,
                               marker.box.y - ObjectiveMarker::nameRise * u,
                               (6 * static_cast<int>(name.size()) - 1) * u, 7 * u};
    }
    return marker;
}

bool ObjectiveLayer::shown(const Client& client) const { return client.world.battle.has_value(); }

// Each visible copy of an objective field: its marker in the owner's colour framed gold, and
// its name in gold on a dark backing, as the city labels have; square and name grow with the
// interface scale.
void ObjectiveLayer::draw(const Client& client, const LayerCanvas& canvas) {
    SDL_Renderer* renderer = canvas.renderer;
    const int u = client.uiScale;
    for (const Objective& objective : shownObjectives(client)) {
        const SDL_Color owner = frame::sideColor(objective.owner == 1 ? 1 : 0);
        // unitCopies takes a unit, so a blank one carries the objective's position.
        Unit field;
        field.position = objective.position;
        client.unitCopies(field, [&](Point at) {
            const ObjectiveMarker marker = objectiveMarker(client, at, objective.name);
            if (marker.hexagon) {
                const std::array<Point, 6>& hex = *marker.hexagon;
                std::array<SDL_Vertex, 6> vertices;
                std::transform(hex.begin(), hex.end(), vertices.begin(),
                               [&](Point p) { return screenVertex(p, owner); });
                // Four triangles sharing corner 0 fill the convex hexagon without a centre vertex.
                constexpr std::array<int, 12> fan{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5};
                sdlCheck(SDL_RenderGeometry(renderer, nullptr, vertices.data(), 6, fan.data(), 12));
                for (int i = 0; i < 6; ++i) {
                    const Point a = hex[static_cast<std::size_t>(i)];
                    const Point b = hex[static_cast<std::size_t>((i + 1) % 6)];
                    line(renderer, a, b, gold);
                    // The second stroke one pixel towards the centre keeps the frame two pixels thick.
                    const auto inward = [&](Point p) {
                        // The top and bottom tips share the centre's x, so they move only
                        // vertically; the one-pixel tolerance keeps rounding from pushing them
                        // sideways.
                        return Point{p.x + (at.x > p.x + 1 ? 1 : at.x < p.x - 1 ? -1 : 0),
                                     p.y + (at.y > p.y ? 1 : -1)};
                    };
                    line(renderer, inward(a), inward(b), gold);
                }
            } else {
                // The owner's square is painted over the gold one, so the order makes the frame:
                // at scale 1, 11 pixels inside 15.
                const int inset = ObjectiveMarker::squareInset * u;
                rect(renderer, marker.box, gold);
                rect(renderer, {marker.box.x + inset, marker.box.y + inset, marker.box.w - 2 * inset,
                                marker.box.h - 2 * inset}, owner);
            }
            if (marker.name) {
                const SDL_Rect& name = *marker.name;
                const int pad = ObjectiveMarker::namePad * u;
                // The padding equals nameGap, so the backing begins exactly at the marker's right
                // edge.
                rect(renderer, {name.x - pad, name.y - pad, name.w + 2 * pad, name.h + 2 * pad}, frame::bar);
                text(renderer, name.x, name.y, objective.name, gold, u);
            }
        });
    }
}

}  // namespace zalvek
