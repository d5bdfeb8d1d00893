// Input: every SDL event becomes a change of the view, the modes or the selection.

#include "Client.hpp"
#include "ClientReplay.hpp"
#include "panel/BattleLogInput.hpp"
#include "panel/UiScale.hpp"

#include <algorithm>

namespace zalvek {

namespace {

// Keys and wheel share this factor: two wheel steps ask for 1.15 * 1.15 = 1.3225, and the minus
// key divides by it.
constexpr double keyZoom = 1.15;
constexpr double keyPan = 45;
constexpr int wheelLogEntries = 3;

}  // namespace

// While the size is held, a new size is only noted, and a later one overwrites it, so releaseSize
// applies just the newest.
void Client::resize(int newWidth, int newHeight) {
    if (sizeHeld) {
        heldSize = SDL_Point{newWidth, newHeight};
        return;
    }
    // The camera offset counts in screen pixels, so half the growth keeps the middle of the window
    // in the middle: from 1000 to 1200 wide moves it by 100. This needs the old size and must come
    // before the assignments below.
    camera.x += (newWidth - width) * 0.5;
    camera.y += (newHeight - height) * 0.5;
    width = newWidth;
    height = newHeight;
    chooseUiScale();
}

// A window below the layout's least size shows the top left part of the held view until
// releaseSize gives the view the window's own size again.
void Client::holdSize() {
    const WindowSize least = minimumDrawableSize(uiScale);
    const int heldWidth = std::max(width, least.width);
    const int heldHeight = std::max(height, least.height);
    if (heldWidth != width || heldHeight != height) {
        const SDL_Point window{width, height};
        // This must run before sizeHeld is set, or resize would only note the size. Noting the
        // real window afterwards lets releaseSize undo the step: 600 widened to 800 shifts
        // camera.x by 100, and the way back shifts it by -100.
        resize(heldWidth, heldHeight);
        heldSize = window;
    }
    sizeHeld = true;
}

void Client::releaseSize() {
    // Cleared first, because resize would otherwise store the size again and leave the view
    // unchanged. With no size noted, the view keeps the one it has.
    sizeHeld = false;
    if (heldSize) {
        resize(heldSize->x, heldSize->y);
        heldSize.reset();
    }
}

void Client::event(const SDL_Event& event) {
    // An event the replay takes ends here, without the camera and hover update at the end.
    if (replay && replayInput(*this, event)) {
        return;
    }
    switch (event.type) {
    case SDL_QUIT:
        autosaveOnClose(*this);
        running = false;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            resize(event.window.data1, event.window.data2);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The button's release may go to another window, which would leave the map stuck to
            // the mouse.
            dragging = false;
        } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
            mouse = {-1, -1};
        }
        break;
    case SDL_KEYDOWN:
        // An open search or save list takes the keys in place of the map's shortcuts, so typing a
        // B there does not switch bridge mode.
        if (placeSearch.open) {
            placeSearchKey(event.key);
        } else if (saves.list.open) {
            saveListKey(*this, event.key);
        } else {
            keyDown(event.key);
        }
        break;
    case SDL_MOUSEMOTION:
        mouse = {static_cast<double>(event.motion.x), static_cast<double>(event.motion.y)};
        if (dragging) {
            camera.x += event.motion.xrel;
            camera.y += event.motion.yrel;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        mouseDown(event.button);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_RIGHT || event.button.button == SDL_BUTTON_MIDDLE) {
            dragging = false;
        }
        break;
    case SDL_MOUSEWHEEL:
        if (showLog && world.battle && PanelLayout::inside(layout().battleLog, layoutMouse())) {
            // SDL reports flipped wheels with the opposite sign, and the factor of -1 turns it
            // back.
            const int direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            scrollLog(*this, -direction * event.wheel.y * wheelLogEntries);
        } else if (onMap(mouse)) {
            const int direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            // The exponent's sign picks the direction: y = -2 gives about 0.76, and a purely
            // sideways turn with y = 0 gives 1, no zoom.
            zoom(std::pow(keyZoom, direction * event.wheel.y), mouse);
        }
        break;
    default:
        break;
    }
    // The cases above change the camera freely and rely on this call. It comes before updateHover,
    // which converts the mouse position through the camera.
    normalizeCamera();
    updateHover();
}

void Client::keyDown(const SDL_KeyboardEvent& key) {
    // The keyboard zoom anchors at half the window height, not at the map area's centre.
    const SDL_Rect map = viewport();
    const Point anchor{map.x + map.w * 0.5, height * 0.5};
    // The log and the save keys come first; a key that either one takes never reaches the switch.
    if (logKey(*this, key.keysym.sym) || saveKey(*this, key)) {
        return;
    }
    switch (key.keysym.sym) {
    case SDLK_TAB:
        focusOperation();
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_r:
        // A held key sends repeats, which would end one turn after another.
        if (key.repeat == 0) {
            renewMovement();
        }
        break;
    case SDLK_ESCAPE:
        battleHereAsked.reset();
        bridgeMode = false;
        movementMessage.clear();
        selected.reset();
        selectedCity.reset();
        selectedCountry.reset();
        selectedUnit.reset();
        range.clear();
        break;
    case SDLK_PLUS:
    // SDL names a key by its unshifted sign, so plus on a US keyboard arrives as equals.
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
        zoom(keyZoom, anchor);
        break;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        zoom(1 / keyZoom, anchor);
        break;
    case SDLK_a:
    case SDLK_LEFT:
        // A larger offset moves the map to the right, so the view travels left.
        camera.x += keyPan;
        break;
    case SDLK_d:
    case SDLK_RIGHT:
        camera.x -= keyPan;
        break;
    case SDLK_w:
    case SDLK_UP:
        camera.y += keyPan;
        break;
    case SDLK_s:
    case SDLK_DOWN:
        camera.y -= keyPan;
        break;
    case SDLK_f:
        openPlaceSearch();
        break;
    case SDLK_BACKSPACE:
        takeBackMove();
        break;
    case SDLK_z:
        // Z alone does nothing. Repeats count here, so holding Ctrl+Z takes back move after move.
        if ((key.keysym.mod & KMOD_CTRL) != 0) {
            takeBackMove();
        }
        break;
    case SDLK_b:
        bridgeMode = !bridgeMode;
        movementMessage.clear();
        break;
    case SDLK_c:
        citiesVisible = !citiesVisible;
        selectedCity.reset();
        hoveredCity.reset();
        break;
    case SDLK_g:
        if (key.repeat == 0) {
            battleHere();
        }
        break;
    case SDLK_h:
        showLog = !showLog;
        break;
    case SDLK_k:
        allBordersVisible = !allBordersVisible;
        movementMessage = allBordersVisible ? "Alle Landesgrenzen sichtbar (K)" : "Alle Landesgrenzen aus (K)";
        break;
    case SDLK_l:
        legendVisible = !legendVisible;
        break;
    case SDLK_v:
        replayTurns = !replayTurns;
        movementMessage = replayTurns ? "Rote Zuege werden gezeigt (V)" : "Rote Zuege ohne Anzeige (V)";
        break;
    case SDLK_n:
        if (key.repeat == 0) {
            restartBattle();
        }
        break;
    case SDLK_u:
        nextUnit();
        break;
    case SDLK_HOME:
        fit();
        break;
    default:
        break;
    }
}

void Client::mouseDown(const SDL_MouseButtonEvent& button) {
    mouse = {static_cast<double>(button.x), static_cast<double>(button.y)};
    // mapClick reads the hovered city and country, so they must match the position of this press,
    // not that of the last motion.
    updateHover();
    // With a unit selected, the middle button only drops the selection; the next press can pan.
    if (button.button == SDL_BUTTON_MIDDLE && selectedUnit) {
        selectedUnit.reset();
        range.clear();
        selected.reset();
        movementMessage.clear();
        dragging = false;
        updateHover();
        return;
    }
    if (button.button == SDL_BUTTON_LEFT) {
        // The button's coordinates are whole pixels, so each region is its drawn rectangle.
        const PanelLayout parts = layout();
        // Panel regions are tested in layout pixels, while the map tests use the unconverted mouse
        // position.
        const Point pointer = layoutMouse();
        if (PanelLayout::inside(parts.operationButton, pointer)) {
            focusOperation();
        } else if (world.map.isWorld() && miniGeometry().contains(pointer)) {
            panTo(miniGeometry().toWorld(pointer));
            dragging = false;
        } else if (const std::optional<std::size_t> row = unitListRow(); row && !legendVisible && !showLog) {
            // While the legend or the log is open, the list's rows take no clicks and the tests
            // below go on.
            selectUnit(world.army.units()[*row].id, true);
        } else if (PanelLayout::inside(parts.turnButton, pointer)) {
            if (world.battle && world.battle->finished()) {
                restartBattle();
            } else {
                renewMovement();
            }
        } else if (onMap(mouse)) {
            mapClick();
        }
    }
    if ((button.button == SDL_BUTTON_RIGHT || button.button == SDL_BUTTON_MIDDLE) && onMap(mouse)) {
        dragging = true;
    }
}

// A left click in the map area, by the first that applies: bridge mode builds a bridge, a unit
// under the mouse is attacked or selected, the selected unit moves there, or the field and the
// hovered city are selected. Only a click that gives no order selects the hovered country.
void Client::mapClick() {
    if (bridgeMode) {
        buildBridge();
        return;
    }
    if (const std::optional<int> unit = unitAt(mouse)) {
        const Unit* chosen = selectedUnit ? world.army.find(*selectedUnit) : nullptr;
        // Only a Blue unit (side 0) in a battle attacks, and only another side's unit; otherwise
        // the click selects the unit under the mouse.
        if (world.battle && chosen && chosen->side == 0 && world.army.find(*unit)->side != 0) {
            attackUnit(*unit);
        } else {
            selectedCountry = hoveredCountry;
            selectUnit(*unit, false);
        }
    } else if (selectedUnit) {
        // A click beyond the grid has no field and leaves unit and range as they are.
        if (const std::optional<Hex> target = gameAt(camera.toWorld(mouse))) {
            moveTo(*target);
        }
    } else {
        selectedCountry = hoveredCountry;
        // A hovered city selects the field at its own position, not the one under the mouse. Off
        // the grid the result is empty and clears the selection.
        selected = gameAt(hoveredCity ? cityWorld(*hoveredCity) : camera.toWorld(mouse));
        selectedCity = hoveredCity;
    }
}

// The army index of the unit whose row of the side panel's unit list is under the mouse.
std::optional<std::size_t> Client::unitListRow() const {
    const UnitListWindow window = unitListWindow();
    const SDL_Rect row = layout().firstUnitRow;
    constexpr int pitch = PanelLayout::unitRowPitch;
    const Point pointer = layoutMouse();
    // The lower and right edges are excluded, so the row index stays below window.rows, and an
    // empty list matches nothing.
    if (pointer.x < row.x || pointer.x >= row.x + row.w || pointer.y < row.y ||
        pointer.y >= row.y + pitch * static_cast<double>(window.rows)) {
        return std::nullopt;
    }
    // Whole-number division finds the row: with row.y 100, pitch 20 and the pointer at 145, 45 /
    // 20 gives 2, and a list scrolled to first = 5 returns 7.
    return window.first + static_cast<std::size_t>((static_cast<int>(pointer.y) - row.y) / pitch);
}

}  // namespace zalvek
