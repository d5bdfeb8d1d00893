// The renderer choice on an X display without a graphics card, where OpenGL runs on one of
// Mesa's CPU rasterisers: the default start takes SDL's software renderer and says why, the
// command line and SDL_RENDER_DRIVER can still ask for OpenGL, and both draw the start view.

#include "Desktop.hpp"
#include "Process.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace zalvek {
namespace {

using testing::Bitmap;
using testing::readAll;
using testing::RunningProgram;
using testing::VirtualDisplay;

std::filesystem::path temporary(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
}

TEST(Renderer, SoftwareOpenGlGivesWayUnlessOpenGlIsAskedFor) {
    struct Case {
        std::vector<std::string> arguments;
        RunningProgram::Environment extra;
        std::string logged;
    };
    const Case cases[] = {
        {{}, {}, R"(INFO: Renderer: software \(OpenGL waere (llvmpipe|softpipe|swrast|Software Rasterizer)\)\n)"},
        {{"--renderer", "auto"}, {}, R"(INFO: Renderer: software \(OpenGL waere \w.*\)\n)"},
        {{"--renderer", "software"}, {}, "INFO: Renderer: software\n"},
        {{"--renderer", "opengl"}, {}, R"(INFO: Renderer: opengl \(.+\)\n)"},
        {{}, {{"SDL_RENDER_DRIVER", "opengl"}}, R"(INFO: Renderer: opengl \(SDL_RENDER_DRIVER\)\n)"},
    };
    const VirtualDisplay display;
    for (const Case& c : cases) {
        const std::filesystem::path image = temporary("renderer.bmp");
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--screenshot", image.string()});
        RunningProgram::Environment environment = testing::displayEnvironment(display.name());
        environment.insert(environment.end(), c.extra.begin(), c.extra.end());
        const auto result = RunningProgram(arguments, ZALVEK_BIN, environment).finish();
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(std::regex_search(result.err, std::regex(c.logged))) << c.logged << "\n" << result.err;
        const Bitmap bitmap(readAll(image));
        EXPECT_TRUE(bitmap.valid());
        EXPECT_EQ(bitmap.width(), 1280u);
        EXPECT_EQ(bitmap.height(), 850u);
        std::filesystem::remove(image);
    }
}

TEST(Renderer, UnavailableRendererEndsTheRun) {
    // The dummy video driver of the test environment has no OpenGL.
    const auto unavailable = testing::runProgram({"--renderer", "opengl", "--smoke-test"});
    EXPECT_EQ(unavailable.exitCode, 1);
    EXPECT_NE(unavailable.err.find("ERROR: zalvek: Renderer opengl nicht verfuegbar: "), std::string::npos)
        << unavailable.err;
}

}  // namespace
}  // namespace zalvek
