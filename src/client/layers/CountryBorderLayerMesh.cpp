// The border layer's lines and mesh: the active country's polylines, projected through the
// view's local frame, culled, and meshed as casing and line strokes in groups on threads.

#include "layers/CountryBorderLayer.hpp"

#include "Client.hpp"
#include "drawing/BorderStroke.hpp"
#include "drawing/Font.hpp"
#include "WorkerThreads.hpp"

#include <algorithm>
#include <cmath>

namespace zalvek {

namespace {

// Border polylines are cut into pieces of at most this many points, so that culling per piece
// leaves little off-screen geometry.
constexpr std::size_t borderLinePoints = 512;

constexpr SDL_Color casingColor{22, 32, 35, 255};
constexpr double casingHalfWidth = 2.5;
constexpr double lineHalfWidth = 1.5;
// Lines are culled against the map area widened by this many pixels, so that the stroke of a
// line just outside still reaches in.
constexpr double cullMargin = 8;

Point along(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Below this many segments per thread, meshing them is not worth another thread.
constexpr std::size_t segmentsPerThread = 128;

// How one segment's strokes go into the mesh.
struct SegmentStyle {
    PixelFrame frame;
    bool whole;
    bool dashed;
    bool fans;
};

// Appends one border segment, its ends in the coordinates of the pixel frame, to the mesh: its
// casing and its line, with round caps at both ends, or its dashes for a dashed border.
void meshSegment(BorderMesh& mesh, Point a, Point b, const SegmentStyle& style) {
    const VertexPlacement placement{style.frame.origin, style.whole};
    const auto stroke = [&](const StrokeOutline& outline) {
        if (style.fans) {
            appendStroke(mesh.casingVertices, mesh.casingIndices, outline, casingHalfWidth, casingColor, placement);
            appendStroke(mesh.lineVertices, mesh.lineIndices, outline, lineHalfWidth, gold, placement);
        } else {
            appendWholeStroke(mesh.casingVertices, mesh.casingIndices, outline, casingHalfWidth, casingColor,
                              placement);
            appendWholeStroke(mesh.lineVertices, mesh.lineIndices, outline, lineHalfWidth, gold, placement);
        }
    };
    if (!style.dashed) {
        stroke(strokeOutline(a, b, true, true));
        return;
    }
    const Point origin{style.frame.local.x, style.frame.local.y};
    forEachDash(a, b, origin, true, true, [&](double from, double to, bool start, bool end) {
        stroke(strokeOutline(along(a, b, from), along(a, b, to), start, end));
    });
}

}  // namespace

const CountryBorderLayer::Lines& CountryBorderLayer::linesOf(const Client& client, std::size_t country) {
    if (linesGeneration_ != client.mapGeneration) {
        lines_.clear();
        linesGeneration_ = client.mapGeneration;
    }
    const auto [entry, added] = lines_.try_emplace(country);
    if (added) {
        entry->second = client.world.countryGrid.outlineLines(client.world.map, country, borderLinePoints);
    }
    return entry->second;
}

// Projects the visible copies of the active country's border lines through the view's local
// frame, thinned to points at least a pixel apart, and meshes casing and line of the segments
// that reach into the map area or the region, in groups of consecutive segments on threads.
void CountryBorderLayer::buildMesh(const Client& client, bool whole, const SDL_Rect* region,
                                   std::optional<unsigned> threads, bool fans) {
    // Groups beyond this mesh's stay, empty, so that their buffers are kept for later meshes.
    for (BorderMesh& mesh : meshes_) {
        mesh.clear();
    }
    const World& world = client.world;
    const std::optional<std::size_t> active = client.activeCountry();
    if (!world.map.isWorld() || !active || world.countryGrid.empty()) {
        return;
    }
    const SegmentStyle style{pixelFrame(client.camera), whole,
                             world.countries.entries.at(*active).status == "disputed", fans};
    const PixelFrame& frame = style.frame;
    const Camera& view = frame.local;
    const double columnScale = view.scale * view.horizontalScale;
    const double rowScale = view.scale * view.verticalScale;
    // The map area or the region, widened by the margin and a pixel more, in the local frame: a
    // line wholly beyond it has no segment that the segment test below keeps, so it is passed
    // over unprojected.
    const SDL_Rect shown = region != nullptr ? *region : client.viewport();
    constexpr double lineMargin = cullMargin + 1;
    const double top = shown.y - lineMargin - frame.origin.dy;
    const double bottom = shown.y + shown.h + lineMargin - frame.origin.dy;
    const double lo = (shown.x - lineMargin - frame.origin.dx - view.x) / columnScale;
    const double hi = (shown.x + shown.w + lineMargin - frame.origin.dx - view.x) / columnScale;
    const double period = world.map.period();
    // A segment with both ends beyond the same side of the widened region cannot reach into it;
    // each dash pattern depends on its own segment only, so leaving it out changes nothing.
    const double left = shown.x - cullMargin - frame.origin.dx;
    const double right = shown.x + shown.w + cullMargin - frame.origin.dx;
    const double above = shown.y - cullMargin - frame.origin.dy;
    const double below = shown.y + shown.h + cullMargin - frame.origin.dy;
    const auto hidden = [&](Point a, Point b) {
        return (a.x < left && b.x < left) || (a.x > right && b.x > right) || (a.y < above && b.y < above) ||
               (a.y > below && b.y > below);
    };

    std::vector<Point> points;
    std::vector<std::size_t> segments;  // the points that end a kept segment
    for (const std::vector<Point>& line : linesOf(client, *active)) {
        Point low = line.front();
        Point high = low;
        for (const Point& p : line) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        if (high.y * rowScale + view.y < top || low.y * rowScale + view.y > bottom) {
            continue;
        }
        const int firstCopy = static_cast<int>(std::floor((lo - high.x) / period));
        const int lastCopy = static_cast<int>(std::ceil((hi - low.x) / period));
        for (int copy = firstCopy; copy <= lastCopy; ++copy) {
            const double shift = copy * period;
            if (high.x + shift < lo || low.x + shift > hi) {
                continue;
            }
            const std::size_t start = points.size();
            for (std::size_t i = 0; i < line.size(); ++i) {
                const Point s = view.toScreen({line[i].x + shift, line[i].y});
                const bool last = i + 1 == line.size();
                if (i > 0 && !last && std::abs(s.x - points.back().x) < 1 && std::abs(s.y - points.back().y) < 1) {
                    continue;
                }
                points.push_back(s);
            }
            for (std::size_t i = start + 1; i < points.size(); ++i) {
                if (!hidden(points[i - 1], points[i])) {
                    segments.push_back(i);
                }
            }
        }
    }

    // Each group meshes its consecutive segments as one thread would, and the groups go into
    // the mesh in order, so the mesh is the same on any number of threads.
    const unsigned parts = threadsFor(segments.size(), segmentsPerThread, threads.value_or(workerCount()));
    meshes_.resize(std::max<std::size_t>(meshes_.size(), parts));
    runParts(parts, [&](unsigned part, unsigned count) {
        BorderMesh& mesh = meshes_[part];
        const RowBlock block = rowBlock(segments.size(), part, count);
        for (std::size_t k = block.first; k < block.last; ++k) {
            meshSegment(mesh, points[segments[k] - 1], points[segments[k]], style);
        }
    });
}

void CountryBorderLayer::joinMesh() {
    vertices_.clear();
    indices_.clear();
    const auto append = [&](const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
        const int offset = static_cast<int>(vertices_.size());
        vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
        for (const int index : indices) {
            indices_.push_back(index + offset);
        }
    };
    for (const BorderMesh& mesh : meshes_) {
        append(mesh.casingVertices, mesh.casingIndices);
    }
    for (const BorderMesh& mesh : meshes_) {
        append(mesh.lineVertices, mesh.lineIndices);
    }
}

std::size_t CountryBorderLayer::meshTriangles() const {
    std::size_t count = 0;
    for (const BorderMesh& mesh : meshes_) {
        count += (mesh.casingIndices.size() + mesh.lineIndices.size()) / 3;
    }
    return count;
}

}  // namespace zalvek
