#include "SplitJsonParse.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zalvek {
namespace {

using nlohmann::json;

// Every array of these documents is split (a minimum of one byte), on threads enough for
// every element to get its own.
TEST(SplitJsonParse, GivesWhatTheWholeParseGives) {
    const char* const documents[] = {
        R"({"a":[1,2,3],"b":{"c":[4,[5,6]]},"d":"x"})",
        R"(  { "list" : [ {"k":"]},[{" , "v":[1.5e3,-0,true,null]} , "s\"]" , [] , {} ] , "n" : 7 }  )",
        R"({"u":["\u005d\\","\\\"","\"]}{[", "\u00e4"],"e":[],"f":[[[]]]})",
        R"({"one":[42]})",
        R"({})",
        "{\n\t\"rows\":\r\n[\n\"w8192\",\n\"p10a3\"\n]\n}",
        R"([1,2,3])",
        R"("text")",
        R"({"same":[1],"same":[2]})",
    };
    for (const char* text : documents) {
        for (const unsigned threads : {1u, 2u, 3u, 8u}) {
            EXPECT_EQ(parseSplittingArrays(text, threads, 1), json::parse(text))
                << text << ", " << threads << " threads";
        }
    }
}

// A broken document fails with the library's own message for the whole text, wherever the
// fault lies: in an element, between elements, after the object, or in a key.
TEST(SplitJsonParse, ReportsTheWholeParsesError) {
    const char* const broken[] = {
        R"({"a":[1,2,],"b":3})",     R"({"a":[1,{"x":}],"b":3})", R"({"a":[1,2] "b":3})",
        R"({"a":[1,2],"b":3} x)",    R"({"a":[1,2)",              R"({"a\q":[1],"b":[2]})",
        R"({"a":[1,tru],"b":[2]})",  R"({"a":[1,"open],"b":[2]})",
    };
    for (const char* text : broken) {
        std::string whole;
        try {
            const json parsed = json::parse(text);
            ADD_FAILURE() << "parsed " << parsed.dump();
        } catch (const json::exception& error) {
            whole = error.what();
        }
        ASSERT_FALSE(whole.empty()) << text;
        try {
            const json parsed = parseSplittingArrays(text, 4, 1);
            ADD_FAILURE() << "no error for " << text << ": " << parsed.dump();
        } catch (const json::exception& error) {
            EXPECT_EQ(std::string(error.what()), whole) << text;
        }
    }
}

// The bundled geography files come out as parsed whole.
TEST(SplitJsonParse, DataFilesParseAsWhole) {
    for (const char* name : {"countries.json", "water-territories.json", "lakes.json", "world.json"}) {
        std::ifstream input(std::filesystem::path(ZALVEK_DATA_DIR) / name, std::ios::binary);
        ASSERT_TRUE(input.is_open()) << name;
        const std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
        EXPECT_EQ(parseSplittingArrays(text, 5), json::parse(text)) << name;
    }
}

// Arrays and objects count alike, brackets in strings and escaped quotes not at all; the
// limit itself is allowed, one more level is refused before any parse, whether split or whole.
TEST(SplitJsonParse, RefusesNestingPastTheLimit) {
    const auto nested = [](std::size_t depth, const std::string& open, const std::string& close) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) {
            text += open;
        }
        for (std::size_t i = 0; i < depth; ++i) {
            text += close;
        }
        return text;
    };
    const std::string deepest = "{\"a\":[" + nested(maxJsonDepth - 2, "[", "]") + ",\"[[[[\\\"[[\"]}";
    const struct {
        std::string text;
        bool refused;
    } cases[] = {
        {deepest, false},
        {"{\"a\":[" + nested(maxJsonDepth - 1, "[", "]") + "]}", true},
        {nested(maxJsonDepth / 2, "{\"k\":[", "]}"), false},
        {"[" + nested(maxJsonDepth / 2, "{\"k\":[", "]}") + "]", true},
        {"[\"" + std::string(1000, '[') + "\"]", false},
    };
    for (const auto& [text, refused] : cases) {
        for (const unsigned threads : {1u, 4u}) {
            if (refused) {
                try {
                    parseSplittingArrays(text, threads, 1);
                    ADD_FAILURE() << "accepted " << text;
                } catch (const std::runtime_error& error) {
                    EXPECT_EQ(std::string(error.what()), "JSON-Daten zu tief verschachtelt (mehr als " +
                                                             std::to_string(maxJsonDepth) + " Ebenen)");
                }
            } else {
                EXPECT_EQ(parseSplittingArrays(text, threads, 1), json::parse(text)) << text;
            }
        }
    }
}

}  // namespace
}  // namespace zalvek
