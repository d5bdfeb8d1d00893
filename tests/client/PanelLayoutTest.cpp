#include "panel/PanelLayout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zalvek {
namespace {

// Glyphs are 7 pixels high at scale 1.
constexpr int lineHeight = 7;

bool within(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Header, map area, side panel and footer cover every window without gaps or overlaps, and the
// places that follow the window's right or bottom edge keep their distance to it.
TEST(PanelLayout, FramePartsTileEveryWindowSize) {
    const SDL_Point sizes[] = {{1280, 850}, {1000, 800}, {1400, 900}, {3840, 2160}, {271, 117}};
    for (const SDL_Point size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        const PanelLayout parts(size.x, size.y);
        EXPECT_EQ(parts.header.y + parts.header.h, parts.map.y);
        EXPECT_EQ(parts.map.y + parts.map.h, parts.footer.y);
        EXPECT_EQ(parts.footer.y + parts.footer.h, size.y);
        EXPECT_EQ(parts.header.w, size.x);
        EXPECT_EQ(parts.footer.w, size.x);
        EXPECT_EQ(parts.map.x, 0);
        EXPECT_EQ(parts.map.x + parts.map.w, parts.panel.x);
        EXPECT_EQ(parts.panel.x + parts.panel.w, size.x);
        EXPECT_EQ(parts.panel.y, parts.map.y);
        EXPECT_EQ(parts.panel.h, parts.map.h);

        EXPECT_EQ(parts.footerText.x + parts.footerText.w, parts.panel.x) << "the footer text stops at the panel";
        EXPECT_EQ(parts.footerText.y, parts.footer.y);
        EXPECT_EQ(parts.outcome.x * 2 + parts.outcome.w, parts.map.w - parts.map.w % 2) << "centred over the map";
        EXPECT_EQ(parts.column, parts.panel.x + PanelLayout::textMargin);
        EXPECT_EQ(size.x - (parts.turnButton.x + parts.turnButton.w), PanelLayout::boxMargin);
        EXPECT_EQ(size.y - parts.turnButton.y, 78);
        EXPECT_EQ(size.x - parts.operationButton.x, 238);
        EXPECT_GE(parts.search.w, 160);
    }
}

// At the usual window size every part stands where its neighbours leave room: the header's
// parts inside the header and clear of each other, the panel's boxes inside the panel and its
// blocks one below the other in the order they are drawn.
TEST(PanelLayout, PartsOfTheUsualWindowDoNotOverlap) {
    const PanelLayout parts(1280, 850);
    EXPECT_TRUE(within(parts.operationButton, parts.header));
    EXPECT_TRUE(within(parts.search, parts.header));
    EXPECT_LT(parts.search.x + parts.search.w, parts.operationButton.x);
    EXPECT_LT(parts.modeLine.y + 2 * lineHeight, parts.header.h);
    EXPECT_LT(parts.disputedLine.y + lineHeight, parts.header.h);
    EXPECT_GE(parts.searchListTop, parts.header.y + parts.header.h);

    const SDL_Rect panelBoxes[] = {parts.minimap, parts.firstUnitRow, parts.turnButton, parts.battleLog,
                                   parts.bridgeCard};
    for (const SDL_Rect& box : panelBoxes) {
        EXPECT_TRUE(within(box, parts.panel)) << box.x << "," << box.y;
    }
    EXPECT_TRUE(within(parts.outcome, parts.map));

    // The tops and bottoms of the panel's blocks from top to bottom, each block's bottom above
    // the next one's top.
    const struct Block {
        const char* name;
        int top;
        int bottom;
    } blocks[] = {
        {"overview title", parts.overviewTitle.y, parts.overviewTitle.y + 2 * lineHeight},
        {"minimap", parts.minimap.y, parts.minimap.y + parts.minimap.h},
        {"minimap help", parts.minimapHelp.y, parts.minimapHelp.y + lineHeight},
        {"list title", parts.listTitle.y, parts.listTitle.y + 2 * lineHeight},
        {"first unit row", parts.firstUnitRow.y, parts.firstUnitRow.y + parts.firstUnitRow.h},
        {"objectives", parts.objectiveTop, parts.lastObjectiveLine + lineHeight},
        {"selection card", parts.selection.title.y, parts.selection.escapeHelp.y + lineHeight},
        {"field line", parts.fieldLine.position.y, parts.fieldLine.terrain.y + lineHeight},
        {"hover card", parts.hoverCard.heading.y, parts.hoverCard.countryName.y + lineHeight},
        {"turn button", parts.turnButton.y, parts.turnButton.y + parts.turnButton.h},
    };
    for (std::size_t i = 1; i < std::size(blocks); ++i) {
        EXPECT_LT(blocks[i - 1].bottom, blocks[i].top) << blocks[i - 1].name << " runs into " << blocks[i].name;
    }
    EXPECT_LT(parts.legendLabel.y + 10 * parts.legendPitch + lineHeight, parts.legendRivers.y)
        << "the legend's eleven rows end above its notes";
    EXPECT_LT(parts.prompt.scouts.y + lineHeight, parts.cityCard.name.y) << "the prompt ends above the city card";
    EXPECT_LT(parts.cityCard.economy.y + lineHeight, parts.fieldLine.position.y);
    EXPECT_LT(parts.selection.escapeHelp.y + lineHeight, parts.bridgeCard.y) << "the bridge card below the unit card";
    EXPECT_LE(parts.bridgeCard.y + parts.bridgeCard.h, parts.turnButton.y);
}

}  // namespace
}  // namespace zalvek
