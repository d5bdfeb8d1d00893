#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace zalvek::testing {

// Writes text to a file in the test's temporary directory and returns its path.
inline std::filesystem::path writeFile(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / name;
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
