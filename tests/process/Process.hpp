#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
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

// zalvek.bin (or a copy of it elsewhere, which then reads the data directory beside it) started
// with the given arguments and extra environment variables; its output streams go to files
// that the object reads and removes. A program still running when the object ends is killed.
class RunningProgram {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    explicit RunningProgram(const std::vector<std::string>& arguments, const std::string& binary = ZALVEK_BIN,
                            const Environment& environment = {}) {
        // Runs may start from several threads at once.
        static std::atomic<int> started = 0;
        const auto directory = std::filesystem::temp_directory_path();
        const std::string suffix = std::to_string(getpid()) + "-" + std::to_string(++started);
        outPath_ = directory / ("zalvek-out-" + suffix);
        errPath_ = directory / ("zalvek-err-" + suffix);
        configPath_ = directory / ("zalvek-config-" + suffix);
        // The settings, the log and the saves an interactive run keeps stay with this run,
        // unless the test names a place.
        Environment variables = {{"XDG_CONFIG_HOME", configPath_.string()},
                                 {"XDG_STATE_HOME", configPath_.string()},
                                 {"XDG_DATA_HOME", configPath_.string()}};
        for (const auto& [name, value] : environment) {
            const auto named = std::find_if(variables.begin(), variables.end(),
                                            [&](const auto& variable) { return variable.first == name; });
            if (named == variables.end()) {
                variables.emplace_back(name, value);
            } else {
                named->second = value;
            }
        }
        // Everything the child needs is made before the fork: a child of a process with other
        // threads may only make async-signal-safe calls until it execs, as another thread may
        // hold the allocator's lock at the fork.
        std::vector<std::string> entries;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view text(*entry);
            const std::string_view name = text.substr(0, text.find('='));
            const bool replaced = std::any_of(variables.begin(), variables.end(),
                                              [&](const auto& variable) { return variable.first == name; });
            if (!replaced) {
                entries.emplace_back(text);
            }
        }
        for (const auto& [name, value] : variables) {
            entries.push_back(name + "=" + value);
        }
        std::vector<char*> envp;
        for (std::string& entry : entries) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        std::string program = binary;
        std::vector<std::string> copies = arguments;
        std::vector<char*> argv{program.data()};
        for (std::string& argument : copies) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        const std::string outFile = outPath_.string();
        const std::string errFile = errPath_.string();
        child_ = fork();
        if (child_ == 0) {
            const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            execve(program.c_str(), argv.data(), envp.data());
            _exit(127);
        }
    }
    ~RunningProgram() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        std::filesystem::remove(outPath_);
        std::filesystem::remove(errPath_);
        std::filesystem::remove_all(configPath_);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Whether the program has not ended yet.
    bool running() {
        if (child_ > 0 && waitpid(child_, &status_, WNOHANG) == child_) {
            child_ = -1;
        }
        return child_ > 0;
    }

    // What a desktop's session end sends; SDL turns it into a quit request.
    void terminate() const {
        if (child_ > 0) {
            kill(child_, SIGTERM);
        }
    }

    // Ends the program at once, wherever it is.
    void killNow() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
            child_ = -1;
        }
    }

    // Standard error so far.
    std::string err() const { return readAll(errPath_); }

    // Waits until standard error holds the text; false when the program ended or the time ran out first.
    bool waitForLog(const std::string& text, std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (err().find(text) != std::string::npos) {
                return true;
            }
            if (!running()) {
                return err().find(text) != std::string::npos;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Waits for the end (killing the program once the timeout has passed, which reports exit
    // code -1) and collects the exit code and both streams.
    ProcessResult finish(std::chrono::milliseconds timeout = std::chrono::hours(1)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (running() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ProcessResult result;
        if (running()) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
            child_ = -1;
        } else {
            result.exitCode = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
        }
        result.out = readAll(outPath_);
        result.err = readAll(errPath_);
        return result;
    }

private:
    pid_t child_ = -1;
    int status_ = 0;
    std::filesystem::path outPath_;
    std::filesystem::path errPath_;
    std::filesystem::path configPath_;
};

// A copy of the program beside a data directory that links every file of the default world,
// in a temporary directory of its own; a test replaces the links of the files it breaks.
class ProgramCopy {
public:
    explicit ProgramCopy(const std::string& name)
        : directory_(std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name)) {
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_ / "data");
        std::filesystem::copy_file(ZALVEK_BIN, binary());
        for (const auto& entry : std::filesystem::directory_iterator(ZALVEK_DATA_DIR)) {
            std::filesystem::create_symlink(entry.path(), directory_ / "data" / entry.path().filename());
        }
    }
    ~ProgramCopy() { std::filesystem::remove_all(directory_); }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    std::string binary() const { return (directory_ / "zalvek.bin").string(); }
    std::filesystem::path dataFile(const std::string& name) const { return directory_ / "data" / name; }
    // Takes the data file away and returns its path, for the test to put something else there.
    std::filesystem::path remove(const std::string& name) const {
        std::filesystem::remove(dataFile(name));
        return dataFile(name);
    }

private:
    std::filesystem::path directory_;
};

// What a run on an X display needs: the display, its video driver, and the library that keeps
// run-time libraries mapped; a sanitizer build is told that this library comes first on purpose.
inline RunningProgram::Environment displayEnvironment(const std::string& display) {
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    return {{"DISPLAY", display},
            {"SDL_VIDEODRIVER", "x11"},
            {"LD_PRELOAD", ZALVEK_KEEP_LIBRARIES},
            {"ASAN_OPTIONS", std::string(sanitizer ? sanitizer : "") + ":verify_asan_link_order=0"}};
}

// Runs the program to its end and collects its exit code and both output streams.
inline ProcessResult runProgram(const std::vector<std::string>& arguments, const std::string& binary = ZALVEK_BIN) {
    return RunningProgram(arguments, binary).finish();
}

}  // namespace zalvek::testing
