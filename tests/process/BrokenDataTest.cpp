// Start-up against a broken data directory: every file the start-up reads, taken away, cut off
// in the middle, replaced by a directory, by a pipe no one writes to, by an empty file or by
// garbage, or given the wrong kind of content (JSON of the wrong type at the top or in place of
// a picture), a huge number where an integer belongs (a picture's width and height) or, for
// JSON, nesting far deeper than any format allows, ends the start with exit code 1 and a German
// message naming the file; the program neither crashes nor hangs and never draws a frame of a
// half-loaded world.

#include "Process.hpp"
#include "startup/DataFiles.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

enum class Damage { Removed, Truncated, Directory, Pipe, Empty, Garbage, WrongType, HugeNumber, Nested, NestedTop };
constexpr const char* damageNames[] = {"removed", "truncated",  "directory", "pipe",   "empty",
                                       "garbage", "wrong type", "huge number", "nested", "nested at the top"};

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

// A document of `depth` objects, each the only member of the one around it.
std::string nestedObjects(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += "{\"a\":";
    }
    return text + "1" + std::string(depth, '}');
}

// Past every integer of the data formats, past even 64 bits.
const std::string hugeNumber = "99999999999999999999";

// The text with its first integer other than the schema version replaced by a huge one; the
// text unchanged when it holds none.
std::string withHugeInteger(const std::string& text) {
    bool inString = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            at += c == '\\' ? 1 : 0;
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            const std::size_t end = text.find_first_not_of("0123456789.eE+-", at);
            const std::string_view number = std::string_view(text).substr(at, end - at);
            if (number.find_first_of(".eE", 1) == std::string_view::npos &&
                !text.substr(0, at).ends_with("\"schema_version\":")) {
                return text.substr(0, at) + hugeNumber + text.substr(end);
            }
            at = end - 1;
        }
    }
    return text;
}

// A picture's header with a width and height far beyond any memory.
std::string withHugeSize(std::string bitmap) {
    for (std::size_t at : {18, 22}) {
        bitmap.replace(at, 4, "\xff\xff\xff\x7f");
    }
    return bitmap;
}

// Bytes that are no format's start.
std::string garbage() {
    std::string bytes(4096, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 37 + 11) % 256);
    }
    return bytes;
}

// What the damage puts in place of the file, or nothing when it does not apply to the file's
// format or content.
std::optional<std::string> damagedContent(const std::string& file, Damage damage) {
    const bool json = file.ends_with(".json");
    const std::string text = readAll(std::filesystem::path(ZALVEK_DATA_DIR) / file);
    switch (damage) {
    case Damage::Truncated:
        return text.substr(0, text.size() / 2);
    case Damage::Empty:
        return "";
    case Damage::Garbage:
        return garbage();
    case Damage::WrongType:
        return !json ? readAll(std::filesystem::path(ZALVEK_DATA_DIR) / "units.json")
                     : text.starts_with('{') ? "[]" : "{}";
    case Damage::HugeNumber: {
        if (!json) {
            return withHugeSize(text);
        }
        const std::string huge = withHugeInteger(text);
        return huge != text ? std::optional(huge) : std::nullopt;
    }
    case Damage::Nested:
        return json ? std::optional(withNestedElement(text, crashingDepth)) : std::nullopt;
    case Damage::NestedTop:
        return json ? std::optional(nestedObjects(crashingDepth)) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// The openings of the libraries' own English texts, which may follow a German message as a
// detail but never stand in for it.
constexpr std::string_view libraryTexts[] = {"[", "std::", "basic_string", "stoi", "parse error", "cannot",
                                             "type must", "Error", "File ", "Out of memory", "Couldn't",
                                             "Unsupported"};

// Whether the reason after the path is the program's own German message.
bool ownMessage(std::string_view reason) {
    if (reason.empty() || !std::isupper(static_cast<unsigned char>(reason.front()))) {
        return false;
    }
    return std::none_of(std::begin(libraryTexts), std::end(libraryTexts),
                        [&](std::string_view text) { return reason.starts_with(text); });
}

class BrokenData : public ::testing::TestWithParam<std::string_view> {};

TEST_P(BrokenData, EndsTheStartWithAGermanMessageNamingTheFile) {
    const std::string file(GetParam());
    for (int kind = 0; kind <= static_cast<int>(Damage::NestedTop); ++kind) {
        const auto damage = static_cast<Damage>(kind);
        const std::optional<std::string> content = damagedContent(file, damage);
        const bool unreadable = damage == Damage::Removed || damage == Damage::Directory || damage == Damage::Pipe;
        if (!unreadable && !content) {
            continue;
        }
        SCOPED_TRACE(file + " " + damageNames[kind]);
        const ProgramCopy copy("zalvek-broken-data");
        const std::filesystem::path path = copy.remove(file);
        if (damage == Damage::Directory) {
            std::filesystem::create_directory(path);
        } else if (damage == Damage::Pipe) {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else if (content) {
            std::ofstream(path, std::ios::binary) << *content;
        }
        const auto image = path.parent_path().parent_path() / "start.bmp";
        const ProcessResult result =
            RunningProgram({"--screenshot", image.string()}, copy.binary()).finish(std::chrono::minutes(3));
        const std::string message = failureOf(result);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        // An unreadable file is the loader's message followed by the path, a broken one the
        // path followed by what is wrong with it.
        if (unreadable) {
            EXPECT_GT(message.size(), path.string().size()) << message;
            EXPECT_EQ(message.substr(message.size() - std::min(message.size(), path.string().size())), path.string())
                << message;
            EXPECT_TRUE(ownMessage(message)) << message;
        } else {
            EXPECT_EQ(message.rfind(path.string() + ": ", 0), 0u) << message;
            EXPECT_TRUE(
                ownMessage(std::string_view(message).substr(std::min(message.size(), path.string().size() + 2))))
                << message;
        }
        if (damage == Damage::Nested || damage == Damage::NestedTop) {
            EXPECT_NE(message.find("zu tief verschachtelt"), std::string::npos) << message;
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
