#pragma once

#include "Hex.hpp"
#include "Map.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace zalvek {

// Where the window's parts stand at one window size: the header across the top, the map area
// below it on the left, the side panel at its right, the footer across the bottom, and every
// fixed place inside them. The frame draws at these places and the mouse tests hit the same
// rectangles, so a part moves by changing it here alone. Places that depend on what is shown
// (the rows of the unit list, the objective lines, the place search's matches) are given as
// the frame their drawing and hit tests compute within. The whole layout scales by the
// interface's scale: its places are layout pixels, each `scale` drawable pixels wide, and the
// layout covers the drawable area rounded up to whole layout pixels.
struct PanelLayout {
    // The frame: header and footer span the window, the side panel fills the height between
    // them at the window's right edge, the map area the rest.
    static constexpr int headerHeight = 82;
    static constexpr int panelWidth = 270;
    static constexpr int footerHeight = 34;
    // Inside the side panel the boxes (minimap, unit rows, turn button) keep this margin to its
    // edges and the texts start this far right of its left edge; the battle log box keeps the
    // smaller margin.
    static constexpr int boxMargin = 14;
    static constexpr int textMargin = 22;
    static constexpr int logMargin = 8;

    // The unit list: row slots unitRowPitch apart from the first row's box, each box as high
    // as firstUnitRow; the icon's centre and the texts stand this far right of a box's left edge.
    static constexpr int unitRowPitch = 31;
    static constexpr int unitIconInset = 13;
    static constexpr int unitTextIndent = 31;
    // Where a row's name lines and status line stand below the row's top: a name that needs two
    // lines moves up and the status line down, so three lines share the box.
    struct RowLines {
        std::array<int, 2> name;
        int status;
    };
    static constexpr RowLines oneNameLine{{7, 0}, 17};
    static constexpr RowLines twoNameLines{{0, 10}, 20};
    // The line naming the left-out units stands this far below the top of the first free row
    // slot and needs this much room above the objective lines.
    static constexpr int unitNoteOffset = 2;
    static constexpr int unitNoteRoom = 11;
    static constexpr int objectivePitch = 14;
    // The last objective line stands this far above the card's large title.
    static constexpr int objectivesRoom = 11;
    // The terrain legend: one row per terrain, a row's label and effects line with the blank
    // below them take this height, and rows stand at most this far apart.
    static constexpr int legendRowText = 22;
    static constexpr int legendRowRoom = 31;
    // The first legend label's height in a layout tall enough, and the most the minimap gives up
    // for the legend in a shorter one.
    static constexpr int legendTop = 289;
    static constexpr int maxMinimapSqueeze = 40;
    // The heights the lower sections keep for themselves: the hover card above the turn button,
    // the field line above the hover card, the selection card above the field line.
    static constexpr int hoverCardRoom = 82;
    static constexpr int fieldLineRoom = 35;
    static constexpr int cardRoom = 155;
    // What the legend's notes and the battle log's box keep free above the field line.
    static constexpr int sectionGap = 12;
    // The hover card's name lines, and the bridge card's.
    static constexpr int hoverLinePitch = 12;
    static constexpr int bridgeLinePitch = 12;
    // A footer message that needs two lines starts this much higher, its lines this far apart.
    static constexpr int footerLineRise = 6;
    static constexpr int footerLinePitch = 12;
    // The place search's match rows below the header.
    static constexpr int searchRowHeight = 22;

    // The texts of the card of the selected unit.
    struct SelectionCard {
        SDL_Point title, name, movement, strength, order, clickHelp, escapeHelp;
    };
    // The texts in the card's place while no unit is selected.
    struct UnitPrompt {
        SDL_Point title, list, kinds, scouts;
    };
    // The hovered or selected city below the prompt, or in its place the selected field.
    struct CityCard {
        SDL_Point name, size, economy, field, battle;
    };
    // The field under the mouse: its coordinates and its terrain.
    struct FieldLine {
        SDL_Point position, terrain;
    };
    // What lies under the mouse: the heading and the name's first line, which a plain country
    // moves beside its flag; under another item the country's flag and name below the name.
    struct HoverCard {
        SDL_Point heading, name, nameBesideFlag, flagBesideName, countryFlag, countryName;
    };

    PanelLayout(int drawableWidth, int drawableHeight, int uiScale = 1)
        : width((drawableWidth + uiScale - 1) / uiScale), height((drawableHeight + uiScale - 1) / uiScale),
          scale(uiScale) {
        const int w = width;
        const int h = height;
        header = {0, 0, w, headerHeight};
        map = {0, headerHeight, w - panelWidth, h - headerHeight - footerHeight};
        panel = {w - panelWidth, headerHeight, panelWidth, h - headerHeight - footerHeight};
        footer = {0, h - footerHeight, w, footerHeight};

        operationButton = {w - 238, 22, 220, 40};
        operationLabel = {operationButton.x + 14, operationButton.y + 14};
        // The field ends short of the operation button, and is never narrower than 160.
        search = {countryFlag.x, 20, std::max(160, operationButton.x - 20 - countryFlag.x), 40};
        searchListTop = header.y + header.h;

        column = panel.x + textMargin;
        const int boxLeft = panel.x + boxMargin;
        const int boxWidth = panel.w - 2 * boxMargin;
        // The lower sections stand on the turn button, each above the next: the hover card, the
        // field line (or a bridge's card), the selection or city card, the objective lines. The
        // unit list, the legend and the battle log take the height left between them and the
        // list title, so a taller window gives its extra height to them.
        turnButton = {boxLeft, h - 78, boxWidth, 36};
        turnLabel = {column, turnButton.y + 13};
        const int hoverTop = turnButton.y - hoverCardRoom;
        hoverCard = {{column, hoverTop},      {column, hoverTop + 14}, {column + 42, hoverTop + 14},
                     {column, hoverTop + 12}, {column, hoverTop + 44}, {column + 42, hoverTop + 52}};
        fieldLine = {{column, hoverTop - fieldLineRoom}, {column, hoverTop - fieldLineRoom + 17}};
        bridgeCard = {panel.x + logMargin, hoverTop - 40, panel.w - 2 * logMargin, 72};
        bridgeTitle = {column, bridgeCard.y + 5};
        bridgeLines = {column, bridgeCard.y + 19};
        // The cards stand below the objective lines, one text below the other from their tops.
        const int cardTop = fieldLine.position.y - cardRoom;
        selection = {{column, cardTop},       {column, cardTop + 27},  {column, cardTop + 55},
                     {column, cardTop + 83},  {column, cardTop + 105}, {column, cardTop + 122},
                     {column, cardTop + 139}};
        prompt = {{column, cardTop}, {column, cardTop + 28}, {column, cardTop + 49}, {column, cardTop + 66}};
        const int cityTop = cardTop + 90;
        cityCard = {{column, cityTop},      {column, cityTop + 20}, {column, cityTop + 34},
                    {column, cityTop + 15}, {column, cityTop + 48}};
        objectiveTop = cardTop - objectivesRoom - objectivePitch;
        lastObjectiveLine = cardTop - objectivesRoom;

        // The legend's notes end a line's spacing above the field line; its rows share the room
        // above them, at most legendRowRoom apart.
        legendClose = {column, fieldLine.position.y - sectionGap};
        legendRivers = {column, legendClose.y - 15};

        // The minimap and below it the list title and the first unit row or legend row. A layout
        // too short for the legend's rows at their smallest pitch (only a scale above 1 gives one)
        // shrinks the minimap, keeping its proportions, and moves what stands below it up.
        const int squeeze =
            std::clamp(legendRowText * terrainCount - (legendRivers.y - legendTop), 0, maxMinimapSqueeze);
        overviewTitle = {column, 103};
        minimap = {boxLeft + squeeze, 125, boxWidth - 2 * squeeze, 121 - squeeze};
        minimapHelp = {column, 251 - squeeze};
        listTitle = {column, 264 - squeeze};
        firstUnitRow = {boxLeft, 285 - squeeze, boxWidth, 28};
        legendIcon = {column + 16, legendTop + 8 - squeeze};
        legendLabel = {column + 44, legendTop - squeeze};
        legendEffects = {column + 44, legendTop + 12 - squeeze};
        legendPitch = std::clamp((legendRivers.y - legendRowText - legendLabel.y) / (terrainCount - 1), legendRowText,
                                 legendRowRoom);
        const int logTop = 278 - squeeze;
        battleLog = {panel.x + logMargin, logTop, panel.w - 2 * logMargin, fieldLine.position.y - sectionGap - logTop};
        logHeading = {column, 290 - squeeze};
        logLines = {column, 313 - squeeze};
        logPosition = {column, battleLog.y + battleLog.h - 16};
        logLinesHeight = logPosition.y - logMargin - logLines.y;

        outcome = {map.x + map.w / 2 - 220, 100, 440, 84};
        outcomeStatus = {outcome.x + 50, outcome.y + 12};
        outcomeReason = {outcome.x + 50, outcome.y + 40};
        outcomeHint = {outcome.x + 50, outcome.y + 60};

        footerText = {footer.x, footer.y, map.w, footer.h};
        footerLine = {16, footer.y + 12};
    }

    // Whether a screen point lies in the rectangle, its right and bottom edges excluded.
    static bool inside(const SDL_Rect& area, Point p) {
        return p.x >= area.x && p.x < area.x + area.w && p.y >= area.y && p.y < area.y + area.h;
    }
    // A rectangle of the layout in drawable pixels, and a drawable point in layout pixels.
    SDL_Rect drawable(const SDL_Rect& area) const {
        return {area.x * scale, area.y * scale, area.w * scale, area.h * scale};
    }
    Point layoutPoint(Point drawablePoint) const { return {drawablePoint.x / scale, drawablePoint.y / scale}; }
    Point drawablePoint(Point layoutPlace) const { return {layoutPlace.x * scale, layoutPlace.y * scale}; }
    // The box of the unit list's row slot, counted from the first row.
    SDL_Rect unitRow(int slot) const {
        return {firstUnitRow.x, firstUnitRow.y + slot * unitRowPitch, firstUnitRow.w, firstUnitRow.h};
    }

    // The layout's size in layout pixels, and drawable pixels per layout pixel.
    int width;
    int height;
    int scale;

    // The header, with its title and mode line on the left.
    SDL_Rect header;
    SDL_Point title{26, 17};
    SDL_Point modeLine{27, 53};
    // World maps only: the button that focuses the operation area, and its label.
    SDL_Rect operationButton;
    SDL_Point operationLabel;
    // The selected country's caption: flag, label and status line; below them the line of the
    // disputed area under the mouse.
    SDL_Point countryFlag{520, 24};
    SDL_Point countryLabel{562, 34};
    SDL_Point countryStatus{562, 49};
    SDL_Point disputedLine{520, 70};
    // The place search field over the caption; its matches hang from searchListTop.
    SDL_Rect search;
    int searchListTop;

    // The map area: every map layer draws clipped to it.
    SDL_Rect map;

    // The side panel and the left edge of its texts.
    SDL_Rect panel;
    int column;
    SDL_Point overviewTitle;
    SDL_Rect minimap;
    SDL_Point minimapHelp;
    // The heading of the unit list, or of the terrain legend in its place.
    SDL_Point listTitle;
    SDL_Rect firstUnitRow;
    // The legend's first icon centre, first label and the effects line below it, and its two
    // notes below the rows.
    SDL_Point legendIcon;
    SDL_Point legendLabel;
    SDL_Point legendEffects;
    SDL_Point legendRivers;
    SDL_Point legendClose;
    int legendPitch;
    // Up to two objective lines stand from objectiveTop, one pitch apart; the last one never goes
    // below lastObjectiveLine, so further lines push the block up into the unit list instead of
    // into the card below.
    int objectiveTop;
    int lastObjectiveLine;
    SelectionCard selection;
    UnitPrompt prompt;
    CityCard cityCard;
    FieldLine fieldLine;
    HoverCard hoverCard;
    // A hovered bridge's card in place of the field line and the hover card: the rectangle its
    // texts are clipped to, its title and its first line.
    SDL_Rect bridgeCard;
    SDL_Point bridgeTitle;
    SDL_Point bridgeLines;
    // The button that ends the turn or starts a new battle, and its label.
    SDL_Rect turnButton;
    SDL_Point turnLabel;
    // The battle log's box over the unit list, its heading, its first line, the height its
    // lines fill and the line below them that says which entries are shown.
    SDL_Rect battleLog;
    SDL_Point logHeading;
    SDL_Point logLines;
    SDL_Point logPosition;
    int logLinesHeight;

    // The decided battle's box over the middle of the map area, its status, reason and hint.
    SDL_Rect outcome;
    SDL_Point outcomeStatus;
    SDL_Point outcomeReason;
    SDL_Point outcomeHint;

    // The footer, the part of it its text is clipped to (beside the side panel) and the text.
    SDL_Rect footer;
    SDL_Rect footerText;
    SDL_Point footerLine;
};

}  // namespace zalvek
