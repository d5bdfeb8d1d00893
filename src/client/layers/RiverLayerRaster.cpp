// The river layer drawn on the CPU for the software renderer.

#include "layers/RiverLayer.hpp"

#include "Client.hpp"
#include "raster/PixelPicture.hpp"
#include "raster/SolidRaster.hpp"
#include "WorkerThreads.hpp"

namespace zalvek {

namespace {

// What the river layer holds where no ribbon lies, as a cleared layer texture does.
constexpr std::uint32_t transparentPixel = 0;

// A streaming texture for the river layer drawn on the CPU, blended over the map as the layer
// texture is.
Texture riverStreamingTexture(SDL_Renderer* renderer, int w, int h) {
    Texture texture = opaqueStreamingTexture(renderer, w, h);
    sdlCheck(SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND));
    return texture;
}

// Whether the river texture is the CPU path's: streaming, and of the given size when one is given.
bool streamingTexture(const Texture& texture, std::optional<SDL_Point> size = std::nullopt) {
    if (!texture) {
        return false;
    }
    int access = 0;
    SDL_Point actual{};
    sdlCheck(SDL_QueryTexture(texture.get(), nullptr, &access, &actual.x, &actual.y));
    return access == SDL_TEXTUREACCESS_STREAMING && (!size || (actual.x == size->x && actual.y == size->y));
}

}  // namespace

RiverLayer::RiverRasterPlan RiverLayer::riverRasterPlan(const Client& client, const LayerCanvas& canvas) const {
    RiverRasterPlan plan;
    sdlCheck(SDL_GetRenderDrawBlendMode(canvas.renderer, &plan.blend));
    plan.cpu = canvas.software && solidBlendMode(plan.blend);
    const SDL_Rect area = client.viewport();
    const CacheKey current = client.currentKey(client.camera);
    plan.sized = streamingTexture(texture_, SDL_Point{area.w, area.h}) &&
                 pixels_.size() == static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h);
    plan.current = plan.sized && key == current;
    plan.pan = plan.sized && !plan.current ? framePan(key, current, area) : std::nullopt;
    return plan;
}

// The ribbons are drawn as the software renderer would draw the meshes into the layer
// texture, but on several threads; a pan by whole pixels of the view's local frame moves the
// kept pixels and draws only the uncovered strips, as the texture path does. Ribbons cover few
// of the tiles of the view, and only the tiles they were drawn on are cleared, uploaded and
// copied.
bool RiverLayer::renderRiverRaster(const Client& client, const LayerCanvas& canvas) {
    SDL_Renderer* renderer = canvas.renderer;
    const RiverRasterPlan plan = riverRasterPlan(client, canvas);
    // Meshes built ahead serve this frame alone.
    std::optional<std::pair<CacheKey, RiverGraphics::Layers>> ahead = std::move(layersAhead);
    layersAhead.reset();
    if (!plan.cpu) {
        if (streamingTexture(texture_)) {
            texture_.reset();  // the texture path makes a render target of its own
        }
        return false;
    }
    const SDL_Rect area = client.viewport();
    const SDL_Point origin{area.x, area.y};  // where the buffer's and the texture's pixel (0, 0) lie
    const CacheKey current = client.currentKey(client.camera);
    if (plan.current) {
        copyTiles(renderer, texture_.get(), tiles, area, origin);
        return true;
    }
    const std::optional<PixelPan> pan = plan.pan;
    const std::vector<SDL_Rect> regions = pan ? uncoveredStrips(area, *pan) : std::vector<SDL_Rect>{area};
    // The buffer stays transparent outside the marked tiles, and the texture is copied from
    // them alone.
    if (!plan.sized) {
        texture_.reset();
        texture_ = riverStreamingTexture(renderer, area.w, area.h);
        pixels_.assign(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h), transparentPixel);
        tiles.reset(client.width, client.height);
    } else if (pan) {
        shiftPixels(pixels_, area.w, area.h, *pan);
        tiles.move(*pan);
    } else {
        fillTiles(pixels_, area.w, origin, tiles, area, transparentPixel);
        tiles.reset(client.width, client.height);
    }
    // A full redraw has the one region the meshes built ahead are for.
    const bool built = ahead && ahead->first == current && !pan;
    for (const SDL_Rect& region : regions) {
        const RiverGraphics::Layers layers = built ? std::move(ahead->second) : riverLayers(client, region, true);
        std::vector<SolidBatch> batches;
        for (const RiverGraphics::Mesh* mesh : layers.inOrder()) {
            batches.push_back({&mesh->vertices, &mesh->indices});
        }
        // A strip is cleared whole, as the shift left in it what lay on the other side.
        const std::optional<SolidFill> fill =
            pan ? std::optional<SolidFill>(SolidFill{transparentPixel, region}) : std::nullopt;
        if (!rasterSolid(batches, plan.blend, pixels_.data(), area.w, origin, region, fill, workerCount(), &tiles)) {
            texture_.reset();  // the texture path makes a render target of its own
            key = {};
            return false;
        }
    }
    for (const SDL_Rect& r : tiles.rects(area)) {
        uploadPixels(texture_.get(), pixels_, area.w, {r.x - origin.x, r.y - origin.y, r.w, r.h});
    }
    key = current;
    copyTiles(renderer, texture_.get(), tiles, area, origin);
    return true;
}

}  // namespace zalvek
