/*
 * Feeds a real SDL event queue and checks that neighbouring mouse motions are read as one event,
 * without changing their order relative to other events. Each test starts and shuts down SDL for
 * itself, so no queued event carries over.
 */
#include "ClientFixtures.hpp"
#include "EventPump.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

class EventPump : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    static void pushMotion(double x, double y, double xrel, double yrel) {
        SDL_Event event = motionEvent({x, y}, {xrel, yrel});
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
};

TEST_F(EventPump, BurstOfMotionsArrivesAsOne) {
    pushMotion(10, 10, 1, 2);
    pushMotion(15, 12, 5, 2);
    pushMotion(20, 30, 5, 18);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    SDL_PushEvent(&key);
    pushMotion(1, 1, -19, -29);

    SDL_Event event;
    ASSERT_TRUE(pollMergedEvent(event));
    // The merged event has the last position, but the sum of the movements: 1 + 5 + 5 = 11 and 2 +
    // 2 + 18 = 22. Keeping only the last movement would shorten a drag.
    EXPECT_EQ(event.type, SDL_MOUSEMOTION);
    EXPECT_EQ(event.motion.x, 20);
    EXPECT_EQ(event.motion.y, 30);
    EXPECT_EQ(event.motion.xrel, 11);
    EXPECT_EQ(event.motion.yrel, 22);
    ASSERT_TRUE(pollMergedEvent(event));
    EXPECT_EQ(event.type, SDL_KEYDOWN);  // a motion behind another event stays separate
    ASSERT_TRUE(pollMergedEvent(event));
    EXPECT_EQ(event.motion.xrel, -19);
    EXPECT_FALSE(pollMergedEvent(event));
}

}  // namespace
}  // namespace zalvek
