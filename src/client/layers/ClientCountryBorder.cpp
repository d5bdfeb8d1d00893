// The border of the active country: a gold line on a dark casing, dashed for disputed areas,
// meshed in groups of segments, drawn on the CPU for the software renderer, and kept in a
// window-sized texture while the view stays put.

#include "drawing/BorderStroke.hpp"
#include "Client.hpp"
#include "drawing/Font.hpp"
#include "raster/LayerCache.hpp"
#include "raster/SolidRaster.hpp"

#include <algorithm>
#include <cfloat>

namespace zalvek {

namespace {

constexpr SDL_Color casingColor{22, 32, 35, 255};
constexpr double casingHalfWidth = 2.5;
constexpr double lineHalfWidth = 1.5;
// Lines are culled against the map area widened by this many pixels, so that the stroke of a
// line just outside still reaches in.
constexpr double cullMargin = 8;

Point along(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Below this many triangles per band of rows, another band on a thread of its own costs more
// than it saves.
constexpr std::size_t trianglesPerThread = 2048;
// Below this many segments per thread, meshing them is not worth another thread.
constexpr std::size_t segmentsPerThread = 128;

// The pixels each triangle of the mesh can fill.
template <typename Visit>
void forEachTriangleBounds(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices, Visit&& visit) {
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const SDL_FPoint a = vertices[static_cast<std::size_t>(indices[t])].position;
        const SDL_FPoint b = vertices[static_cast<std::size_t>(indices[t + 1])].position;
        const SDL_FPoint c = vertices[static_cast<std::size_t>(indices[t + 2])].position;
        PixelBounds bounds;
        bounds.add(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                   std::max({a.y, b.y, c.y}));
        visit(bounds);
    }
}

void markMesh(LayerTiles& tiles, const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
    forEachTriangleBounds(vertices, indices, [&](const PixelBounds& b) { tiles.mark(b.left, b.top, b.right, b.bottom); });
}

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
            appendWholeStroke(mesh.casingVertices, mesh.casingIndices, outline, casingHalfWidth, casingColor, placement);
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

// Projects the visible copies of the active country's border lines through the view's local
// frame, thinned to points at least a pixel apart, and meshes casing and line of the segments
// that reach into the map area or the region, in groups of consecutive segments on threads.
void Client::buildCountryMesh(bool whole, const SDL_Rect* region, std::optional<unsigned> threads, bool fans) const {
    // Groups beyond this mesh's stay, empty, so that their buffers are kept for later meshes.
    for (BorderMesh& mesh : countryMeshes) {
        mesh.clear();
    }
    const std::optional<std::size_t> active = activeCountry();
    if (!world.map.isWorld() || !active || world.countryGrid.empty()) {
        return;
    }
    const SegmentStyle style{pixelFrame(camera), whole, world.countries.entries.at(*active).status == "disputed", fans};
    const PixelFrame& frame = style.frame;
    const Camera& view = frame.local;
    const double columnScale = view.scale * view.horizontalScale;
    const double rowScale = view.scale * view.verticalScale;
    // The map area or the region, widened by the margin and a pixel more, in the local frame: a
    // line wholly beyond it has no segment that the segment test below keeps, so it is passed
    // over unprojected.
    const SDL_Rect shown = region != nullptr ? *region : viewport();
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
    for (const std::vector<Point>& line : linesOf(*active)) {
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
    countryMeshes.resize(std::max<std::size_t>(countryMeshes.size(), parts));
    runParts(parts, [&](unsigned part, unsigned count) {
        BorderMesh& mesh = countryMeshes[part];
        const RowBlock block = rowBlock(segments.size(), part, count);
        for (std::size_t k = block.first; k < block.last; ++k) {
            meshSegment(mesh, points[segments[k] - 1], points[segments[k]], style);
        }
    });
}

void Client::joinCountryMesh() const {
    countryVertices.clear();
    countryIndices.clear();
    const auto append = [&](const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices) {
        const int offset = static_cast<int>(countryVertices.size());
        countryVertices.insert(countryVertices.end(), vertices.begin(), vertices.end());
        for (const int index : indices) {
            countryIndices.push_back(index + offset);
        }
    };
    for (const BorderMesh& mesh : countryMeshes) {
        append(mesh.casingVertices, mesh.casingIndices);
    }
    for (const BorderMesh& mesh : countryMeshes) {
        append(mesh.lineVertices, mesh.lineIndices);
    }
}

std::size_t Client::countryMeshTriangles() const {
    std::size_t count = 0;
    for (const BorderMesh& mesh : countryMeshes) {
        count += (mesh.casingIndices.size() + mesh.lineIndices.size()) / 3;
    }
    return count;
}

// The border mesh drawn in one geometry call.
void Client::renderCountryGeometry(SDL_Renderer* renderer, const SDL_Rect* region) const {
    buildCountryMesh(softwareRenderer(renderer), region);
    joinCountryMesh();
    if (!countryVertices.empty()) {
        ++borderDrawCalls;
        sdlCheck(SDL_RenderGeometry(renderer, nullptr, countryVertices.data(), static_cast<int>(countryVertices.size()),
                                    countryIndices.data(), static_cast<int>(countryIndices.size())));
    }
}

// The border layer drawn anew on the CPU for the software renderer, as that renderer draws the
// mesh with blending off (as renderCountry does), and the changed pixels put into its texture.
// The buffer stays transparent outside what it last drew, and the texture outside the pixels it
// is copied from, so clearing and uploading the old and the new pixels keeps both so. False,
// with the texture as it was, for a mesh the renderer would draw otherwise.
bool Client::rasterCountry(SDL_Texture* texture, std::optional<unsigned> threads) const {
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (countryPixels.size() != size || countryPixelsWidth != width) {
        countryPixels.assign(size, 0);
        countryPixelsWidth = width;
        countryPixelTiles.reset(width, height);
    }
    const SDL_Rect area = viewport();
    fillTiles(countryPixels, width, {0, 0}, countryPixelTiles, area, 0);
    buildCountryMesh(true, nullptr, threads);
    // The casings of all groups, then their lines. No triangle of the mesh shares a corner with
    // one of another stroke, so the renderer's walk over the joined mesh pairs the same
    // triangles as over these batches.
    std::vector<SolidBatch> batches;
    std::size_t triangles = 0;
    for (const BorderMesh& mesh : countryMeshes) {
        batches.push_back({&mesh.casingVertices, &mesh.casingIndices});
        triangles += (mesh.casingIndices.size() + mesh.lineIndices.size()) / 3;
    }
    for (const BorderMesh& mesh : countryMeshes) {
        batches.push_back({&mesh.lineVertices, &mesh.lineIndices});
    }
    // Drawn within the pixels the corners span, so that the bands share the rows that hold
    // triangles; the raster marks the tiles it fills, also of a mesh it refuses halfway.
    SDL_FPoint low{FLT_MAX, FLT_MAX};
    SDL_FPoint high{-FLT_MAX, -FLT_MAX};
    for (const SolidBatch& batch : batches) {
        for (const SDL_Vertex& v : *batch.vertices) {
            low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y)};
            high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y)};
        }
    }
    PixelBounds reach;
    if (low.x <= high.x) {
        reach.add(low.x, low.y, high.x, high.y);
    }
    reach = reach.within(area);
    countryPixelTiles.reset(width, height);
    if (!reach.empty() && !rasterSolid(batches, SDL_BLENDMODE_NONE, countryPixels.data(), width, {0, 0}, reach.rect(),
                                       std::nullopt,
                                       threads.value_or(threadsFor(triangles, trianglesPerThread, workerCount())),
                                       &countryPixelTiles)) {
        return false;
    }
    LayerTiles changed = countryPixelTiles;
    changed.add(countryTextureTiles);
    for (const SDL_Rect& r : changed.rects(area)) {
        uploadPixels(texture, countryPixels, width, r);
    }
    if (triangles > 0) {
        ++borderDrawCalls;
    }
    countryTextureTiles = countryPixelTiles;
    return true;
}

// The border layer, redrawn into its texture only when the view, the window, the map generation
// or the active country change; the renderer's settings are left as they were.
void Client::renderCountry(SDL_Renderer* renderer) const {
    borderDrawCalls = 0;
    const std::optional<std::size_t> active = activeCountry();
    if (!world.map.isWorld() || !active) {
        return;
    }
    if (!SDL_RenderTargetSupported(renderer)) {
        renderCountryGeometry(renderer);
        return;
    }
    if (countryTextureRenderer != renderer) {
        countryTexture.reset();
        countrySpare.reset();
        countryTextureRenderer = renderer;
    }
    const LayerTexture state =
        prepareLayerTexture(renderer, countryTexture, countryTextureKey, width, height, SDL_BLENDMODE_BLEND);
    if (state == LayerTexture::Missing) {
        renderCountryGeometry(renderer);  // the next frame tries again
        return;
    }
    const CacheKey key = currentKey(camera);
    const bool kept = state == LayerTexture::Kept && countryTextureCountry == active;
    const SDL_Rect area = viewport();
    if (kept && countryTextureKey == key) {
        copyTiles(renderer, countryTexture.get(), countryTextureTiles, area);
        return;
    }
    SavedRenderState saved(renderer);
    // Geometry goes into the texture without the caller's scale, viewport or blending.
    const auto prepare = [&] {
        sdlCheck(SDL_RenderSetScale(renderer, 1, 1));
        sdlCheck(SDL_RenderSetViewport(renderer, nullptr));
        sdlCheck(SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE));
    };
    const std::optional<PixelPan> pan = kept ? framePan(countryTextureKey, key, area) : std::nullopt;
    std::vector<PixelBounds> strips;  // the pixels each triangle of the strips can fill
    const auto drawStrip = [&](const SDL_Rect& strip) {
        prepare();
        renderCountryGeometry(renderer, &strip);
        forEachTriangleBounds(countryVertices, countryIndices, [&](const PixelBounds& b) { strips.push_back(b); });
    };
    const bool software = softwareRenderer(renderer);
    if (pan && software &&
        shiftLayerTexture(renderer, countryTexture, countrySpare, area, *pan, {0, 0, 0, 0}, drawStrip)) {
        countryTextureTiles.move(*pan);
        for (const PixelBounds& b : strips) {
            countryTextureTiles.mark(b.left, b.top, b.right, b.bottom);
        }
    } else if (!software || !rasterCountry(countryTexture.get())) {
        // The clip goes before the switch: the GL renderers otherwise keep the window's scissor
        // for an equal clip rectangle set on the texture.
        sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
        if (SDL_SetRenderTarget(renderer, countryTexture.get()) != 0) {
            saved.restore();
            renderCountryGeometry(renderer);
            return;
        }
        prepare();
        sdlCheck(SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0));
        // A kept texture is transparent but where it was drawn on, so only that is cleared;
        // a new one is cleared whole.
        if (state == LayerTexture::Made) {
            sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
            sdlCheck(SDL_RenderClear(renderer));
        } else {
            sdlCheck(SDL_RenderSetClipRect(renderer, &area));
            for (const SDL_Rect& r : countryTextureTiles.rects(area)) {
                sdlCheck(SDL_RenderFillRect(renderer, &r));
            }
        }
        sdlCheck(SDL_RenderSetClipRect(renderer, &area));
        renderCountryGeometry(renderer);
        // Nothing is drawn outside the map area, so nothing outside it is copied.
        countryTextureTiles.reset(width, height);
        markMesh(countryTextureTiles, countryVertices, countryIndices);
    }
    saved.restore();
    countryTextureKey = key;
    countryTextureCountry = active;
    copyTiles(renderer, countryTexture.get(), countryTextureTiles, area);
}

}  // namespace zalvek
