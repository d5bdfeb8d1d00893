// The --unit option: the start view centred on the chosen unit, or a refused start.

#include "Process.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

using testing::Bitmap;
using testing::readAll;
using testing::runProgram;

// Both tests share this path within a process, so the first removes its picture before the other
// checks that none exists.
std::filesystem::path imagePath() {
    return std::filesystem::temp_directory_path() / ("zalvek-unit-" + std::to_string(getpid()) + ".bmp");
}

TEST(UnitFocus, StartsWithTheUnitSelectedInTheMiddleOfTheMap) {
    const auto image = imagePath();
    const auto result = runProgram({"--unit", "1", "--screenshot", image.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Bitmap bmp(readAll(image));
    ASSERT_TRUE(bmp.valid());
    // The map area of the 1280 x 850 window is centred on (505, 449).
    // At the unit zoom the unit shows as a 24 x 17 counter, its edge gold while it is selected.
    EXPECT_EQ(bmp.pixel(505 - 12, 449), 0xF0C263u) << "the gold edge of the selected unit's counter";
    EXPECT_EQ(bmp.pixel(1280 - 20, 290), 0x354441u) << "its row of the unit list is highlighted";
    EXPECT_EQ(bmp.pixel(1280 - 20, 321), 0x1E2E31u) << "the next row is not";
    EXPECT_EQ(bmp.pixel(1280 - 248, 500), 0x19272Au) << "the card says AUSWAHL, whose A leaves this pixel dark";
    EXPECT_EQ(bmp.pixel(1280 - 248 + 2, 500), 0xF0C263u);
    std::filesystem::remove(image);
}

TEST(UnitFocus, UnknownUnitEndsTheStart) {
    const auto image = imagePath();
    const auto result = runProgram({"--unit", "999", "--screenshot", image.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("ERROR: zalvek: Einheit nicht gefunden\n"), std::string::npos) << result.err;
    // The refused start must end before a picture is written.
    EXPECT_FALSE(std::filesystem::exists(image));
}

}  // namespace
}  // namespace zalvek
