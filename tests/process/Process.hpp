#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zalvek::testing {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream input(path, std::ios::binary);
    std::ostringstream text;
    text << input.rdbuf();
    return text.str();
}

// The pixels of a 32-bit BMP file as the screenshot writes it: rows bottom-up from the pixel
// offset, a pixel's low three bytes blue, green, red.
class Bitmap {
public:
    explicit Bitmap(std::string bytes) : bytes_(std::move(bytes)) {}

    bool valid() const { return bytes_.size() > 54 && bytes_.compare(0, 2, "BM") == 0; }
    std::uint32_t word(std::size_t at) const {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value |= std::uint32_t{static_cast<unsigned char>(bytes_.at(at + i))} << (8 * i);
        }
        return value;
    }
    std::uint32_t width() const { return word(18); }
    std::uint32_t height() const { return word(22); }
    // 0xRRGGBB of the pixel at (x, y), counted from the top left.
    std::uint32_t pixel(std::uint32_t x, std::uint32_t y) const {
        return word(word(10) + 4 * (width() * (height() - 1 - y) + x)) & 0xFFFFFF;
    }

private:
    std::string bytes_;
};

// Runs zalvek.bin (or a copy of it elsewhere, which then reads the data directory beside it)
// with the given arguments and collects its exit code and both output streams.
inline ProcessResult runProgram(const std::vector<std::string>& arguments, const std::string& binary = ZALVEK_BIN) {
    const auto directory = std::filesystem::temp_directory_path();
    const auto outPath = directory / ("zalvek-out-" + std::to_string(getpid()));
    const auto errPath = directory / ("zalvek-err-" + std::to_string(getpid()));
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        std::vector<char*> argv;
        std::string program = binary;
        argv.push_back(program.data());
        std::vector<std::string> copies = arguments;
        for (std::string& argument : copies) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readAll(outPath);
    result.err = readAll(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return result;
}

}  // namespace zalvek::testing
