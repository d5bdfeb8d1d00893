#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace zalvek::testing {

// A path in the temporary directory that only the running test uses, because CTest runs the
// tests of one executable in parallel processes.
inline std::filesystem::path testPath(const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix = std::string(test->test_suite_name()) + "." + test->name() + ".";
    for (char& c : prefix) {
        if (c == '/') {
            c = '_';
        }
    }
    return std::filesystem::path(::testing::TempDir()) / (prefix + name);
}

// Writes text to a file of the running test and returns its path.
inline std::filesystem::path writeFile(const std::string& name, const std::string& text) {
    const std::filesystem::path path = testPath(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// The message of the std::exception that the call throws, or "kein Fehler".
template <typename Call>
std::string errorOf(Call call) {
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "kein Fehler";
}

// A named case of a message table, printed by its name in test output.
struct MessageCase {
    const char* name;
    std::string document;
    std::string message;
};

inline void PrintTo(const MessageCase& value, std::ostream* out) { *out << value.name; }

}  // namespace zalvek::testing
