// Data files are regular files of bounded size: a device, a pipe or a huge file is refused at
// once, before anything is read, with the loader's message or the limit and the path.

#include "DataFileText.hpp"
#include "GeoFixtures.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zalvek {
namespace {

using testing::errorOf;
using testing::testPath;

TEST(DataFile, OnlyRegularFilesWithinTheLimitAreRead) {
    const std::string message = "Daten fehlen: ";
    const std::filesystem::path pipe = testPath("pipe.json");
    std::filesystem::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path huge = testPath("huge.json");
    std::ofstream(huge, std::ios::binary).close();
    std::filesystem::resize_file(huge, maxDataFileBytes + 1);  // sparse: no disk, no time
    const std::filesystem::path small = testPath("small.json");
    std::ofstream(small, std::ios::binary) << "[1]";
    const std::filesystem::path zero = "/dev/zero";

    EXPECT_EQ(errorOf([&] { readDataFile(pipe, message); }), message + pipe.string());
    EXPECT_EQ(errorOf([&] { readDataFile(zero, message); }), message + zero.string());
    EXPECT_EQ(errorOf([&] { readDataFile(huge, message); }), huge.string() + ": Datei zu gross (hoechstens 256 MiB)");
    EXPECT_EQ(readDataFile(small, message), "[1]");
    std::filesystem::remove(pipe);
    std::filesystem::remove(huge);
    std::filesystem::remove(small);
}

}  // namespace
}  // namespace zalvek
