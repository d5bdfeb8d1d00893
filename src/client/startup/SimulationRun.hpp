#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zalvek {

// --simulate: the computer plays both sides of the default battle, or of the battle generated at
// the city named `place`, to the end without a window, printing a line per round and the outcome
// with its reason. Other dice with `seed`. Returns the exit code; failures throw.
int runSimulation(const std::filesystem::path& data, const std::string& place, std::optional<std::uint32_t> seed);

}  // namespace zalvek
