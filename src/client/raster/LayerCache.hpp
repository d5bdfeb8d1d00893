#pragma once

#include "Camera.hpp"
#include "raster/PixelFrame.hpp"
#include "Sdl.hpp"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

// Map layers kept in a transparent, window-sized texture between frames.
namespace zalvek {

// The format of every layer texture. It is the one the software renderer's blitter blends onto
// the window with its fast path; a texture of another channel order goes through the generic
// per-pixel path, three to five times slower for a window-sized copy.
inline constexpr Uint32 layerPixelFormat = SDL_PIXELFORMAT_ARGB8888;

enum class LayerTexture {
    Missing,  // cannot be created: draw the layer directly
    Kept,     // the texture of the last frame, with its content
    Made,     // new and empty: draw its content
};

// Makes sure `texture` is a render target of the window's size with the blend mode, made anew
// when missing or of another size; a new one's size goes into the key.
inline LayerTexture prepareLayerTexture(SDL_Renderer* renderer, Texture& texture, CacheKey& key, int width,
                                        int height, SDL_BlendMode blend) {
    if (texture && key.width == width && key.height == height) {
        return LayerTexture::Kept;
    }
    texture.reset();
    texture.reset(SDL_CreateTexture(renderer, layerPixelFormat, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!texture) {
        return LayerTexture::Missing;
    }
    sdlCheck(SDL_SetTextureBlendMode(texture.get(), blend));
    key.width = width;
    key.height = height;
    return LayerTexture::Made;
}

// The pixels a layer drew into its texture. Everywhere else the texture stays transparent, so
// copying only these gives the same frame for less work.
struct PixelBounds {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;  // one past the last column
    int bottom = INT_MIN;

    void add(double x0, double y0, double x1, double y1) {
        left = std::min(left, static_cast<int>(std::floor(x0)));
        top = std::min(top, static_cast<int>(std::floor(y0)));
        right = std::max(right, static_cast<int>(std::ceil(x1)) + 1);
        bottom = std::max(bottom, static_cast<int>(std::ceil(y1)) + 1);
    }
    void add(const PixelBounds& other) {
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }
    // The same pixels after a pan; nothing stays nothing.
    PixelBounds moved(PixelPan pan) const {
        if (empty()) {
            return {};
        }
        return {left + pan.dx, top + pan.dy, right + pan.dx, bottom + pan.dy};
    }
    // The part inside the rectangle.
    PixelBounds within(const SDL_Rect& r) const {
        const PixelBounds part{std::max(left, r.x), std::max(top, r.y), std::min(right, r.x + r.w),
                               std::min(bottom, r.y + r.h)};
        return part.empty() ? PixelBounds{} : part;
    }
    bool empty() const { return left >= right || top >= bottom; }
    SDL_Rect rect() const { return {left, top, right - left, bottom - top}; }
};

// Copies the drawn part of a layer's texture to the same place in the current target.
inline void copyLayer(SDL_Renderer* renderer, SDL_Texture* texture, const PixelBounds& drawn) {
    if (drawn.empty()) {
        return;
    }
    int width = 0;
    int height = 0;
    sdlCheck(SDL_QueryTexture(texture, nullptr, nullptr, &width, &height));
    const SDL_Rect whole{0, 0, width, height};
    const SDL_Rect wanted = drawn.rect();
    SDL_Rect part;
    if (SDL_IntersectRect(&whole, &wanted, &part) == SDL_TRUE) {
        sdlCheck(SDL_RenderCopy(renderer, texture, &part, &part));
    }
}

// Puts the part `rect` of a layer drawn on the CPU into its texture: `pixels` holds rows of
// `width` ARGB words whose pixel (0, 0) is the texture's.
inline void uploadPixels(SDL_Texture* texture, const std::vector<std::uint32_t>& pixels, int width,
                         const SDL_Rect& rect) {
    const std::uint32_t* first = pixels.data() + static_cast<std::ptrdiff_t>(rect.y) * width + rect.x;
    sdlCheck(SDL_UpdateTexture(texture, &rect, first, width * static_cast<int>(sizeof(std::uint32_t))));
}

// Whether this is SDL's software renderer, which cuts vertex positions down to whole pixels.
// Layers whose geometry follows that rounding move exactly with a pan by whole pixels.
inline bool softwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The parts of `area` a pan leaves uncovered: a column strip the width of dx and a row strip
// the height of dy beside it, not overlapping.
inline std::vector<SDL_Rect> uncoveredStrips(const SDL_Rect& area, PixelPan pan) {
    std::vector<SDL_Rect> strips;
    const int columns = std::abs(pan.dx);
    const int rows = std::abs(pan.dy);
    if (columns > 0) {
        strips.push_back({pan.dx > 0 ? area.x : area.x + area.w - columns, area.y, columns, area.h});
    }
    if (rows > 0) {
        strips.push_back({pan.dx > 0 ? area.x + columns : area.x, pan.dy > 0 ? area.y : area.y + area.h - rows,
                          area.w - columns, rows});
    }
    return strips;
}

// Makes the texture the render target, cleared to `clear` and clipped to the area, and returns
// the target it replaces (null for the window): the layer is copied there afterwards, which may
// be a check's off-screen picture. Dropping the caller's clip before the switch matters: the GL
// renderers otherwise keep the window's scissor for an equal clip rectangle set on the texture.
[[nodiscard]] inline SDL_Texture* startLayerTarget(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& area,
                                                   SDL_Color clear) {
    SDL_Texture* const previous = SDL_GetRenderTarget(renderer);
    sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
    sdlCheck(SDL_SetRenderTarget(renderer, texture));
    sdlCheck(SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a));
    sdlCheck(SDL_RenderClear(renderer));
    sdlCheck(SDL_RenderSetClipRect(renderer, &area));
    return previous;
}

// Moves a layer texture's picture of `area` by the pan: it goes into `spare` (made like the
// texture when missing or of another size); each uncovered strip is cleared to `clear` and
// drawStrip(strip) draws it with the clip set to it; then the two textures swap. Only the area
// of the texture counts afterwards. False, with nothing changed, when the spare cannot be made.
template <typename DrawStrip>
bool shiftLayerTexture(SDL_Renderer* renderer, Texture& texture, Texture& spare, const SDL_Rect& area, PixelPan pan,
                       SDL_Color clear, DrawStrip&& drawStrip) {
    Uint32 format = 0;
    int width = 0;
    int height = 0;
    sdlCheck(SDL_QueryTexture(texture.get(), &format, nullptr, &width, &height));
    if (spare) {
        int spareWidth = 0;
        int spareHeight = 0;
        sdlCheck(SDL_QueryTexture(spare.get(), nullptr, nullptr, &spareWidth, &spareHeight));
        if (spareWidth != width || spareHeight != height) {
            spare.reset();
        }
    }
    if (!spare) {
        spare.reset(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, width, height));
        if (!spare) {
            return false;
        }
    }
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    sdlCheck(SDL_GetTextureBlendMode(texture.get(), &blend));
    sdlCheck(SDL_SetTextureBlendMode(spare.get(), blend));
    SDL_Texture* const previous = SDL_GetRenderTarget(renderer);
    sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
    sdlCheck(SDL_SetRenderTarget(renderer, spare.get()));
    sdlCheck(SDL_RenderSetClipRect(renderer, &area));
    // The picture is copied as it is, not blended, so the spare's old pixels under it do not
    // matter; only the strips are cleared. Outside the area the spare is never shown.
    const SDL_Rect moved{area.x + pan.dx, area.y + pan.dy, area.w, area.h};
    sdlCheck(SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE));
    sdlCheck(SDL_RenderCopy(renderer, texture.get(), &area, &moved));
    sdlCheck(SDL_SetTextureBlendMode(texture.get(), blend));
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    sdlCheck(SDL_GetRenderDrawBlendMode(renderer, &drawBlend));
    for (const SDL_Rect& strip : uncoveredStrips(area, pan)) {
        sdlCheck(SDL_RenderSetClipRect(renderer, &strip));
        sdlCheck(SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE));
        sdlCheck(SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a));
        sdlCheck(SDL_RenderFillRect(renderer, &strip));
        sdlCheck(SDL_SetRenderDrawBlendMode(renderer, drawBlend));
        drawStrip(strip);
    }
    sdlCheck(SDL_SetRenderTarget(renderer, previous));
    std::swap(texture, spare);
    return true;
}

namespace detail {

inline constexpr SDL_Color transparent{0, 0, 0, 0};

// The common path of the cached layers: redraw() or, when it manages, shift() renews the
// texture when `current` differs from the key it holds.
template <typename Redraw, typename Shift>
void renderLayer(SDL_Renderer* renderer, Texture& texture, CacheKey& drawnFor, PixelBounds& drawn,
                 const CacheKey& current, SDL_Rect area, Redraw&& redraw, Shift&& shift) {
    if (!SDL_RenderTargetSupported(renderer)) {
        redraw();
        return;
    }
    const LayerTexture state =
        prepareLayerTexture(renderer, texture, drawnFor, current.width, current.height, SDL_BLENDMODE_BLEND);
    if (state == LayerTexture::Missing) {
        redraw();  // the next frame tries again
        return;
    }
    if (state == LayerTexture::Made || !(drawnFor == current)) {
        if (state == LayerTexture::Made || !shift()) {
            SDL_Texture* const previous = startLayerTarget(renderer, texture.get(), area, transparent);
            drawn = redraw();
            sdlCheck(SDL_SetRenderTarget(renderer, previous));
        }
        drawnFor = current;
    }
    sdlCheck(SDL_RenderSetClipRect(renderer, &area));
    copyLayer(renderer, texture.get(), drawn);
}

}  // namespace detail

// Draws a layer of the map area through its cache texture: draw() runs into the cleared
// texture, clipped to `area`, only when `current` differs from the key the texture holds, and
// returns the pixels it drew on; only those are copied over the frame. Without render targets,
// or while the texture cannot be made, draw() runs straight into the frame.
template <typename Draw>
void renderCachedLayer(SDL_Renderer* renderer, Texture& texture, CacheKey& drawnFor, PixelBounds& drawn,
                       const CacheKey& current, SDL_Rect area, Draw&& draw) {
    detail::renderLayer(renderer, texture, drawnFor, drawn, current, area, draw, [] { return false; });
}

// The same for a layer drawn through the view's pixel frame (pixelFrame) with its vertices put
// on the screen by VertexPlacement: draw(nullptr) draws all of it and draw(&strip) what reaches
// into the strip. On the software renderer a pan by whole pixels of the local frame moves the kept
// picture and draws only the uncovered strips; `spare` holds the other half of that move.
// `software` tells whether the renderer is SDL's software renderer.
template <typename Draw>
void renderPannedLayer(SDL_Renderer* renderer, bool software, Texture& texture, Texture& spare, CacheKey& drawnFor,
                       PixelBounds& drawn, const CacheKey& current, SDL_Rect area, Draw&& draw) {
    const auto shift = [&] {
        const std::optional<PixelPan> pan = framePan(drawnFor, current, area);
        if (!pan || !software) {
            return false;
        }
        PixelBounds strips;
        if (!shiftLayerTexture(renderer, texture, spare, area, *pan, detail::transparent,
                               [&](const SDL_Rect& strip) { strips.add(draw(&strip)); })) {
            return false;
        }
        drawn = drawn.moved(*pan).within(area);
        drawn.add(strips);
        return true;
    };
    detail::renderLayer(renderer, texture, drawnFor, drawn, current, area, [&] { return draw(nullptr); }, shift);
}

// The same for a layer that may draw anywhere in the area.
template <typename Draw>
void renderCachedLayer(SDL_Renderer* renderer, Texture& texture, CacheKey& drawnFor, const CacheKey& current,
                       SDL_Rect area, Draw&& draw) {
    PixelBounds whole;
    whole.add(area.x, area.y, area.x + area.w - 1, area.y + area.h - 1);
    renderCachedLayer(renderer, texture, drawnFor, whole, current, area, [&] {
        draw();
        return whole;
    });
}

// The renderer settings a layer changes while it draws into its cache texture: target, render
// scale, viewport, clip, draw blend mode and colour. They are put back by restore(), or by the
// destructor when drawing ends with an exception.
class SavedRenderState {
public:
    explicit SavedRenderState(SDL_Renderer* renderer) : renderer(renderer) {
        target = SDL_GetRenderTarget(renderer);
        SDL_RenderGetScale(renderer, &scaleX, &scaleY);
        SDL_RenderGetViewport(renderer, &viewport);
        SDL_RenderGetClipRect(renderer, &clip);
        clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
        sdlCheck(SDL_GetRenderDrawBlendMode(renderer, &blend));
        sdlCheck(SDL_GetRenderDrawColor(renderer, &color.r, &color.g, &color.b, &color.a));
    }

    SavedRenderState(const SavedRenderState&) = delete;
    SavedRenderState& operator=(const SavedRenderState&) = delete;

    ~SavedRenderState() {
        if (!restored) {
            apply();  // already unwinding: the first failure is the one reported
        }
    }

    // Puts every setting back; throws when SDL refuses one.
    void restore() {
        restored = true;
        if (!apply()) {
            throw std::runtime_error(SDL_GetError());
        }
    }

private:
    // The target goes first: switching back to the window restores SDL's own copy of its
    // viewport and clip, which the explicit settings after it then confirm.
    bool apply() const {
        bool ok = SDL_SetRenderTarget(renderer, target) == 0;
        ok = SDL_RenderSetScale(renderer, scaleX, scaleY) == 0 && ok;
        ok = SDL_RenderSetViewport(renderer, &viewport) == 0 && ok;
        ok = SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr) == 0 && ok;
        ok = SDL_SetRenderDrawBlendMode(renderer, blend) == 0 && ok;
        ok = SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a) == 0 && ok;
        return ok;
    }

    SDL_Renderer* renderer;
    SDL_Texture* target = nullptr;
    float scaleX = 1;
    float scaleY = 1;
    SDL_Rect viewport{};
    SDL_Rect clip{};
    bool clipped = false;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_Color color{};
    bool restored = false;
};

}  // namespace zalvek
