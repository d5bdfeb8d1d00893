// The borders of every country: thin lines meshed as one quad per segment, or per dash of a
// disputed area's border, in the view's pixel frame, through a cached texture.

#include "layers/AllBordersLayer.hpp"

#include "Client.hpp"
#include "drawing/BorderStroke.hpp"
#include "raster/LayerTextureRedraw.hpp"

#include <algorithm>
#include <cmath>

namespace zalvek {

namespace {

constexpr SDL_Color lineColor = allBordersColor;
constexpr double halfWidth = 0.7;
// Points closer than this many pixels in x and y to the last kept one are left out: a thin line
// shows no bend that small.
constexpr double thinPixels = 2;
// Pieces are culled against the map area widened by this many pixels.
constexpr double cullMargin = 2;

// A level's points lie at least this many world units apart: none for level 0, then 1, 4, 16
// and 64; a view takes the coarsest level whose tolerance is at most levelPixels on screen.
double levelTolerance(std::size_t level) { return level == 0 ? 0 : std::pow(4.0, static_cast<double>(level - 1)); }
constexpr double levelPixels = 1;

Point along(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

void appendQuad(std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, Point a, Point b,
                const VertexPlacement& placement) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length < 1e-9) {
        return;
    }
    const Point n{-(b.y - a.y) / length * halfWidth, (b.x - a.x) / length * halfWidth};
    const int first = static_cast<int>(vertices.size());
    for (const Point& p : {Point{a.x + n.x, a.y + n.y}, Point{b.x + n.x, b.y + n.y}, Point{b.x - n.x, b.y - n.y},
                           Point{a.x - n.x, a.y - n.y}}) {
        vertices.push_back({placement(p), lineColor, {0, 0}});
    }
    for (const int i : {0, 1, 2, 0, 2, 3}) {
        indices.push_back(first + i);
    }
}

}  // namespace

bool AllBordersLayer::shown(const Client& client) const {
    return client.allBordersVisible && client.world.map.isWorld() && !client.world.countryGrid.empty();
}

// Redrawn into the texture only when the view, the window or the map generation change; on the
// software renderer a pan by whole pixels moves the picture and draws only the uncovered strips.
// Only the tiles the lines reach are cleared and copied, as the lines cover little of the view.
void AllBordersLayer::draw(const Client& client, const LayerCanvas& canvas) {
    drawCalls_ = 0;
    SDL_Renderer* renderer = canvas.renderer;
    if (!SDL_RenderTargetSupported(renderer)) {
        drawLines(client, canvas, nullptr);
        return;
    }
    if (textureRenderer_ != renderer) {
        texture_.reset();
        spare_.reset();
        textureRenderer_ = renderer;
    }
    const LayerTexture state =
        prepareLayerTexture(renderer, texture_, key_, client.width, client.height, SDL_BLENDMODE_BLEND);
    if (state == LayerTexture::Missing) {
        drawLines(client, canvas, nullptr);  // the next frame tries again
        return;
    }
    const CacheKey key = client.currentKey(client.camera);
    const SDL_Rect area = client.viewport();
    if (state == LayerTexture::Kept && key_ == key) {
        copyTiles(renderer, texture_.get(), tiles_, area);
        return;
    }
    SavedRenderState saved(renderer);
    // Lines go into the texture without the caller's scale, viewport or blending.
    const auto prepare = [&] {
        sdlCheck(SDL_RenderSetScale(renderer, 1, 1));
        sdlCheck(SDL_RenderSetViewport(renderer, nullptr));
        sdlCheck(SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE));
    };
    const std::optional<PixelPan> pan = state == LayerTexture::Kept ? framePan(key_, key, area) : std::nullopt;
    // The strips are marked in a grid of their own: the kept tiles move only after the shift.
    LayerTiles strips;
    strips.reset(client.width, client.height);
    const auto drawStrip = [&](const SDL_Rect& strip) {
        prepare();
        drawLines(client, canvas, &strip);
        markQuads(strips);
    };
    if (pan && canvas.software && shiftLayerTexture(renderer, texture_, spare_, area, *pan, {0, 0, 0, 0}, drawStrip)) {
        tiles_.move(*pan);
        tiles_.add(strips);
    } else {
        if (!redrawLayerTexture(renderer, texture_.get(), state, tiles_, area, prepare,
                                [&] { drawLines(client, canvas, nullptr); })) {
            saved.restore();
            drawLines(client, canvas, nullptr);
            return;
        }
        tiles_.reset(client.width, client.height);
        markQuads(tiles_);
    }
    saved.restore();
    key_ = key;
    copyTiles(renderer, texture_.get(), tiles_, area);
}

void AllBordersLayer::markQuads(LayerTiles& tiles) const {
    for (std::size_t i = 0; i + 3 < vertices_.size(); i += 4) {
        PixelBounds bounds;
        for (std::size_t k = i; k < i + 4; ++k) {
            const SDL_FPoint p = vertices_[k].position;
            bounds.add(p.x, p.y, p.x, p.y);
        }
        tiles.mark(bounds.left, bounds.top, bounds.right, bounds.bottom);
    }
}

void AllBordersLayer::dropCache() {
    lines_.reset();
    linesGeneration_ = 0;
    levels_ = {};
    vertices_.clear();
    indices_.clear();
    texture_.reset();
    spare_.reset();
    textureRenderer_ = nullptr;
    key_ = {};
    tiles_ = {};
}

const std::vector<BorderPiece>& AllBordersLayer::pieces(const Client& client, double pixelsPerUnit) {
    if (!lines_ || linesGeneration_ != client.mapGeneration) {
        lines_ = allBorderLines(client.world.map, client.world.countryGrid, client.world.countries);
        linesGeneration_ = client.mapGeneration;
        levels_ = {};
    }
    // The coarsest level that the view cannot tell from the full lines.
    std::size_t level = 0;
    while (level + 1 < levelCount && levelTolerance(level + 1) * pixelsPerUnit <= levelPixels) {
        ++level;
    }
    if (!levels_[level]) {
        levels_[level] = borderPieces(*lines_, levelTolerance(level));
    }
    return *levels_[level];
}

// Projects the visible world copies of the pieces through the view's local frame, thinned to
// points at least thinPixels apart, and meshes the segments that reach into the area.
void AllBordersLayer::buildMesh(const Client& client, bool whole, const SDL_Rect* region) {
    vertices_.clear();
    indices_.clear();
    const PixelFrame frame = pixelFrame(client.camera);
    const Camera& view = frame.local;
    const VertexPlacement placement{frame.origin, whole};
    const double columnScale = view.scale * view.horizontalScale;
    const double rowScale = view.scale * view.verticalScale;
    const SDL_Rect shown = region != nullptr ? *region : client.viewport();
    const double left = shown.x - cullMargin - frame.origin.dx;
    const double right = shown.x + shown.w + cullMargin - frame.origin.dx;
    const double above = shown.y - cullMargin - frame.origin.dy;
    const double below = shown.y + shown.h + cullMargin - frame.origin.dy;
    const double lo = (left - view.x) / columnScale;
    const double hi = (right - view.x) / columnScale;
    const double period = client.world.map.period();
    const auto hidden = [&](Point a, Point b) {
        return (a.x < left && b.x < left) || (a.x > right && b.x > right) || (a.y < above && b.y < above) ||
               (a.y > below && b.y > below);
    };
    const Point origin{view.x, view.y};
    std::vector<Point> points;
    for (const BorderPiece& piece : pieces(client, std::min(columnScale, rowScale))) {
        if (piece.high.y * rowScale + view.y < above || piece.low.y * rowScale + view.y > below) {
            continue;
        }
        const int firstCopy = static_cast<int>(std::floor((lo - piece.high.x) / period));
        const int lastCopy = static_cast<int>(std::ceil((hi - piece.low.x) / period));
        for (int copy = firstCopy; copy <= lastCopy; ++copy) {
            const double shift = copy * period;
            if (piece.high.x + shift < lo || piece.low.x + shift > hi) {
                continue;
            }
            points.clear();
            for (std::size_t i = 0; i < piece.points.size(); ++i) {
                const Point s = view.toScreen({piece.points[i].x + shift, piece.points[i].y});
                const bool last = i + 1 == piece.points.size();
                if (i > 0 && !last && std::abs(s.x - points.back().x) < thinPixels &&
                    std::abs(s.y - points.back().y) < thinPixels) {
                    continue;
                }
                points.push_back(s);
            }
            for (std::size_t i = 1; i < points.size(); ++i) {
                const Point a = points[i - 1];
                const Point b = points[i];
                if (hidden(a, b)) {
                    continue;
                }
                if (!piece.dashed) {
                    appendQuad(vertices_, indices_, a, b, placement);
                    continue;
                }
                forEachDash(a, b, origin, true, true, [&](double from, double to, bool, bool) {
                    appendQuad(vertices_, indices_, along(a, b, from), along(a, b, to), placement);
                });
            }
        }
    }
}

void AllBordersLayer::drawLines(const Client& client, const LayerCanvas& canvas, const SDL_Rect* region) {
    buildMesh(client, canvas.software, region);
    if (!vertices_.empty()) {
        ++drawCalls_;
        sdlCheck(SDL_RenderGeometry(canvas.renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                                    indices_.data(), static_cast<int>(indices_.size())));
    }
}

}  // namespace zalvek
