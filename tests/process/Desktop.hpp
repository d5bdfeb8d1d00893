#pragma once

// A virtual X display and the window operations a desktop performs on the program's window,
// sent the way a window manager would: resizes, minimising (unmap) and restoring (map), focus
// changes, the pointer entering and leaving, and the close request; and the window's
// destruction by another program.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace zalvek::testing {

// An Xvfb server on a free display number, ended with the object.
class VirtualDisplay {
public:
    static constexpr int width = 3840;
    static constexpr int height = 2160;

    VirtualDisplay() {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            throw std::runtime_error("pipe");
        }
        // Made before the fork: the child of a process with other threads may not allocate.
        const std::string fd = std::to_string(pipeEnds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        server_ = fork();
        if (server_ == 0) {
            close(pipeEnds[0]);
            // Xvfb reports every display number it finds taken on its way to a free one.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        char c;
        while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(pipeEnds[0]);
        if (number.empty()) {
            throw std::runtime_error("Xvfb did not start (tools/install-deps.sh installs it)");
        }
        name_ = ":" + number;
    }
    ~VirtualDisplay() {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }

private:
    pid_t server_ = -1;
    std::string name_;
};

// A connection to the display that plays the window manager for one top-level window. The
// X library stays in Desktop.cpp: its macros clash with the test framework's names.
class Desktop {
public:
    explicit Desktop(const std::string& display);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Waits until a mapped top-level window with this title exists.
    bool findWindow(const std::string& title, std::chrono::milliseconds timeout);

    // The found window's class (WM_CLASS), which docks match with a menu entry.
    std::string windowClass();

    void resize(int width, int height);
    void minimise();
    void restore();
    void loseFocus();
    void gainFocus();
    // The pointer moves into the window, then off it.
    void pointerThrough();
    // What the title bar's close button sends.
    void close();
    // A key pressed and released in the window, by its X key name ("Return", "F5").
    void press(const std::string& key);
    // Another program destroying the window (as xdotool windowclose does).
    void destroy();

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace zalvek::testing
