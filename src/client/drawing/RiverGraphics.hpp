#pragma once

#include "drawing/BridgeGlyph.hpp"
#include "drawing/RiverColors.hpp"
#include "drawing/RiverGeometry.hpp"
#include "drawing/RiverMesh.hpp"
#include "drawing/RiverMeshLayers.hpp"
#include "drawing/RiverNodeEdges.hpp"
#include "Hex.hpp"
#include "KeyTable.hpp"
#include "raster/PixelFrame.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The rivers of one view as smooth, tapering ribbons with banks, a highlight and bridge glyphs.
// Segments are added in screen pixels together with their world corners; segments that share a
// hexagon corner are joined into paths through that corner, smoothed and sampled as splines,
// and drawn as four batched meshes. The same scene answers which river or bridge is under the
// pointer.
namespace zalvek {

class RiverGraphics : public RiverColors {
public:
    // A river segment or bridge under the pointer.
    struct Choice {
        std::size_t source = 0;  // the river the segment was added for
        Point center;            // where a bridge over it stands
        Point tangent;           // the river's direction there, not normalised
        double width = 0;        // ribbon width in pixels
    };

    // Triangles of one colour layer, and the four of the layer in drawing order.
    using Mesh = RiverMesh;
    using Layers = RiverMeshLayers;

private:
    using NodeEdges = RiverNodeEdges;

    struct Node {
        Point point;      // screen position of the first segment end that made it
        NodeEdges edges;  // incident edges in insertion order
    };

    struct Edge {
        std::size_t a = 0;
        std::size_t b = 0;
        double width = 0;
        bool bridge = false;
        std::size_t source = 0;
        std::size_t id = 0;
    };

    struct Placement {
        Point center;   // the smoothed edge midpoint, where a bridge glyph stands
        Point tangent;  // the river direction there
    };

    struct Path {
        std::vector<Point> points;
        std::vector<double> widths;     // one per point
        std::vector<std::size_t> edges;  // one per segment between consecutive points
    };

    struct Scene {
        std::vector<Path> paths;
        std::vector<Placement> placements;  // one per edge
    };

public:
    // One river segment: its hexagon corners in world space, which identify shared corners
    // exactly, and the same corners on the screen. `id` names the segment for bridgeCenter and
    // defaults to `source`.
    void add(Point worldA, Point worldB, Point screenA, Point screenB, double width, bool bridge,
             std::size_t source, std::optional<std::size_t> id = std::nullopt) {
        cachedScene.reset();
        const std::size_t a = node(worldA, screenA);
        const std::size_t b = node(worldB, screenB);
        const std::size_t index = edges.size();
        edges.push_back({a, b, width, bridge, source, id.value_or(source)});
        nodes[a].edges.push_back(index);
        nodes[b].edges.push_back(index);
    }

    // The joined, smoothed and sampled paths, built on first use and kept until the next add.
    const Scene& geometry() const {
        if (!cachedScene) {
            cachedScene = buildGeometry();
        }
        return *cachedScene;
    }

    // Chains run from every end or junction through the nodes where exactly two segments
    // meet; what is left over are closed loops.
    Scene buildGeometry() const {
        Scene scene;
        scene.placements.resize(edges.size());
        std::vector<bool> visited(edges.size(), false);
        ChainScratch scratch;
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            if (nodes[n].edges.size() == 2) {
                continue;
            }
            for (std::size_t k = 0; k < nodes[n].edges.size(); ++k) {
                if (const std::size_t e = nodes[n].edges[k]; !visited[e]) {
                    chain(n, e, visited, scene, scratch);
                }
            }
        }
        for (std::size_t e = 0; e < edges.size(); ++e) {
            if (!visited[e]) {
                chain(edges[e].a, e, visited, scene, scratch);
            }
        }
        return scene;
    }

    // A rectangle in the graphics' own coordinates.
    struct Region {
        Point low;
        Point high;

        // Whether the box from a to b, widened by `pad`, reaches into it.
        bool reaches(Point a, Point b, double pad) const {
            return b.x + pad >= low.x && a.x - pad <= high.x && b.y + pad >= low.y && a.y - pad <= high.y;
        }
    };

    // The meshes of the whole layer, put on the screen by `placement`; `scale` is the view's
    // physical scale and sizes the bridges. With a region, ribbons and caps that cannot reach
    // into it are left out.
    Layers layers(double scale, const VertexPlacement& placement = {}, const Region* region = nullptr) const {
        const Scene& scene = geometry();
        Layers out;
        for (Mesh* mesh : {&out.bank, &out.water, &out.light, &out.bridges}) {
            mesh->placement = placement;
        }
        // Room for every ribbon and cap, so that the bands never move their meshes as they grow:
        // two corners and two triangles a sample, a cap's corners and triangles at every node.
        std::size_t samples = 0;
        for (const Path& path : scene.paths) {
            samples += path.points.size();
        }
        const auto caps = static_cast<std::size_t>(std::count_if(nodes.begin(), nodes.end(), capped));
        for (Mesh* mesh : {&out.bank, &out.water, &out.light}) {
            mesh->vertices.reserve(2 * samples + Mesh::discCorners * caps);
            mesh->indices.reserve(6 * samples + 3 * (Mesh::discCorners - 2) * caps);
        }
        std::vector<std::size_t> strides(edges.size());
        for (std::size_t e = 0; e < edges.size(); ++e) {
            strides[e] = sampleStride(e);
        }
        // A ribbon's triangles stay within its widest bank width of its points, two pixels more
        // for the rounding to whole pixels; so do the caps around their nodes.
        const auto reaches = [&](Point low, Point high, double width) {
            return region == nullptr || region->reaches(low, high, bankWidth(width) + 2);
        };
        RibbonScratch scratch;
        for (const Path& path : scene.paths) {
            Point low = path.points.front();
            Point high = low;
            for (const Point& p : path.points) {
                low = {std::min(low.x, p.x), std::min(low.y, p.y)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y)};
            }
            if (reaches(low, high, *std::max_element(path.widths.begin(), path.widths.end()))) {
                ribbon(out, path, strides, scratch);
            }
        }
        // Round caps close the ribbons at their ends and fill the gaps at junctions.
        for (const Node& n : nodes) {
            if (!capped(n)) {
                continue;
            }
            const double w = widestEdge(n);
            if (!reaches(n.point, n.point, w)) {
                continue;
            }
            out.bank.disc(n.point, bankWidth(w) * 0.5, bankColor);
            out.water.disc(n.point, 0.5 * w, waterColor);
            out.light.disc({n.point.x - 0.05 * w, n.point.y - 0.05 * w}, 0.325 * w, highlightColor);
        }
        for (std::size_t i = 0; i < edges.size(); ++i) {
            if (const std::optional<BridgeFrame> frame = bridgeFrame(i, scale)) {
                addBridge(out.bridges, *frame);
            }
        }
        return out;
    }

    void draw(SDL_Renderer* renderer, double scale, const VertexPlacement& placement = {},
              const Region* region = nullptr) const {
        layers(scale, placement, region).draw(renderer);
    }

    // The segment nearest the cursor within its tolerance: generous for picking a place to
    // build, or within half the local ribbon width plus 2 pixels for naming.
    std::optional<Choice> hit(Point cursor, bool precise) const {
        const Scene& scene = geometry();
        double nearest = 1e30;
        std::optional<Choice> result;
        for (const Path& path : scene.paths) {
            for (std::size_t i = 0; i + 1 < path.points.size(); ++i) {
                const Point p = path.points[i];
                const Point d{path.points[i + 1].x - p.x, path.points[i + 1].y - p.y};
                const double length2 = d.x * d.x + d.y * d.y;
                if (length2 < 1e-8) {
                    continue;
                }
                const double t = std::clamp(((cursor.x - p.x) * d.x + (cursor.y - p.y) * d.y) / length2, 0.0, 1.0);
                const double distance = std::hypot(cursor.x - (p.x + t * d.x), cursor.y - (p.y + t * d.y));
                const Edge& edge = edges[path.edges[i]];
                const double tolerance = precise ? 0.5 * std::max(path.widths[i], path.widths[i + 1]) + 2
                                                 : std::max(0.7 * edge.width + 6, 12.0);
                if (distance <= tolerance && distance < nearest) {
                    const Placement& placement = scene.placements[path.edges[i]];
                    result = Choice{edge.source, placement.center, placement.tangent, edge.width};
                    nearest = distance;
                }
            }
        }
        return result;
    }

    // The bridge whose glyph, widened by 4 pixels on every side, holds the cursor; the nearest
    // centre wins.
    std::optional<Choice> hitBridge(Point cursor, double scale) const {
        double nearest = 1e30;
        std::optional<Choice> result;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const std::optional<BridgeFrame> frame = bridgeFrame(i, scale);
            if (!frame) {
                continue;
            }
            const Point d{cursor.x - frame->center.x, cursor.y - frame->center.y};
            const double lengthwise = d.x * frame->along.x + d.y * frame->along.y;
            const double crosswise = d.x * frame->across.x + d.y * frame->across.y;
            const double distance = std::hypot(d.x, d.y);
            if (std::abs(lengthwise) <= frame->halfLength + 4 && std::abs(crosswise) <= frame->halfWidth + 4 &&
                distance < nearest) {
                result = Choice{edges[i].source, frame->center, frame->tangent, edges[i].width};
                nearest = distance;
            }
        }
        return result;
    }

    // Where the bridge glyph of the first bridged segment with this id stands.
    std::optional<Point> bridgeCenter(std::size_t id) const {
        const Scene& scene = geometry();
        for (std::size_t i = 0; i < edges.size(); ++i) {
            if (edges[i].bridge && edges[i].id == id) {
                return scene.placements[i].center;
            }
        }
        return std::nullopt;
    }

private:
    static constexpr int smoothingPasses = 6;
    static constexpr int samplesPerSegment = 4;
    // Two segments of the control polygon per edge: node to midpoint and midpoint to node.
    static constexpr std::size_t samplesPerEdge = 2 * samplesPerSegment;
    static_assert((samplesPerEdge & (samplesPerEdge - 1)) == 0, "ribbons keep samples by the low bits");
    static constexpr double minimumSampleStep = 1.0;  // pixels

    static Point mix(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    static double bankWidth(double w) { return w + std::max(0.35 * w, 1.2); }

    std::size_t node(Point world, Point screen) {
        const auto [entry, added] = index.tryEmplace(riverVertexKey(world), nodes.size());
        if (added) {
            nodes.push_back({screen, {}});
        }
        return *entry;
    }

    // Whether a round cap closes the ribbons at the node: a river's end or a junction.
    static bool capped(const Node& n) { return !n.edges.empty() && n.edges.size() != 2; }

    double widestEdge(const Node& n) const {
        double w = 0;
        for (std::size_t k = 0; k < n.edges.size(); ++k) {
            w = std::max(w, edges[n.edges[k]].width);
        }
        return w;
    }

    // Where two segments meet the ribbon takes their mean width, so it tapers along the chain.
    double nodeWidth(std::size_t n) const {
        const Node& at = nodes[n];
        if (at.edges.size() == 2) {
            return (edges[at.edges[0]].width + edges[at.edges[1]].width) / 2;
        }
        return widestEdge(at);
    }

    // The working lists of chain, kept from one chain to the next so that their memory is
    // taken once.
    struct ChainScratch {
        std::vector<std::size_t> nodes;
        std::vector<std::size_t> edges;
        std::vector<Point> points;
        std::vector<double> widths;
        std::vector<bool> anchors;
        std::vector<Point> smooth;
        std::vector<Point> pass;
    };

    // Follows segments from node `start` along `first` through nodes of two segments, then
    // smooths the chain's control polygon (node points and segment midpoints) and samples it.
    void chain(std::size_t start, std::size_t first, std::vector<bool>& visited, Scene& scene,
               ChainScratch& scratch) const {
        std::vector<std::size_t>& pathNodes = scratch.nodes;
        std::vector<std::size_t>& pathEdges = scratch.edges;
        pathNodes.assign(1, start);
        pathEdges.clear();
        std::size_t current = start;
        std::size_t edgeIndex = first;
        bool closed = false;
        while (!visited[edgeIndex]) {
            visited[edgeIndex] = true;
            pathEdges.push_back(edgeIndex);
            const Edge& edge = edges[edgeIndex];
            current = edge.a == current ? edge.b : edge.a;
            pathNodes.push_back(current);
            const NodeEdges& around = nodes[current].edges;
            if (current == start) {
                closed = around.size() == 2;
                break;
            }
            if (around.size() != 2) {
                break;
            }
            edgeIndex = around[0] != edgeIndex ? around[0] : around[1];
        }
        if (pathEdges.empty()) {
            return;
        }

        std::vector<Point>& points = scratch.points;
        std::vector<double>& widths = scratch.widths;
        std::vector<bool>& anchors = scratch.anchors;
        points.assign(1, nodes[start].point);
        widths.assign(1, nodeWidth(start));
        anchors.assign(1, !closed);
        for (std::size_t i = 0; i < pathEdges.size(); ++i) {
            const Edge& edge = edges[pathEdges[i]];
            points.push_back(mix(nodes[edge.a].point, nodes[edge.b].point, 0.5));
            widths.push_back(edge.width);
            anchors.push_back(false);
            if (closed && i + 1 == pathEdges.size()) {
                break;
            }
            const std::size_t next = pathNodes[i + 1];
            points.push_back(nodes[next].point);
            widths.push_back(nodeWidth(next));
            anchors.push_back(nodes[next].edges.size() != 2);
        }
        smoothRiverPath(points, anchors, closed, smoothingPasses, scratch.smooth, scratch.pass);
        const std::vector<Point>& smooth = scratch.smooth;
        const std::size_t n = smooth.size();
        // The point after index i on the control polygon, which a closed one takes from its
        // start again; indices never pass n, so no division is needed.
        const auto following = [n](std::size_t i) { return i + 1 == n ? 0 : i + 1; };
        for (std::size_t i = 0; i < pathEdges.size(); ++i) {
            const Point before = smooth[2 * i];
            const Point after = smooth[following(2 * i + 1)];
            scene.placements[pathEdges[i]] = {smooth[2 * i + 1], {after.x - before.x, after.y - before.y}};
        }

        Path path;
        const std::size_t segments = closed ? n : n - 1;
        path.points.reserve(segments * samplesPerSegment + 1);
        path.widths.reserve(segments * samplesPerSegment + 1);
        path.edges.reserve(segments * samplesPerSegment);
        for (std::size_t s = 0; s < segments; ++s) {
            const double from = widths[s];
            const double to = widths[following(s)];
            for (int step = 0; step < samplesPerSegment; ++step) {
                const double t = step / static_cast<double>(samplesPerSegment);
                path.points.push_back(riverSplinePoint(smooth, s, t, closed));
                path.widths.push_back(from + (to - from) * t);
                path.edges.push_back(pathEdges[s / 2]);
            }
        }
        path.points.push_back(riverSplinePoint(smooth, segments - 1, 1, closed));
        path.widths.push_back(closed ? widths.front() : widths.back());
        scene.paths.push_back(std::move(path));
    }

    // Every how many of an edge's curve samples its ribbon keeps: the fewest that leave them
    // about a pixel apart, judged by the edge's length on the screen. Closer samples add only
    // triangles.
    std::size_t sampleStride(std::size_t e) const {
        const Point a = nodes[edges[e].a].point;
        const Point b = nodes[edges[e].b].point;
        const double spacing = std::hypot(b.x - a.x, b.y - a.y) / samplesPerEdge;
        std::size_t stride = 1;
        while (stride < samplesPerEdge && spacing * stride < minimumSampleStep) {
            stride *= 2;
        }
        return stride;
    }

    // The working lists of ribbon, kept from one path to the next.
    struct RibbonScratch {
        std::vector<Point> kept;
        std::vector<double> water;
        std::vector<Point> directions;
    };

    // Bank, water and a thinner highlight shifted up and left, like light on the water. A path
    // samples each of its edges eight times from the node it enters by, so sample i lies at
    // position i % 8 of its edge; the ribbon keeps the positions its edge's stride divides, and
    // both ends. The choice rests on each edge alone, not on where the path begins, so a view
    // of part of the rivers draws the same ribbons there as a view of all of them.
    static void ribbon(Layers& out, const Path& path, const std::vector<std::size_t>& strides,
                       RibbonScratch& scratch) {
        const std::vector<Point>& points = path.points;
        std::vector<Point>& kept = scratch.kept;
        std::vector<double>& water = scratch.water;
        kept.clear();
        water.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            // A stride is a power of two that divides samplesPerEdge, so it divides i % samplesPerEdge
            // when it divides i, which the low bits of i tell.
            if (i > 0 && i + 1 < points.size() && (i & (strides[path.edges[i]] - 1)) != 0) {
                continue;
            }
            kept.push_back(points[i]);
            water.push_back(path.widths[i]);
        }
        // The three bands share each point's direction.
        const std::size_t count = Mesh::bandDirections(kept, scratch.directions);
        Mesh::Strip bank(out.bank, bankColor, 0, count);
        Mesh::Strip flow(out.water, waterColor, 0, count);
        Mesh::Strip light(out.light, highlightColor, 0.08, count);
        for (std::size_t i = 0; i < count; ++i) {
            const Point direction = scratch.directions[i];
            bank.add(kept[i], direction, bankWidth(water[i]));
            flow.add(kept[i], direction, water[i]);
            light.add(kept[i], direction, 0.65 * water[i]);
        }
    }

    // The glyph frame of edge i's bridge, or nothing when it has no bridge or no direction.
    std::optional<BridgeFrame> bridgeFrame(std::size_t i, double scale) const {
        const Edge& edge = edges[i];
        if (!edge.bridge) {
            return std::nullopt;
        }
        const Placement& placement = geometry().placements[i];
        return bridgeFrameAt(placement.center, placement.tangent, nodes[edge.a].point, nodes[edge.b].point,
                             edge.width, scale);
    }

    mutable std::optional<Scene> cachedScene;
    std::vector<Node> nodes;
    std::vector<Edge> edges;
    KeyTable<std::size_t> index;
};

}  // namespace zalvek
