// The border of the active country: a gold line on a dark casing, dashed for disputed areas,
// built as one mesh and kept in a window-sized texture while the view stays put.

#include "BorderStroke.hpp"
#include "Client.hpp"
#include "Font.hpp"
#include "LayerCache.hpp"

namespace zalvek {

namespace {

constexpr SDL_Color casingColor{22, 32, 35, 255};
constexpr double casingHalfWidth = 2.5;
constexpr double lineHalfWidth = 1.5;
// Lines are culled against the map area widened by this many pixels, so that the stroke of a
// line just outside still reaches in.
constexpr double cullMargin = 8;

Point along(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

void Client::countryBorder(Point a, Point b, bool casing, bool dashed, bool capStart, bool capEnd) const {
    const double w = casing ? casingHalfWidth : lineHalfWidth;
    const SDL_Color color = casing ? casingColor : gold;
    if (!dashed) {
        appendStroke(countryVertices, countryIndices, a, b, w, color, capStart, capEnd);
        return;
    }
    forEachDash(a, b, {camera.x, camera.y}, capStart, capEnd, [&](double from, double to, bool start, bool end) {
        appendStroke(countryVertices, countryIndices, along(a, b, from), along(a, b, to), w, color, start, end);
    });
}

// Projects the visible copies of the active country's border lines, thinned to points at least
// a pixel apart, and draws casing and line in one geometry call.
void Client::renderCountryGeometry(SDL_Renderer* renderer) const {
    const std::optional<std::size_t> active = activeCountry();
    if (!map.isWorld() || !active || countryGrid.empty()) {
        return;
    }
    const bool dashed = countries.entries.at(*active).status == "disputed";
    const double columnScale = camera.scale * camera.horizontalScale;
    const double rowScale = camera.scale * camera.verticalScale;
    const double top = headerHeight - cullMargin;
    const double bottom = height - footerHeight + cullMargin;
    const double lo = (-cullMargin - camera.x) / columnScale;
    const double hi = (width - panelWidth + cullMargin - camera.x) / columnScale;
    const double period = map.period();

    std::vector<Point> points;
    std::vector<std::size_t> ends;  // one past the last point of each screen line
    for (const std::vector<Point>& line : linesOf(*active)) {
        Point low = line.front();
        Point high = low;
        for (const Point& p : line) {
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
        }
        if (high.y * rowScale + camera.y < top || low.y * rowScale + camera.y > bottom) {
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
                const Point s = camera.toScreen({line[i].x + shift, line[i].y});
                const bool last = i + 1 == line.size();
                if (i > 0 && !last && std::abs(s.x - points.back().x) < 1 && std::abs(s.y - points.back().y) < 1) {
                    continue;
                }
                points.push_back(s);
            }
            if (points.size() - start < 2) {
                points.resize(start);
            } else {
                ends.push_back(points.size());
            }
        }
    }

    // A segment with both ends beyond the same side of the widened map area cannot reach into
    // it; each dash pattern depends on its own segment only, so leaving it out changes nothing.
    const double left = -cullMargin;
    const double right = width - panelWidth + cullMargin;
    const auto hidden = [&](Point a, Point b) {
        return (a.x < left && b.x < left) || (a.x > right && b.x > right) || (a.y < top && b.y < top) ||
               (a.y > bottom && b.y > bottom);
    };
    countryVertices.clear();
    countryIndices.clear();
    for (const bool casing : {true, false}) {
        std::size_t start = 0;
        for (const std::size_t end : ends) {
            for (std::size_t i = start + 1; i < end; ++i) {
                if (!hidden(points[i - 1], points[i])) {
                    countryBorder(points[i - 1], points[i], casing, dashed, true, true);
                }
            }
            start = end;
        }
    }
    if (!countryVertices.empty()) {
        ++borderDrawCalls;
        sdlCheck(SDL_RenderGeometry(renderer, nullptr, countryVertices.data(), static_cast<int>(countryVertices.size()),
                                    countryIndices.data(), static_cast<int>(countryIndices.size())));
    }
}

// The border layer, redrawn into its texture only when the view, the window, the map generation
// or the active country change; the renderer's settings are left as they were.
void Client::renderCountry(SDL_Renderer* renderer) const {
    borderDrawCalls = 0;
    const std::optional<std::size_t> active = activeCountry();
    if (!map.isWorld() || !active) {
        return;
    }
    if (!SDL_RenderTargetSupported(renderer)) {
        renderCountryGeometry(renderer);
        return;
    }
    if (countryTextureRenderer != renderer) {
        countryTexture.reset();
        countryTextureRenderer = renderer;
    }
    const LayerTexture state =
        prepareLayerTexture(renderer, countryTexture, countryTextureKey, width, height, SDL_BLENDMODE_BLEND);
    if (state == LayerTexture::Missing) {
        renderCountryGeometry(renderer);  // the next frame tries again
        return;
    }
    const CacheKey key = currentKey(camera);
    if (state == LayerTexture::Made || !(countryTextureKey == key) || countryTextureCountry != active) {
        SavedRenderState saved(renderer);
        // The clip goes before the switch: the GL renderers otherwise keep the window's scissor
        // for an equal clip rectangle set on the texture.
        sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
        if (SDL_SetRenderTarget(renderer, countryTexture.get()) != 0) {
            saved.restore();
            renderCountryGeometry(renderer);
            return;
        }
        sdlCheck(SDL_RenderSetScale(renderer, 1, 1));
        sdlCheck(SDL_RenderSetViewport(renderer, nullptr));
        sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
        sdlCheck(SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE));
        sdlCheck(SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0));
        sdlCheck(SDL_RenderClear(renderer));
        const SDL_Rect area = viewport();
        sdlCheck(SDL_RenderSetClipRect(renderer, &area));
        renderCountryGeometry(renderer);
        saved.restore();
        countryTextureKey = key;
        countryTextureCountry = active;
        countryTextureBounds = {};
        for (const SDL_Vertex& v : countryVertices) {
            countryTextureBounds.add(v.position.x, v.position.y, v.position.x, v.position.y);
        }
    }
    copyLayer(renderer, countryTexture.get(), countryTextureBounds);
}

}  // namespace zalvek
