// Start-up against a broken data directory: every file the start-up reads, taken away, cut off
// in the middle, replaced by a directory or by a pipe no one writes to or, for JSON, given an
// element nested far deeper than any format allows in its first array, ends the start with exit
// code 1 and its loader's message naming the file; the program neither crashes nor hangs and
// never draws a frame of a half-loaded world.

#include "Process.hpp"
#include "startup/DataFiles.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zalvek {
namespace {

using testing::ProcessResult;
using testing::ProgramCopy;
using testing::readAll;
using testing::RunningProgram;

// The line the program's last words start with.
const std::string failureLine = " ERROR: zalvek: ";

// The line of the failure, from the message to the end of the line.
std::string failureOf(const ProcessResult& result) {
    const std::size_t at = result.err.find(failureLine);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t start = at + failureLine.size();
    return result.err.substr(start, result.err.find('\n', start) - start);
}

enum class Damage { Removed, Truncated, Directory, Pipe, Nested };

// Nesting far past the parser's limit, deep enough to overflow the stack of anything recursive.
constexpr std::size_t crashingDepth = 150000;

// The text with an element of `depth` nested arrays put first into its first array.
std::string withNestedElement(const std::string& text, std::size_t depth) {
    const std::size_t first = text.find('[');
    if (first == std::string::npos) {
        return text;
    }
    return text.substr(0, first + 1) + std::string(depth, '[') + std::string(depth, ']') + "," +
           text.substr(first + 1);
}

class BrokenData : public ::testing::TestWithParam<std::string_view> {};

TEST_P(BrokenData, EndsTheStartWithTheLoadersMessageNamingTheFile) {
    const std::string file(GetParam());
    const bool json = file.ends_with(".json");
    for (const Damage damage :
         {Damage::Removed, Damage::Truncated, Damage::Directory, Damage::Pipe, Damage::Nested}) {
        if (damage == Damage::Nested && !json) {
            continue;
        }
        const ProgramCopy copy("zalvek-broken-data");
        const std::filesystem::path path = copy.remove(file);
        if (damage == Damage::Truncated) {
            const std::string text = readAll(std::filesystem::path(ZALVEK_DATA_DIR) / file);
            std::ofstream(path, std::ios::binary) << text.substr(0, text.size() / 2);
        } else if (damage == Damage::Directory) {
            std::filesystem::create_directory(path);
        } else if (damage == Damage::Pipe) {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else if (damage == Damage::Nested) {
            const std::string text = readAll(std::filesystem::path(ZALVEK_DATA_DIR) / file);
            std::ofstream(path, std::ios::binary) << withNestedElement(text, crashingDepth);
        }
        const auto image = path.parent_path().parent_path() / "start.bmp";
        const ProcessResult result =
            RunningProgram({"--screenshot", image.string()}, copy.binary()).finish(std::chrono::minutes(3));
        const std::string message = failureOf(result);
        const char* name[] = {"removed", "truncated", "directory", "pipe", "nested"};
        SCOPED_TRACE(file + " " + name[static_cast<int>(damage)]);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        // An unreadable file is the loader's message followed by the path, a broken one the
        // path followed by what is wrong with it.
        if (damage == Damage::Truncated) {
            EXPECT_EQ(message.rfind(path.string() + ": ", 0), 0u) << message;
            EXPECT_GT(message.size(), path.string().size() + 2) << message;
        } else if (damage == Damage::Nested) {
            EXPECT_EQ(message.rfind(path.string() + ": ", 0), 0u) << message;
            EXPECT_NE(message.find("zu tief verschachtelt"), std::string::npos) << message;
        } else {
            EXPECT_GT(message.size(), path.string().size()) << message;
            EXPECT_EQ(message.substr(message.size() - std::min(message.size(), path.string().size())), path.string())
                << message;
        }
        EXPECT_EQ(result.err.find("Start abgeschlossen"), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(image)) << "a frame was drawn";
    }
}

// Every file of the start-up's table, in the order it reads them.
constexpr auto startupFiles = dataFiles();

INSTANTIATE_TEST_SUITE_P(StartupFiles, BrokenData, ::testing::ValuesIn(startupFiles),
                         [](const ::testing::TestParamInfo<std::string_view>& info) {
                             std::string name;
                             for (const char c : info.param) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace zalvek
