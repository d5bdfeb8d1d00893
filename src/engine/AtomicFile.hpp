#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace zalvek {

// Writes the text to `path` so that a crash or kill at any moment leaves either the old or the
// new file whole: the text goes to a temporary file in the same folder, is flushed to the disk
// and renamed over `path`, and the folder is synced. With `backup`, the old file stays whole
// under that name, linked there before the new one takes its place. A file that cannot be
// written throws a German message naming the path and the system's reason; the old file stays.
void writeFileAtomically(const std::filesystem::path& path, std::string_view text,
                         const std::optional<std::filesystem::path>& backup = std::nullopt);

}  // namespace zalvek
