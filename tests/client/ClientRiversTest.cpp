/*
 * Tests rivers in the client: building bridges by clicks, the cached river layer, hit tests under
 * the mouse and the bridge card. Drawing tests compare canvas pixels, often of a client that
 * reuses its layer with one that redraws in full. Changing the map without raising mapGeneration
 * is the usual probe, since the change shows only where a cache was not reused. World tests deal
 * with two sets of river edges, those of world.map and those of the grid in gameMap(), whose
 * indices must not be mixed. Screen points hold for one view only and are worked out after the
 * camera is set.
 */
#include "Canvas.hpp"
#include "ClientFixtures.hpp"
#include "drawing/Font.hpp"
#include "drawing/RiverGeometry.hpp"
#include "layers/MapLayers.hpp"
#include "PanChecks.hpp"
#include "PixelNoise.hpp"
#include "raster/LayerCache.hpp"
#include "raster/SolidRaster.hpp"
#include "RiverFixtures.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zalvek {
namespace {

using nlohmann::json;
using testing::mapFrom;
using testing::tanks;

// The river edges of a chain running down the map along the east side of fields (q, r):
// between (q, r) and (q + 1, r), then between (q + 1, r) and (q, r + 1), row after row.
std::vector<std::pair<Hex, Hex>> riverChain(int q, int firstRow, int lastRow) {
    // riverChain(5, 0, 7) gives 8 edges within the rows and 7 between them, 15 in all.
    std::vector<std::pair<Hex, Hex>> edges;
    for (int r = firstRow; r <= lastRow; ++r) {
        edges.push_back({{q, r}, {q + 1, r}});
        // The last row gets no link downwards: it would need field (q, lastRow + 1), which
        // riverField's map of 8 rows does not have.
        if (r < lastRow) {
            edges.push_back({{q + 1, r}, {q, r + 1}});
        }
    }
    return edges;
}

json edgeObject(const std::pair<Hex, Hex>& edge, bool bridge) {
    return {{"a", {{"q", edge.first.q}, {"r", edge.first.r}}},
            {"b", {{"q", edge.second.q}, {"r", edge.second.r}}},
            {"bridge", bridge}};
}

// Works out the index from the distance between the returned pointer and the start of rivers(), so
// the edge has to exist in this very map.
std::size_t riverIndex(const Map& map, Hex a, Hex b) {
    const RiverEdge* edge = map.riverEdge(a, b);
    EXPECT_NE(edge, nullptr);
    return static_cast<std::size_t>(edge - map.rivers().data());
}

// Where the midpoint of the river edge between a and b appears in the client's view.
Point riverMidpoint(const Client& client, Hex a, Hex b) {
    // This is the middle of the straight field boundary. The drawn ribbon is smoothed, so its own
    // centre can lie a little beside it; onRiver() asks for that one.
    const RiverSegment s = riverBoundary(client.world.map, {a, b});
    return client.camera.toScreen({(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2});
}

// The point is a screen position in the current view and goes stale when the camera moves.
void click(Client& client, Point at) {
    client.event(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, at));
}

// An operational map of 12 x 8 plain fields split by a river from top to bottom, east of
// column 5; field (6, 7) at the river's lower end is water.
std::unique_ptr<Client> riverField() {
    json tiles = json::array();
    for (int r = 0; r < 8; ++r) {
        for (int q = 0; q < 12; ++q) {
            tiles.push_back({{"q", q}, {"r", r}, {"terrain", q == 6 && r == 7 ? "water" : "plain"}});
        }
    }
    json edges = json::array();
    for (const auto& edge : riverChain(5, 0, 7)) {
        edges.push_back(edgeObject(edge, false));
    }
    const json document{{"schema_version", 1}, {"width", 12},  {"height", 8},          {"name", "Flussfeld"},
                        {"layout", "axial"},   {"tiles", tiles}, {"river_edges", edges}};
    auto client = std::make_unique<Client>(mapFrom(document.dump()), std::vector<City>{});
    client->centerOn(hexToWorld({5, 3}), 18);
    return client;
}

TEST(BridgeBuilding, EveryClickInBridgeModeSaysWhatHappened) {
    struct Case {
        const char* name;
        // The zoom at the click. The cases sit on both sides of the limit: 6.9 is refused as too
        // far out, while 7 gets as far as looking for a river.
        double scale;
        Hex a, b;  // the click goes to the midpoint of this edge, or to the centre of a when a = b
        bool battleOver;
        std::string message;
        // Also gives the expected mapGeneration, 1 or 0, and decides whether a second click on the
        // same spot is tried.
        bool built;
    };
    const std::vector<Case> cases{
        {"river", 18, {5, 3}, {6, 3}, false, "Bruecke gebaut - Flusssperre aufgehoben. B/ESC: Beenden", true},
        {"water bank", 18, {5, 7}, {6, 7}, false, "Bruecken benoetigen zwei Landufer. B/ESC: Beenden", false},
        {"far out", 6.9, {5, 3}, {6, 3}, false, "Bitte naeher heranzoomen. B/ESC: Baumodus beenden", false},
        {"away from rivers", 7, {2, 3}, {2, 3}, false, "Eine Flussstelle anklicken. B/ESC: Baumodus beenden", false},
        {"battle over", 18, {5, 3}, {6, 3}, true, "Partie beendet", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each case, because a bridge, a message or a raised generation would
        // carry over into the next one.
        const std::unique_ptr<Client> owned = riverField();
    Client& client = *owned;
        client.centerOn(hexToWorld({5, 3}), c.scale);
        if (c.battleOver) {
            // With only Blue on the map and the one objective in Blue's hands, the battle is
            // finished as soon as it is set up.
            client.world.army = tanks(client.world.map, {{1, 0, "Blau", {1, 1}}});
            client.world.battle.emplace(client.world.map, client.world.army, std::vector<Objective>{{"Hof", {2, 2}, 0}},
                                        5, 1);
            ASSERT_TRUE(client.world.battle->finished());
        }
        client.event(keyEvent(SDLK_b));
        ASSERT_TRUE(client.bridgeMode);
        click(client, c.a == c.b ? client.camera.toScreen(hexToWorld(c.a)) : riverMidpoint(client, c.a, c.b));
        EXPECT_EQ(client.movementMessage, c.message);
        // The case away from rivers has a equal to b and therefore no edge to look up.
        if (!(c.a == c.b)) {
            EXPECT_EQ(client.world.map.bridgeBetween(c.a, c.b), c.built);
        }
        EXPECT_EQ(client.mapGeneration, c.built ? 1u : 0u);
        EXPECT_TRUE(client.bridgeMode) << "bridge mode stays on";
        if (c.built) {
            // The second click meets the bridge just built: it changes the message but must not
            // raise the generation again, as the map stayed the same.
            click(client, riverMidpoint(client, c.a, c.b));
            EXPECT_EQ(client.movementMessage, "Hier steht bereits eine Bruecke. B/ESC: Beenden");
            EXPECT_EQ(client.mapGeneration, 1u);
        }
    }
}

TEST(BridgeBuilding, NewBridgeOpensTheCrossingForTheSelectedUnit) {
    const std::unique_ptr<Client> owned = riverField();
    Client& client = *owned;
    client.world.army = tanks(client.world.map, {{1, 0, "Blau", {4, 3}}});
    client.selectUnit(1, false);
    // The unit's own field shows that the range was filled at all; only then does the missing (6,
    // 3) prove that the river blocks.
    ASSERT_TRUE(client.range.count({4, 3}));
    EXPECT_FALSE(client.range.count({6, 3})) << "the river blocks";
    client.event(keyEvent(SDLK_b));
    click(client, riverMidpoint(client, {5, 3}, {6, 3}));
    ASSERT_TRUE(client.world.map.bridgeBetween({5, 3}, {6, 3}));
    // The unit is not selected again, so the click that built the bridge must have renewed the
    // range itself. Field (8, 3) shows that movement goes on beyond the far bank.
    EXPECT_TRUE(client.range.count({6, 3}));
    EXPECT_TRUE(client.range.count({8, 3}));
    EXPECT_EQ(client.selectedUnit, 1) << "a click in bridge mode selects nothing";
}

TEST(BridgeBuilding, PreviewStrokeIsGoldOverAnExistingBridge) {
    const std::unique_ptr<Client> owned = riverField();
    Client& client = *owned;
    // Mode and mouse are set directly, without events, so that nothing is built and only the
    // preview is under test.
    client.bridgeMode = true;
    client.mouse = riverMidpoint(client, {5, 3}, {6, 3});
    const std::optional<RiverGraphics::Choice> candidate = client.bridgeCandidate();
    ASSERT_TRUE(candidate);
    // The stroke crosses the river through the smoothed midpoint, 6 pixels beyond each bank.
    const auto stroke = [&] {
        // Each call draws on a new canvas, so the colours of an earlier stroke cannot get into the
        // set.
        Canvas canvas(client.width, client.height);
        client.renderBridgePreview(canvas.renderer());
        std::set<std::uint32_t> colors;
        for (int y = -15; y <= 15; ++y) {
            for (int x = -15; x <= 15; ++x) {
                colors.insert(canvas.pixel(static_cast<int>(candidate->center.x) + x,
                                           static_cast<int>(candidate->center.y) + y));
            }
        }
        // Unpainted pixels read as 0. Without them the set holds just what the stroke painted, and
        // comparing with a set of one colour also rules out blended edges.
        colors.erase(0);
        return colors;
    };
    EXPECT_EQ(stroke(), std::set<std::uint32_t>{rgb({170, 231, 170, 255})});
    // The generation stays as it is: the preview has to read the bridge from the map and not from
    // the cached ribbons.
    client.world.map.setBridge({5, 3}, {6, 3}, true);
    EXPECT_EQ(stroke(), std::set<std::uint32_t>{rgb(gold)});
    client.bridgeMode = false;
    EXPECT_TRUE(stroke().empty()) << "nothing outside bridge mode";
}

TEST(RiverLayer, RebuiltOnlyWhenViewSizeOrMapChange) {
    const std::unique_ptr<Client> owned = riverField();
    Client& client = *owned;
    const std::size_t river = riverIndex(client.world.map, {5, 3}, {6, 3});
    // Asks riverGraphics() anew on each call, so the answer tells whether the ribbons were rebuilt
    // since the last change.
    const auto deck = [&] { return client.riverGraphics().bridgeCenter(river); };
    ASSERT_FALSE(deck());
    client.world.map.setBridge({5, 3}, {6, 3}, true);
    EXPECT_FALSE(deck()) << "the same view and map generation reuse the graphics";
    // The bridge has been on the map since before; raising the generation is what lets the ribbons
    // take notice of it.
    ++client.mapGeneration;
    const std::optional<Point> built = deck();
    ASSERT_TRUE(built);
    client.camera.x += 1;
    ASSERT_TRUE(deck());
    EXPECT_DOUBLE_EQ(deck()->x, built->x + 1) << "a pan by one pixel rebuilds";
    // Again without a new generation: the deck is still reported from the kept ribbons until the
    // change of height below forces a rebuild.
    client.world.map.setBridge({5, 3}, {6, 3}, false);
    ASSERT_TRUE(deck());
    client.height += 1;
    EXPECT_FALSE(deck()) << "a new window size rebuilds";
}

TEST(RiverLayer, TextureIsRedrawnOnlyWhenTheViewChanges) {
    const std::unique_ptr<Client> owned = riverField();
    Client& client = *owned;
    Canvas canvas(client.width, client.height);
    const std::size_t river = riverIndex(client.world.map, {5, 3}, {6, 3});
    // How many pixels around the point show a bridge deck.
    const auto deckPixels = [&](Point p) {
        // Draws a whole frame each time, so the count depends on whether the layer's texture was
        // reused or redrawn.
        client.render(canvas.renderer());
        int count = 0;
        for (int y = -7; y <= 7; ++y) {
            for (int x = -7; x <= 7; ++x) {
                // Each comparison adds 1 or 0 over a square of 15 x 15 pixels, at most 225.
                count += canvas.pixel(static_cast<int>(p.x) + x, static_cast<int>(p.y) + y) ==
                         rgb(RiverGraphics::deckColor);
            }
        }
        return count;
    };
    const Point middle = riverMidpoint(client, {5, 3}, {6, 3});
    EXPECT_EQ(deckPixels(middle), 0);
    // A bridge slipped onto the map without a new generation stays unseen while the layer
    // texture is reused, and shows once a change of the view redraws it.
    client.world.map.setBridge({5, 3}, {6, 3}, true);
    EXPECT_EQ(deckPixels(middle), 0);
    client.camera.x += 0.5;
    // Asked for after the pan, because the deck's centre is a screen position in the new view.
    const std::optional<Point> deck = client.riverGraphics().bridgeCenter(river);
    ASSERT_TRUE(deck);
    EXPECT_GT(deckPixels(*deck), 20);
}

// Dropping the layer's cache forgets its ribbons and its picture: a bridge slipped onto the map
// without a new generation shows at once.
TEST(RiverLayer, ADroppedCacheDrawsTheMapAsItIsNow) {
    const std::unique_ptr<Client> owned = riverField();
    Client& client = *owned;
    Canvas canvas(client.width, client.height);
    const std::size_t river = riverIndex(client.world.map, {5, 3}, {6, 3});
    client.render(canvas.renderer());
    // The texture, the pixels and the ribbons must all be there first, or dropping them would show
    // nothing.
    ASSERT_TRUE(client.layers->rivers.texture());
    ASSERT_FALSE(client.layers->rivers.pixels().empty());
    ASSERT_FALSE(client.riverGraphics().bridgeCenter(river));
    client.world.map.setBridge({5, 3}, {6, 3}, true);
    ASSERT_FALSE(client.riverGraphics().bridgeCenter(river)) << "the kept ribbons";
    // Neither the view nor the generation changes between here and the next query, so only the
    // dropped cache can explain the deck that then appears.
    client.layers->rivers.dropCache();
    EXPECT_FALSE(client.layers->rivers.texture());
    EXPECT_TRUE(client.layers->rivers.pixels().empty());
    const std::optional<Point> deck = client.riverGraphics().bridgeCenter(river);
    ASSERT_TRUE(deck);
    client.render(canvas.renderer());
    int count = 0;
    for (int y = -7; y <= 7; ++y) {
        for (int x = -7; x <= 7; ++x) {
            count += canvas.pixel(static_cast<int>(deck->x) + x, static_cast<int>(deck->y) + y) ==
                     rgb(RiverGraphics::deckColor);
        }
    }
    EXPECT_GT(count, 20);
}

// What the frame's layers would draw into on the canvas.
LayerCanvas layerCanvas(Canvas& canvas) { return {canvas.renderer(), softwareRenderer(canvas.renderer())}; }

// The map area of the canvas after the river layer alone drew into it.
std::vector<std::uint32_t> riverLayer(const Client& client, Canvas& canvas) {
    // Clears what earlier calls left on the canvas, so that the pixels returned come from this one
    // drawing.
    canvas.clear();
    client.renderRivers(canvas.renderer());
    return canvas.pixels(client.viewport());
}

TEST(RiverLayer, ShiftedByPansEqualsAFullRedraw) {
    const Map world = testing::riverNetwork(60, 40, 3, 5);
    // Thinned ribbons far out, several world copies side by side, and wide ribbons with decks.
    for (const double scale : {2.3, 4.0, 9.0, 23.7}) {
        SCOPED_TRACE(scale);
        // Both clients show the same world. One shifts its kept picture from pan to pan, the other
        // provides the full redraws to compare with.
        Client panned(world, {});
        Client truth(world, {});
        // SDL textures belong to the renderer that made them, and each client keeps one in its
        // layer, so each client draws on a canvas of its own.
        Canvas shown(1280, 850);
        Canvas reference(1280, 850);
        panned.centerOn(hexToWorld({20, 20}), scale);
        panned.camera.x += 0.37;  // a fractional start, as after zooming
        panned.camera.y -= 0.61;
        // The first callback picks the canvas by the client's address and so must be handed one of
        // these two objects. The second drops the cached layer, which forces the next drawing to
        // start from nothing.
        const auto redrawn = testing::expectPansLikeRedraws(
            panned, truth,
            [&](const Client& client) { return riverLayer(client, &client == &panned ? shown : reference); },
            [](Client& client) { client.layers->rivers.dropCache(); });
        // Two empty pictures would be equal as well; a minimum of water in each one makes the
        // comparison count.
        for (const std::vector<std::uint32_t>& picture : redrawn) {
            EXPECT_GT(std::count(picture.begin(), picture.end(), rgb(RiverGraphics::waterColor)), 1000);
        }
    }
}

TEST(RiverLayer, APanKeepsThePictureAndDrawsOnlyTheUncoveredStrips) {
    Client client(testing::riverNetwork(60, 40, 3, 5), {});
    Canvas canvas(1280, 850);
    client.centerOn(hexToWorld({20, 20}), 6);
    // Fills the layer at the old position; the pan below can only shift a picture that exists.
    const std::vector<std::uint32_t> before = riverLayer(client, canvas);
    // Rivers swapped away without a new generation show only where the pan uncovers the map.
    client.world.map = testing::plainWorld(60, 40);
    // The grid belongs to the old world and is dropped along with it.
    client.world.regularMap.reset();
    // Whole pixels, so the old picture can be moved without resampling. It goes 6 to the right and
    // 2 up, which uncovers 6 columns on the left and 2 rows at the bottom.
    client.camera.x += 6;
    client.camera.y -= 2;
    const std::vector<std::uint32_t> after = riverLayer(client, canvas);
    const SDL_Rect area = client.viewport();
    std::size_t kept = 0;
    std::size_t lit = 0;
    for (int y = 0; y < area.h; ++y) {
        for (int x = 0; x < area.w; ++x) {
            const std::uint32_t now = after[static_cast<std::size_t>(y * area.w + x)];
            // A kept pixel comes from 6 further left and 2 further down: (6, 0) now must equal (0,
            // 2) before.
            if (x >= 6 && y < area.h - 2) {
                kept += now == before[static_cast<std::size_t>((y + 2) * area.w + x - 6)];
            } else {
                // The uncovered strips are drawn from the new map, which has no rivers, so nothing
                // may be lit there.
                lit += now != 0;
            }
        }
    }
    // Counts the whole kept area; a single pixel drawn from the new map where a river used to be
    // would fail.
    EXPECT_EQ(kept, static_cast<std::size_t>((area.w - 6) * (area.h - 2)));
    EXPECT_EQ(lit, 0u);
}

// A frame that redraws the river layer builds its meshes while the terrain is drawn; the layer
// then holds what drawing it alone holds, and nothing built ahead outlives the frame.
TEST(RiverLayer, MeshesBuiltAheadOfTheFrameDrawTheSameLayer) {
    const Map world = testing::riverNetwork(60, 40, 3, 5);
    // One client draws whole frames, the other only its river layer, so their layers are filled in
    // two different ways.
    Client framed(world, {});
    Client alone(world, {});
    Canvas frame(1280, 850);
    Canvas layer(1280, 850);
    for (const double scale : {4.0, 9.0}) {
        SCOPED_TRACE(scale);
        framed.centerOn(hexToWorld({20, 20}), scale);
        // Copies the camera instead of centring again, so both clients view exactly the same
        // place.
        alone.camera = framed.camera;
        // True on both rounds, because the new zoom leaves the layer with a picture of another
        // view.
        ASSERT_TRUE(framed.layers->rivers.aheadDue(framed, layerCanvas(frame)));
        framed.render(frame.renderer());
        EXPECT_FALSE(framed.layers->rivers.meshesAhead());
        // The returned canvas pixels are not needed; the call is there to fill the layer, whose
        // own buffer is compared next.
        riverLayer(alone, layer);
        const std::vector<std::uint32_t>& pixels = alone.layers->rivers.pixels();
        // The layer's buffer is compared in the form of solidRaster::argb, whereas pixels read
        // from a canvas are compared with rgb().
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), solidRaster::argb(RiverGraphics::waterColor)), 1000);
        EXPECT_EQ(framed.layers->rivers.pixels(), pixels);
        EXPECT_FALSE(framed.layers->rivers.aheadDue(framed, layerCanvas(frame))) << "the layer shows the view";
    }
}

// The access mode reveals how the layer was drawn: streaming for pixels made on the CPU, target
// for drawing through the renderer.
SDL_TextureAccess textureAccess(const Texture& texture) {
    int access = -1;
    EXPECT_EQ(SDL_QueryTexture(texture.get(), nullptr, &access, nullptr, nullptr), 0) << SDL_GetError();
    return static_cast<SDL_TextureAccess>(access);
}

// On the software renderer the layer is drawn on the CPU; it must show what the renderer
// draws of the same meshes, on one thread as on several.
TEST(RiverLayer, CpuRasterDrawsWhatTheRendererDrawsOfTheMeshes) {
    const Map world = testing::riverNetwork(60, 40, 3, 5);
    Client client(world, {});
    Canvas shown(1280, 850);
    Canvas reference(1280, 850);
    const SDL_Rect area = client.viewport();
    struct View {
        double scale;
        // Offsets added to the camera after centring, in screen pixels, to cover both whole and
        // fractional positions.
        double dx;
        double dy;
    };
    // Thinned ribbons far out, world copies side by side, wide ribbons with decks; whole and
    // fractional camera positions.
    for (const View& v : {View{2.3, 0, 0}, View{4.0, 0.37, -0.61}, View{9.0, 131, 57.25}, View{23.7, -0.5, 0.5},
                          View{61.0, 3, -2}}) {
        SCOPED_TRACE(v.scale);
        client.centerOn(hexToWorld({20, 20}), v.scale);
        client.camera.x += v.dx;
        client.camera.y += v.dy;
        // The client's normal way, here on the CPU. The reference below sends the same meshes
        // through the SDL renderer.
        const std::vector<std::uint32_t> raster = riverLayer(client, shown);
        EXPECT_EQ(textureAccess(client.layers->rivers.texture()), SDL_TEXTUREACCESS_STREAMING) << "drawn on the CPU";
        reference.clear();
        // Ribbons may reach past the map area; the clip keeps the reference within the bounds the
        // layer has.
        SDL_RenderSetClipRect(reference.renderer(), &area);
        const RiverGraphics::Layers layers = client.layers->rivers.riverLayers(client, area, true);
        layers.draw(reference.renderer());
        const std::vector<std::uint32_t> truth = reference.pixels(area);
        EXPECT_GT(std::count(truth.begin(), truth.end(), rgb(RiverGraphics::waterColor)), 1000);
        EXPECT_EQ(testing::differingPixels(raster, truth), 0u);

        std::vector<SolidBatch> batches;
        // The order matters: without blending, a later batch replaces what an earlier one painted,
        // as decks do over water.
        for (const RiverGraphics::Mesh* mesh : layers.inOrder()) {
            // A batch only points at the vertices and indices of its mesh, so layers has to
            // outlive both calls of draw.
            batches.push_back({&mesh->vertices, &mesh->indices});
        }
        const auto draw = [&](unsigned threads) {
            // The buffer starts at 1 and not at the fill value 0, so a pixel that one of the runs
            // fails to fill would show as a difference.
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.w) * area.h, 1);
            EXPECT_TRUE(rasterSolid(batches, SDL_BLENDMODE_NONE, pixels.data(), area.w, {area.x, area.y}, area,
                                    SolidFill{0, area}, threads));
            return pixels;
        };
        EXPECT_EQ(draw(1), draw(5)) << "threads draw what one thread draws";
    }
}

// A draw blend mode the CPU raster cannot match sends the layer back to its render target.
TEST(RiverLayer, BlendingTheCpuCannotMatchFallsBackToTheTexturePath) {
    Client client(testing::riverNetwork(60, 40, 3, 5), {});
    Canvas canvas(1280, 850);
    client.centerOn(hexToWorld({20, 20}), 6);
    riverLayer(client, canvas);
    ASSERT_EQ(textureAccess(client.layers->rivers.texture()), SDL_TEXTUREACCESS_STREAMING);
    // Half a pixel is enough to make the layer redraw. Without the move the streaming texture
    // could be reused and the blend mode would never matter.
    client.camera.x += 0.5;
    SDL_SetRenderDrawBlendMode(canvas.renderer(), SDL_BLENDMODE_ADD);
    riverLayer(client, canvas);
    EXPECT_EQ(textureAccess(client.layers->rivers.texture()), SDL_TEXTUREACCESS_TARGET);
    SDL_SetRenderDrawBlendMode(canvas.renderer(), SDL_BLENDMODE_NONE);
    // Another move for the same reason: the layer must be drawn again before it can return to the
    // CPU path.
    client.camera.x += 0.5;
    riverLayer(client, canvas);
    EXPECT_EQ(textureAccess(client.layers->rivers.texture()), SDL_TEXTUREACCESS_STREAMING);
}

// The hit tests of the hover use the ribbons around the mouse only.
TEST(RiverLayer, HitsAroundTheMouseAnswerLikeTheWholeView) {
    Client client(testing::riverNetwork(60, 40, 3, 9), {});
    for (const double scale : {2.0, 7.5, 30.0}) {
        SCOPED_TRACE(scale);
        client.centerOn(hexToWorld({25, 20}), scale);
        // Only the mouse moves below, never the camera, so this one result serves all probes at
        // this zoom.
        const RiverGraphics& whole = client.riverGraphics();
        int hits = 0;
        // The probes form a coarse lattice over the map area, leaving out the header, the footer
        // and the side panel.
        for (int y = Client::headerHeight; y < client.height - Client::footerHeight; y += 47) {
            for (int x = 0; x < client.width - Client::panelWidth; x += 53) {
                client.mouse = {x + 0.5, y + 0.25};
                const RiverGraphics& near = client.riversAroundMouse();
                // Both ways of testing must agree, in whether there is a hit and in which river is
                // hit.
                for (const bool precise : {false, true}) {
                    const std::optional<RiverGraphics::Choice> a = whole.hit(client.mouse, precise);
                    const std::optional<RiverGraphics::Choice> b = near.hit(client.mouse, precise);
                    ASSERT_EQ(a.has_value(), b.has_value()) << x << "," << y;
                    if (a) {
                        ++hits;
                        EXPECT_EQ(a->source, b->source) << x << "," << y;
                        // The two sets of ribbons are worked out separately, so their centres may
                        // differ by rounding.
                        EXPECT_NEAR(a->center.x, b->center.x, 1e-6);
                        EXPECT_NEAR(a->center.y, b->center.y, 1e-6);
                    }
                }
                // Bridges have a hit test of their own that also takes a scale; both sides get the
                // same one.
                const double physical = client.physicalRiverScale();
                const std::optional<RiverGraphics::Choice> a = whole.hitBridge(client.mouse, physical);
                const std::optional<RiverGraphics::Choice> b = near.hitBridge(client.mouse, physical);
                ASSERT_EQ(a.has_value(), b.has_value()) << x << "," << y;
                if (a) {
                    ++hits;
                    EXPECT_EQ(a->source, b->source);
                }
            }
        }
        // Most agreement could be about misses, so each zoom must also give a fair number of hits.
        EXPECT_GT(hits, 40);
    }
}

// A wrapping world of 48 x 24 plain fields with two river chains, the Danube ("Donau", with
// the named Reichsbruecke) and an unnamed one, and its name tables in scratch files.
class RiverWorld : public ::testing::Test {
protected:
    // The three edges are given in source coordinates. The first two lie in the chain at column
    // 15, the third in the chain at column 28; both chains run from row 4 to row 14.
    const std::pair<Hex, Hex> bridged{{15, 9}, {16, 9}};
    const std::pair<Hex, Hex> plainDanube{{15, 6}, {16, 6}};
    const std::pair<Hex, Hex> unnamed{{28, 9}, {29, 9}};
    // The process id keeps test processes that run at the same time out of each other's files.
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("zalvek-river-world-" + std::to_string(getpid()));
    // Optional because the client can be built only after SetUp has written the map file.
    std::optional<Client> world;

    void SetUp() override {
        std::filesystem::create_directories(directory);
        json document{{"schema_version", 3},  {"width", 48},           {"height", 24},
                      {"name", "Welt"},       {"layout", "odd-r"},     {"wrap_horizontal", true},
                      {"kind", "world"},      {"terrain_rows", json::array()}, {"river_edges", json::array()}};
        for (int r = 0; r < 24; ++r) {
            // Each row is a single run of 48 plain fields, which is the full width.
            document["terrain_rows"].push_back("p48");
        }
        json names{
            {"schema_version", 1}, {"width", 48}, {"height", 24}, {"names", {"Donau"}}, {"edges", json::array()}};
        for (const auto& edge : riverChain(15, 4, 14)) {
            document["river_edges"].push_back(edgeObject(edge, edge == bridged));
            // The last number is an index into names, so every edge of this chain is called Donau.
            names["edges"].push_back({edge.first.q, edge.first.r, edge.second.q, edge.second.r, 0});
        }
        // These edges get no entry in the name table, which is what makes the river unnamed.
        for (const auto& edge : riverChain(28, 4, 14)) {
            document["river_edges"].push_back(edgeObject(edge, false));
        }
        // A bridge name is keyed by the four coordinates of its edge, in the same order as in the
        // map's river edge.
        document["bridge_names"] = {{bridged.first.q, bridged.first.r, bridged.second.q, bridged.second.r,
                                     {"Reichsbruecke"}}};
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is loaded below.
        std::ofstream(directory / "world.json") << document.dump();
        std::ofstream(directory / "river-names.json") << names.dump();

        world.emplace(Map::load(directory / "world.json"), std::vector<City>{});
        // Both name tables are loaded against the map and therefore come after it. The bridge
        // names are read from the map file itself.
        world->world.riverNames = RiverNames::load(world->world.map, directory / "river-names.json");
        world->world.bridgeNames = BridgeNames::load(world->world.map, directory / "world.json");
        world->centerOn(hexToWorld({15, 9}), 18);
    }

    void TearDown() override { std::filesystem::remove_all(directory); }

    // An index into the rivers of world.map. Hovering reports bridges this way, so it must not be
    // compared with the grid indices of gridBridges().
    std::size_t source(const std::pair<Hex, Hex>& edge) const {
        return riverIndex(world->world.map, edge.first, edge.second);
    }

    // The smoothed midpoint of the grid river drawn over a source river edge.
    Point onRiver(const std::pair<Hex, Hex>& edge) const {
        // Probes at the unsmoothed midpoint and takes the centre the hit test answers with, which
        // is valid in the current view only.
        const std::optional<RiverGraphics::Choice> near =
            world->riverGraphics().hit(riverMidpoint(*world, edge.first, edge.second), false);
        EXPECT_TRUE(near);
        return near ? near->center : Point{};
    }

    // The grid river edges that carry a bridge.
    std::vector<std::size_t> gridBridges() const {
        // These are indices into gameMap().rivers(), the numbering that bridgeCenter() expects in
        // this fixture.
        std::vector<std::size_t> result;
        const std::vector<RiverEdge>& rivers = world->gameMap().rivers();
        for (std::size_t i = 0; i < rivers.size(); ++i) {
            if (rivers[i].bridge) {
                result.push_back(i);
            }
        }
        return result;
    }

    // Calls updateHover itself, so the result is there at once, without a mouse event or a frame.
    void hoverAt(Point p) {
        world->mouse = p;
        world->updateHover();
    }
};

// A grid river standing for several source rivers names the bridged one, so its bridge and
// names are found; without a grid the index is the source index.
TEST_F(RiverWorld, GridRiverNamesItsBridgedSource) {
    const Map& grid = world->gameMap();
    // The size of the list stands for not found; the loop ends at the first grid river with more
    // than one source.
    std::size_t shared = grid.rivers().size();
    for (std::size_t i = 0; i < grid.rivers().size() && shared == grid.rivers().size(); ++i) {
        if (grid.riverSources(i).size() > 1) {
            shared = i;
        }
    }
    ASSERT_LT(shared, grid.rivers().size()) << "the chains have corners where grid rivers merge sources";
    const std::span<const std::size_t> sources = grid.riverSources(shared);
    EXPECT_EQ(world->riverSourceOf(shared), sources[0]);
    // Copied, because the next line changes the map this edge comes from.
    const RiverEdge second = world->world.map.rivers()[sources[1]];
    ASSERT_TRUE(world->world.map.setBridge(second.a, second.b, true));
    // The grid river is still the same; the bridge alone moves the answer from the first source to
    // the second.
    EXPECT_EQ(world->riverSourceOf(shared), sources[1]);

    const std::unique_ptr<Client> owned = riverField();
    const Client& field = *owned;
    EXPECT_EQ(field.riverSourceOf(3), 3u);
}

TEST_F(RiverWorld, HoverNamesRiversAndBridgesFromZoomTwo) {
    const std::vector<std::size_t> decks = gridBridges();
    // The single bridge of the source map must appear exactly once on the grid, or decks[0] below
    // would be ambiguous.
    ASSERT_EQ(decks.size(), 1u);
    const std::optional<Point> deck = world->riverGraphics().bridgeCenter(decks[0]);
    ASSERT_TRUE(deck);
    hoverAt(*deck);
    EXPECT_EQ(world->hoveredBridge, source(bridged));
    EXPECT_EQ(world->bridgeHoverLines(), (std::vector<std::string>{"Reichsbruecke", "Fluss: Donau"}));

    hoverAt(onRiver(plainDanube));
    EXPECT_EQ(world->hoveredRiver, "Donau");
    EXPECT_FALSE(world->hoveredBridge);
    hoverAt(onRiver(unnamed));
    EXPECT_EQ(world->hoveredRiver, "Unbenannter Fluss");

    // Below zoom 2 the overview raster shows the rivers and nothing is hovered.
    world->centerOn(hexToWorld({15, 9}), 1.99);
    // Worked out after the zoom change, since the positions used above belong to the old view.
    for (const Point p : {riverMidpoint(*world, bridged.first, bridged.second),
                          riverMidpoint(*world, plainDanube.first, plainDanube.second)}) {
        hoverAt(p);
        EXPECT_FALSE(world->hoveredRiver);
        EXPECT_FALSE(world->hoveredBridge);
    }
    Canvas canvas(world->width, world->height);
    world->render(canvas.renderer());
    EXPECT_FALSE(world->layers->rivers.texture()) << "no river layer below zoom 2";
    // Exactly 2 already has the layer, so the limit is inclusive.
    world->centerOn(hexToWorld({15, 9}), 2);
    world->render(canvas.renderer());
    EXPECT_TRUE(world->layers->rivers.texture());
}

TEST_F(RiverWorld, BridgeOnTheSourceMapIsMirroredOntoTheGrid) {
    const std::vector<std::size_t> before = gridBridges();
    world->bridgeMode = true;
    // The view stays put for the rest of the test, which is why this point can be clicked again
    // further down.
    const Point at = onRiver(plainDanube);
    click(*world, at);
    ASSERT_EQ(world->movementMessage, "Bruecke gebaut - Flusssperre aufgehoben. B/ESC: Beenden");
    const std::optional<RiverGraphics::Choice> chosen = world->bridgeCandidate();
    ASSERT_TRUE(chosen);
    // The candidate's source counts rivers of world.map, not of the grid; the lookups here and in
    // sourceRiverEdges depend on that.
    const std::size_t river = chosen->source;
    const RiverEdge& sourceEdge = world->world.map.rivers()[river];
    EXPECT_TRUE(world->world.map.bridgeBetween(sourceEdge.a, sourceEdge.b));
    std::vector<std::size_t> after = gridBridges();
    ASSERT_EQ(after.size(), before.size() + 1);
    // Taking out the old bridge leaves the new one in front, provided the count rose by exactly
    // one as asserted above.
    std::erase(after, before[0]);
    const std::span<const std::size_t> represented = world->gameMap().sourceRiverEdges(river);
    EXPECT_NE(std::find(represented.begin(), represented.end(), after[0]), represented.end());
    EXPECT_TRUE(world->riverGraphics().bridgeCenter(after[0])) << "the new bridge is drawn";

    // A unit beside the grid's new bridge: the range crosses it once it is built, and not
    // after it is gone again.
    const RiverEdge crossing = world->gameMap().rivers()[after[0]];
    // setBridge touches the source map only. The grid has to be synced and the generation raised,
    // or the range and the drawn rivers would still have the bridge.
    world->world.map.setBridge(sourceEdge.a, sourceEdge.b, false);
    world->world.regularMap->syncSourceBridge(world->world.map, river);
    ++world->mapGeneration;
    // The unit stands on a field of the grid, right beside the crossing, so the river edge alone
    // decides whether the other bank is in range.
    world->world.army = tanks(world->gameMap(), {{1, 0, "Blau", crossing.a}});
    world->selectUnit(1, false);
    world->bridgeMode = true;
    EXPECT_FALSE(world->range.count(crossing.b));
    click(*world, at);
    ASSERT_EQ(world->movementMessage, "Bruecke gebaut - Flusssperre aufgehoben. B/ESC: Beenden");
    // The range was computed before the bridge stood, so the click has to renew it.
    EXPECT_TRUE(world->range.count(crossing.b));
    world->world.map.setBridge(sourceEdge.a, sourceEdge.b, false);
    world->world.regularMap->syncSourceBridge(world->world.map, river);
    // Selecting again is what recomputes the range after the bridge was removed by hand. Nothing
    // is drawn from here on, so the generation may stay.
    world->selectUnit(1, false);
    EXPECT_FALSE(world->range.count(crossing.b));
}

TEST_F(RiverWorld, PathsCrossThroughTheBridgeDeck) {
    const std::vector<std::size_t> decks = gridBridges();
    ASSERT_EQ(decks.size(), 1u);
    const RiverEdge crossing = world->gameMap().rivers()[decks[0]];
    // The crossing's fields belong to the grid, so they go through the game camera.
    const Camera view = world->gameCamera();
    const Point from = view.toScreen(hexToWorld(crossing.a));
    const Point to = view.toScreen(hexToWorld(crossing.b));
    const std::optional<Point> waypoint = world->bridgeWaypoint(crossing.a, crossing.b, from, to);
    ASSERT_TRUE(waypoint);
    const std::optional<Point> deck = world->riverGraphics().bridgeCenter(decks[0]);
    // Exact equality is meant: the waypoint is the deck's centre itself, so a path runs through
    // the drawn bridge.
    EXPECT_EQ(waypoint->x, deck->x);
    EXPECT_EQ(waypoint->y, deck->y);
    // A deck far from both points belongs to another copy of the world.
    EXPECT_FALSE(world->bridgeWaypoint(crossing.a, crossing.b, {from.x + 500, from.y}, {to.x + 500, to.y}));
    // There is one bridge only, so any other index gives an edge without one: 1 if the bridge is
    // at 0, otherwise 0.
    const RiverEdge& open = world->gameMap().rivers()[decks[0] == 0 ? 1 : 0];
    EXPECT_FALSE(world->bridgeWaypoint(open.a, open.b, from, to)) << "no bridge there";
}

// The bridge card's lines for every combination of bridge names and river name, from a map
// row of bridged river edges, one per case.
TEST(BridgeCard, NamesTheBridgeOrWhatItCrossesInThreeLines) {
    struct Case {
        // Several names are joined by a slash; an empty list makes the card say what the bridge
        // crosses instead.
        std::vector<std::string> bridge;
        std::string river;  // empty: unnamed
        // A line holds up to 29 characters: "Hohenzollernbruecke / Deutzer" fills it exactly. Of
        // 95 letters B, two full lines and 26 more are shown, and the dots bring the third line to
        // 29 as well. Names take three lines at most, and the river line comes on top of these.
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {{"Reichsbruecke"}, "Donau", {"Reichsbruecke", "Fluss: Donau"}},
        {{"Hohenzollernbruecke", "Deutzer Bruecke"}, "", {"Hohenzollernbruecke / Deutzer", "Bruecke"}},
        {{}, "Donau", {"Unbenannte Bruecke ueber die", "Donau"}},
        {{}, "Rhein", {"Unbenannte Bruecke ueber den", "Rhein"}},
        {{}, "Inn", {"Unbenannte Bruecke ueber Inn"}},
        {{}, "", {"Unbenannte Bruecke"}},
        {{"Eine Bruecke mit einem Namen der gerade noch in drei Zeilen passt"},
         "",
         {"Eine Bruecke mit einem Namen", "der gerade noch in drei", "Zeilen passt"}},
        {{std::string(95, 'B')}, "Inn", {std::string(29, 'B'), std::string(29, 'B'), std::string(26, 'B') + "...",
                                         "Fluss: Inn"}},
        // The third line keeps at most 26 of its characters, however short it is.
        {{"Kettenbruecke", "Elisabethbruecke", "Freiheitsbruecke", "Petoefi-Bruecke"},
         "Donau",
         {"Kettenbruecke /", "Elisabethbruecke /", "Freiheitsbruecke /...", "Fluss: Donau"}},
    };
    // Nine cases need ten fields in a row: case i is the edge between fields i and i + 1.
    const int width = static_cast<int>(cases.size()) + 1;
    json tiles = json::array();
    json edges = json::array();
    json bridgeNames = json::array();
    json riverNames{{"schema_version", 1}, {"width", width}, {"height", 1}, {"names", json::array()},
                    {"edges", json::array()}};
    for (int q = 0; q < width; ++q) {
        tiles.push_back({{"q", q}, {"r", 0}, {"terrain", "plain"}});
    }
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
        edges.push_back(edgeObject({{i, 0}, {i + 1, 0}}, true));
        // Unnamed bridges and rivers get no entry at all, so the card's wording for missing names
        // is reached through a failed lookup.
        if (!cases[i].bridge.empty()) {
            bridgeNames.push_back({i, 0, i + 1, 0, cases[i].bridge});
        }
        if (!cases[i].river.empty()) {
            // The size is read before the name is added, so it is the index the name is about to
            // get. Turning the two steps round would point one past it.
            riverNames["edges"].push_back({i, 0, i + 1, 0, riverNames["names"].size()});
            riverNames["names"].push_back(cases[i].river);
        }
    }
    const json document{{"schema_version", 1}, {"width", width}, {"height", 1}, {"name", "Bruecken"},
                        {"layout", "axial"}, {"tiles", tiles}, {"river_edges", edges}, {"bridge_names", bridgeNames}};
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("zalvek-bridge-card-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    std::ofstream(directory / "map.json") << document.dump();
    std::ofstream(directory / "rivers.json") << riverNames.dump();
    Client client(Map::load(directory / "map.json"), {});
    client.world.bridgeNames = BridgeNames::load(client.world.map, directory / "map.json");
    client.world.riverNames = RiverNames::load(client.world.map, directory / "rivers.json");
    // Map and names are in memory by now, so the files can go before the checks start.
    std::filesystem::remove_all(directory);

    EXPECT_TRUE(client.bridgeHoverLines().empty()) << "no bridge hovered";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The index is looked up rather than taken as i, so the test does not depend on the order
        // in which the map keeps its rivers.
        client.hoveredBridge = riverIndex(client.world.map, {static_cast<int>(i), 0}, {static_cast<int>(i) + 1, 0});
        EXPECT_EQ(client.bridgeHoverLines(), cases[i].lines) << "case " << i;
    }

    // The card: a gold title, the names in ink and the river line muted.
    client.hoveredBridge = riverIndex(client.world.map, {0, 0}, {1, 0});
    Canvas canvas(client.width, client.height);
    client.drawBridgeInfo(canvas.renderer());
    const PanelLayout parts = client.layout();
    const SDL_Rect card = parts.bridgeCard;
    // Looks for one pixel of exactly this colour in seven pixel rows from top, across the whole
    // width of the card.
    const auto rowHas = [&](int top, SDL_Color color) {
        for (int y = top; y < top + 7; ++y) {
            for (int x = card.x; x < card.x + card.w; ++x) {
                if (canvas.pixel(x, y) == rgb(color)) {
                    return true;
                }
            }
        }
        return false;
    };
    constexpr int pitch = PanelLayout::bridgeLinePitch;
    EXPECT_TRUE(rowHas(parts.bridgeTitle.y, gold));
    EXPECT_TRUE(rowHas(parts.bridgeLines.y, ink));
    EXPECT_TRUE(rowHas(parts.bridgeLines.y + pitch, muted));
    // The river line must be muted throughout; a single ink pixel would mean that it was drawn
    // like a name.
    EXPECT_FALSE(rowHas(parts.bridgeLines.y + pitch, ink));
}

}  // namespace
}  // namespace zalvek
