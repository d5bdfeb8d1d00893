/*
 * Generates a world document as JSON text from a size, a river edge count and a seed. The writer
 * fills one code per field for terrain, rivers and bridges, then packs each row into runs. Terrain
 * has to come first, because the river walk reads it to find inland sources and to stop at water.
 * All random draws come from one generator in a fixed order, so adding or moving a draw changes
 * everything generated after it.
 */
#pragma once

#include "EdgePaths.hpp"
#include "Map.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

// A compact world document with continents, terrain runs, scattered cities and a river network
// along hexagon edges: rivers wander from inland sources with a slowly turning heading until
// they reach the sea, join an earlier river or run out, so the network has chains, bends,
// junctions and mouths like real river data.
namespace zalvek::testing {

// The height must be at least 5, since river sources are drawn from rows 2 to height - 3. The
// river edge count must fit on the land, because generation ends only when it is reached.
struct SyntheticWorld {
    int width = 8192;
    int height = 3906;
    std::size_t riverEdges = 300000;
    std::uint32_t seed = 11;
};

class SyntheticWorldWriter {
public:
    explicit SyntheticWorldWriter(const SyntheticWorld& shape)
        : shape_(shape), random_(shape.seed), terrain_(cells(), 0), riverCodes_(cells(), 0),
          bridgeCodes_(cells(), 0) {}

    // Meant for one call per writer: a second call would go on with the used generator and add its
    // rivers to the codes already set.
    std::string document() {
        makeTerrain();
        makeRivers();
        std::string text = R"({"schema_version":3,"width":)" + std::to_string(shape_.width) +
                           R"(,"height":)" + std::to_string(shape_.height) +
                           R"(,"name":"Erde","layout":"odd-r","wrap_horizontal":true,)"
                           R"("kind":"world","river_edges":[],"terrain_rows":)";
        // A code is the index of its letter, so the order of this alphabet must follow the Terrain
        // values. The eight river letters stand for the masks 0 to 7 of three direction bits, so d
        // means bits 0 and 1.
        text += rows(terrain_, "pfhmcwasdib");
        text += R"(,"river_rows":)" + rows(riverCodes_, "abcdefgh");
        text += R"(,"bridge_rows":)" + rows(bridgeCodes_, "abcdefgh") + "}";
        return text;
    }

private:
    static constexpr std::uint8_t water = static_cast<std::uint8_t>(Terrain::Water);
    static constexpr std::uint8_t city = static_cast<std::uint8_t>(Terrain::City);

    std::size_t cells() const { return static_cast<std::size_t>(shape_.width) * shape_.height; }

    // Turns axial coordinates into a storage column and wraps it around the map. The remainder can
    // be negative in C++: at width 8192, field (-1, 0) gives -1 and becomes 8191.
    int column(Hex h) const {
        const int c = (h.q + h.r / 2) % shape_.width;
        return c < 0 ? c + shape_.width : c;
    }
    bool onMap(Hex h) const { return h.r >= 0 && h.r < shape_.height; }
    // Valid only for a field that passes onMap, as the row is not wrapped; callers test that
    // first.
    std::size_t cell(Hex h) const { return static_cast<std::size_t>(h.r) * shape_.width + column(h); }

    // Continents from a few long waves, terrain from shorter ones, ice at the poles.
    void makeTerrain() {
        std::uniform_real_distribution<double> phase(0, 6.283185307179586);
        std::vector<double> phases(8);
        for (double& p : phases) {
            p = phase(random_);
        }
        std::bernoulli_distribution isCity(0.0015);
        for (int row = 0; row < shape_.height; ++row) {
            const double y = 6.283185307179586 * row / shape_.height;
            for (int col = 0; col < shape_.width; ++col) {
                // A full turn spans the width and the waves use whole multiples of x, so the
                // terrain joins without a seam where the map wraps.
                const double x = 6.283185307179586 * col / shape_.width;
                const double land = std::sin(2 * x + phases[0]) * std::sin(3 * y + phases[1]) +
                                    0.5 * std::sin(5 * x + 2 * y + phases[2]) +
                                    0.25 * std::sin(13 * x - 7 * y + phases[3]);
                const double kind = std::sin(23 * x + phases[4]) + std::sin(19 * y + phases[5]) +
                                    0.5 * std::sin(61 * x + 47 * y + phases[6]);
                std::uint8_t t = water;
                // With height 3906 the integer division gives 130, so rows 0 to 129 and 3777 to
                // 3905 are ice. Heights below 30 get none.
                if (row < shape_.height / 30 || row > shape_.height - shape_.height / 30) {
                    t = static_cast<std::uint8_t>(Terrain::Ice);
                } else if (land > 0.2) {
                    constexpr std::uint8_t landKinds[] = {0, 1, 2, 3, 6, 7, 8, 10};
                    // The three waves keep kind within -2.5 to 2.5, so the scaled value runs from
                    // 0 to 8 and the remainder folds 8 back to 0. A kind of 0 gives index 4, code
                    // 6.
                    t = landKinds[static_cast<int>((kind + 2.5) * 1.6) % 8];
                    if (isCity(random_)) {
                        t = city;
                    }
                }
                terrain_[static_cast<std::size_t>(row) * shape_.width + col] = t;
            }
        }
    }

    bool touchesWater(Vertex v) const {
        for (const Hex h : around(v)) {
            // Fields beyond the top or bottom count as water, so a river also ends at the map's
            // edge.
            if (!onMap(h) || terrain_[cell(h)] == water) {
                return true;
            }
        }
        return false;
    }

    std::uint64_t edgeKey(Hex a, Hex b) const {
        const std::uint64_t ia = cell(a);
        const std::uint64_t ib = cell(b);
        // The smaller index goes into the upper half, so both orders of a pair give the same key.
        // This needs cell indices below 2^32.
        return (std::min(ia, ib) << 32) | std::max(ia, ib);
    }

    // Records a river edge as a direction bit of the field whose forward edge it is.
    void addEdge(Hex a, Hex b, bool bridge) {
        static constexpr Hex steps[] = {{1, 0}, {0, 1}, {-1, 1}};
        // Of two neighbours, one reaches the other by a forward step. For (1, 0) and (0, 0) the
        // first pass finds nothing; the second starts at (0, 0) and sets bit 0. Comparing cells
        // rather than coordinates also matches neighbours across the wrapped border.
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            for (int j = 0; j < 3; ++j) {
                const Hex next{from.q + steps[j].q, from.r + steps[j].r};
                if (onMap(next) && cell(next) == cell(to)) {
                    riverCodes_[cell(from)] |= static_cast<std::uint8_t>(1 << j);
                    if (bridge) {
                        bridgeCodes_[cell(from)] |= static_cast<std::uint8_t>(1 << j);
                    }
                    return;
                }
            }
        }
    }

    void makeRivers() {
        std::uniform_int_distribution<int> columnOf(0, shape_.width - 1);
        std::uniform_int_distribution<int> rowOf(2, shape_.height - 3);
        std::uniform_real_distribution<double> angle(-3.141592653589793, 3.141592653589793);
        std::normal_distribution<double> turn(0.0, 0.25);
        std::uniform_int_distribution<int> length(10, 160);
        std::bernoulli_distribution bridge(0.01);
        std::unordered_set<std::uint64_t> taken;
        std::size_t made = 0;
        while (made < shape_.riverEdges) {
            const int row = rowOf(random_);
            // Subtracting row / 2 undoes the shift in column(), so the drawn value is a storage
            // column.
            Vertex v{{columnOf(random_) - row / 2, row}, true};
            if (touchesWater(v)) {
                continue;
            }
            double heading = angle(random_);
            // No field on the map has this row, so the first step may take any arm.
            Hex cameFrom{0, -1 << 30};
            for (int steps = length(random_); steps > 0 && made < shape_.riverEdges; --steps) {
                heading += turn(random_);
                // Points into choices, which therefore has to outlive its use in this step. One
                // arm, the way back, is excluded, and the one closest to the heading wins.
                const Arm* best = nullptr;
                double bestScore = -2;
                const std::array<Arm, 3> choices = arms(v);
                for (const Arm& arm : choices) {
                    const double score = arm.direction.x * std::cos(heading) +
                                         arm.direction.y * std::sin(heading);
                    if (!(arm.to.field == cameFrom) && score > bestScore) {
                        best = &arm;
                        bestScore = score;
                    }
                }
                if (!onMap(best->a) || !onMap(best->b) || terrain_[cell(best->a)] == water ||
                    terrain_[cell(best->b)] == water) {
                    break;
                }
                // An edge already in the set belongs to an earlier river or to this one. It ends
                // the walk uncounted, so made equals the number of distinct edges.
                const bool joins = !taken.insert(edgeKey(best->a, best->b)).second;
                if (joins) {
                    break;
                }
                addEdge(best->a, best->b, bridge(random_));
                ++made;
                cameFrom = v.field;
                v = best->to;
                // Tested after the edge is recorded, so the edge that reaches the shore stays as
                // the river's mouth.
                if (touchesWater(v)) {
                    break;
                }
            }
        }
    }

    std::string rows(const std::vector<std::uint8_t>& codes, std::string_view alphabet) const {
        std::string text = "[";
        for (int row = 0; row < shape_.height; ++row) {
            text += row ? ",\"" : "\"";
            const std::uint8_t* line = codes.data() + static_cast<std::size_t>(row) * shape_.width;
            for (int col = 0; col < shape_.width;) {
                // Runs stay within a row: codes 1, 0, 0, 0, 0 become b1a4. The first comparison
                // matches itself, so each pass moves on by at least one field.
                int end = col;
                while (end < shape_.width && line[end] == line[col]) {
                    ++end;
                }
                text += alphabet[line[col]];
                text += std::to_string(end - col);
                col = end;
            }
            text += '"';
        }
        return text + "]";
    }

    SyntheticWorld shape_;
    std::mt19937 random_;
    std::vector<std::uint8_t> terrain_;
    std::vector<std::uint8_t> riverCodes_;
    std::vector<std::uint8_t> bridgeCodes_;
};

inline std::string syntheticWorld(const SyntheticWorld& shape) {
    return SyntheticWorldWriter(shape).document();
}

}  // namespace zalvek::testing
