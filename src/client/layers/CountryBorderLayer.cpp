// The border layer's drawing: its mesh in one geometry call, or drawn on the CPU for the software
// renderer, through a window-sized texture that a pan by whole pixels shifts.

#include "layers/CountryBorderLayer.hpp"

#include "Client.hpp"
#include "raster/LayerCache.hpp"
#include "raster/LayerTextureRedraw.hpp"
#include "raster/SolidRaster.hpp"
#include "WorkerThreads.hpp"

#include <algorithm>
#include <cfloat>

namespace zalvek {

namespace {

// Below this many triangles per band of rows, another band on a thread of its own costs more
// than it saves.
constexpr std::size_t trianglesPerThread = 2048;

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
    forEachTriangleBounds(vertices, indices,
                          [&](const PixelBounds& b) { tiles.mark(b.left, b.top, b.right, b.bottom); });
}

}  // namespace

// Shown whenever the frame draws: render() starts each frame's count of draw calls, also
// without an active country.
bool CountryBorderLayer::shown(const Client&) const { return true; }

void CountryBorderLayer::draw(const Client& client, const LayerCanvas& canvas) {
    const Uint64 start = timed_ ? SDL_GetPerformanceCounter() : 0;
    render(client, canvas);
    if (timed_) {
        milliseconds_ = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                        static_cast<double>(SDL_GetPerformanceFrequency()) * 1000.0;
    }
}

void CountryBorderLayer::dropCache() {
    lines_.clear();
    linesGeneration_ = 0;
    meshes_.clear();
    vertices_.clear();
    indices_.clear();
    pixels_.clear();
    pixelsWidth_ = 0;
    pixelTiles_ = {};
    texture_.reset();
    spare_.reset();
    textureRenderer_ = nullptr;
    textureKey_ = {};
    textureCountry_.reset();
    textureTiles_ = {};
}

// The border mesh drawn in one geometry call.
void CountryBorderLayer::renderGeometry(const Client& client, const LayerCanvas& canvas, const SDL_Rect* region) {
    buildMesh(client, canvas.software, region);
    joinMesh();
    if (!vertices_.empty()) {
        ++drawCalls_;
        sdlCheck(SDL_RenderGeometry(canvas.renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                                    indices_.data(), static_cast<int>(indices_.size())));
    }
}

// The border layer drawn anew on the CPU for the software renderer, as that renderer draws the
// mesh with blending off (as render does), and the changed pixels put into its texture. The
// buffer stays transparent outside what it last drew, and the texture outside the pixels it is
// copied from, so clearing and uploading the old and the new pixels keeps both so. False, with
// the texture as it was, for a mesh the renderer would draw otherwise.
bool CountryBorderLayer::raster(const Client& client, SDL_Texture* texture, std::optional<unsigned> threads) {
    const int width = client.width;
    const int height = client.height;
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixels_.size() != size || pixelsWidth_ != width) {
        pixels_.assign(size, 0);
        pixelsWidth_ = width;
        pixelTiles_.reset(width, height);
    }
    const SDL_Rect area = client.viewport();
    fillTiles(pixels_, width, {0, 0}, pixelTiles_, area, 0);
    buildMesh(client, true, nullptr, threads);
    // The casings of all groups, then their lines. No triangle of the mesh shares a corner with
    // one of another stroke, so the renderer's walk over the joined mesh pairs the same
    // triangles as over these batches.
    std::vector<SolidBatch> batches;
    std::size_t triangles = 0;
    for (const BorderMesh& mesh : meshes_) {
        batches.push_back({&mesh.casingVertices, &mesh.casingIndices});
        triangles += (mesh.casingIndices.size() + mesh.lineIndices.size()) / 3;
    }
    for (const BorderMesh& mesh : meshes_) {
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
    pixelTiles_.reset(width, height);
    if (!reach.empty() && !rasterSolid(batches, SDL_BLENDMODE_NONE, pixels_.data(), width, {0, 0}, reach.rect(),
                                       std::nullopt,
                                       threads.value_or(threadsFor(triangles, trianglesPerThread, workerCount())),
                                       &pixelTiles_)) {
        return false;
    }
    LayerTiles changed = pixelTiles_;
    changed.add(textureTiles_);
    for (const SDL_Rect& r : changed.rects(area)) {
        uploadPixels(texture, pixels_, width, r);
    }
    if (triangles > 0) {
        ++drawCalls_;
    }
    textureTiles_ = pixelTiles_;
    return true;
}

// The border layer, redrawn into its texture only when the view, the window, the map generation
// or the active country change; the renderer's settings are left as they were.
void CountryBorderLayer::render(const Client& client, const LayerCanvas& canvas) {
    drawCalls_ = 0;
    SDL_Renderer* renderer = canvas.renderer;
    const std::optional<std::size_t> active = client.activeCountry();
    if (!client.world.map.isWorld() || !active) {
        return;
    }
    if (!SDL_RenderTargetSupported(renderer)) {
        renderGeometry(client, canvas);
        return;
    }
    if (textureRenderer_ != renderer) {
        texture_.reset();
        spare_.reset();
        textureRenderer_ = renderer;
    }
    const LayerTexture state =
        prepareLayerTexture(renderer, texture_, textureKey_, client.width, client.height, SDL_BLENDMODE_BLEND);
    if (state == LayerTexture::Missing) {
        renderGeometry(client, canvas);  // the next frame tries again
        return;
    }
    const CacheKey key = client.currentKey(client.camera);
    const bool kept = state == LayerTexture::Kept && textureCountry_ == active;
    const SDL_Rect area = client.viewport();
    if (kept && textureKey_ == key) {
        copyTiles(renderer, texture_.get(), textureTiles_, area);
        return;
    }
    SavedRenderState saved(renderer);
    // Geometry goes into the texture without the caller's scale, viewport or blending.
    const auto prepare = [&] {
        sdlCheck(SDL_RenderSetScale(renderer, 1, 1));
        sdlCheck(SDL_RenderSetViewport(renderer, nullptr));
        sdlCheck(SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE));
    };
    const std::optional<PixelPan> pan = kept ? framePan(textureKey_, key, area) : std::nullopt;
    std::vector<PixelBounds> strips;  // the pixels each triangle of the strips can fill
    const auto drawStrip = [&](const SDL_Rect& strip) {
        prepare();
        renderGeometry(client, canvas, &strip);
        forEachTriangleBounds(vertices_, indices_, [&](const PixelBounds& b) { strips.push_back(b); });
    };
    if (pan && canvas.software && shiftLayerTexture(renderer, texture_, spare_, area, *pan, {0, 0, 0, 0}, drawStrip)) {
        textureTiles_.move(*pan);
        for (const PixelBounds& b : strips) {
            textureTiles_.mark(b.left, b.top, b.right, b.bottom);
        }
    } else if (!canvas.software || !raster(client, texture_.get())) {
        if (!redrawLayerTexture(renderer, texture_.get(), state, textureTiles_, area, prepare,
                                [&] { renderGeometry(client, canvas); })) {
            saved.restore();
            renderGeometry(client, canvas);
            return;
        }
        // Nothing is drawn outside the map area, so nothing outside it is copied.
        textureTiles_.reset(client.width, client.height);
        markMesh(textureTiles_, vertices_, indices_);
    }
    saved.restore();
    textureKey_ = key;
    textureCountry_ = active;
    copyTiles(renderer, texture_.get(), textureTiles_, area);
}

}  // namespace zalvek
