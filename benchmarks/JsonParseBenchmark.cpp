// The start-up's yardstick: how long the JSON library alone takes to read and parse every JSON
// document of the data directory (ZALVEK_DATA_DIR, or the directory given as first argument)
// one after another. Prints "JSON: <s> s" with the median of five rounds and each file's share.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

double parseSeconds(const std::filesystem::path& path) {
    const auto start = std::chrono::steady_clock::now();
    std::ifstream input(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    const nlohmann::json document = nlohmann::json::parse(text);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return document.is_discarded() ? 0 : seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path data = argc > 1 ? argv[1] : ZALVEK_DATA_DIR;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    constexpr int rounds = 5;
    std::vector<double> totals;
    std::map<std::string, std::vector<double>> perFile;
    for (int round = 0; round < rounds; ++round) {
        double total = 0;
        for (const auto& file : files) {
            const double seconds = parseSeconds(file);
            perFile[file.filename().string()].push_back(seconds);
            total += seconds;
        }
        totals.push_back(total);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    for (const auto& [name, seconds] : perFile) {
        std::cout << "  " << name << ": " << median(seconds) << " s\n";
    }
    std::cout << "JSON: " << median(totals) << " s for " << files.size() << " files\n";
}
