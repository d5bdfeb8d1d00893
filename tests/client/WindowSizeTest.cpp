// Window sizes a desktop may impose regardless of the minimum size the program asks for.

#include "Canvas.hpp"
#include "ClientFixtures.hpp"
#include "drawing/FrameColors.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

using testing::plainWorld;

TEST(WindowSize, EveryFrameDrawsWhateverSizeTheWindowGets) {
    struct Size {
        int width;
        int height;
    };
    // Down to no map area at all (the side panel and the header and footer fill the window)
    // and up to 4K.
    const Size sizes[] = {{1, 1}, {270, 850}, {1280, 116}, {271, 117}, {1, 900}, {1400, 1}, {1000, 800}, {3840, 2160}};
    for (const double scale : {0.5, 20.0}) {
        for (const Size size : sizes) {
            Client client(plainWorld(48, 24), {});
            client.centerOn(client.gameWorld({24, 12}), scale);
            client.event(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, size.width, size.height));
            Canvas screen(size.width, size.height);
            EXPECT_NO_THROW(client.render(screen.renderer())) << size.width << " x " << size.height;
            if (size.width > PanelLayout::panelWidth) {
                EXPECT_EQ(screen.pixel(0, 0), rgb(frame::bar)) << "the header's corner";
            }
        }
    }
}

}  // namespace
}  // namespace zalvek
