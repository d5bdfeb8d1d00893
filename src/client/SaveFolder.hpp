#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace zalvek {

// Where saves live: $XDG_DATA_HOME/zalvek, by default ~/.local/share/zalvek (a relative
// XDG_DATA_HOME counts as unset). Empty without either variable.
inline std::filesystem::path saveFolderFor(const char* dataHome, const char* home) {
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        return std::filesystem::path(dataHome) / "zalvek";
    }
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "zalvek";
    }
    return {};
}

inline constexpr const char* autosaveName = "autosave.json";
// The autosave before the newest one, kept whole beside it.
inline constexpr const char* autosaveBackupName = "autosave-vorher.json";
inline constexpr const char* numberedSavePrefix = "spielstand-";

// The number of a numbered save's name ("spielstand-007.json" is 7); 0 for any other name.
inline int saveNumber(const std::string& name) {
    const std::size_t prefix = std::char_traits<char>::length(numberedSavePrefix);
    if (name.size() <= prefix + 5 || name.compare(0, prefix, numberedSavePrefix) != 0 || !name.ends_with(".json")) {
        return 0;
    }
    const std::string digits = name.substr(prefix, name.size() - prefix - 5);
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return 0;
    }
    return std::stoi(digits);
}

// A new numbered save after the highest number in the folder: spielstand-001.json, -002, ...
inline std::filesystem::path nextNumberedSave(const std::filesystem::path& folder) {
    int highest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        highest = std::max(highest, saveNumber(entry.path().filename().string()));
    }
    char name[32];
    std::snprintf(name, sizeof name, "%s%03d.json", numberedSavePrefix, highest + 1);
    return folder / name;
}

// Removes the temporary files of writes that a crash or kill cut short: hidden files ending in
// ".tmp", old enough that no running write can own them.
inline void removeStaleTemporaries(const std::filesystem::path& folder) {
    constexpr auto stale = std::chrono::minutes(1);
    std::error_code error;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        std::error_code timeError;
        const auto written = entry.last_write_time(timeError);
        if (name.starts_with(".") && name.ends_with(".tmp") && !timeError && now - written > stale) {
            std::filesystem::remove(entry.path(), timeError);
        }
    }
}

struct SaveFile {
    std::filesystem::path path;
    std::filesystem::file_time_type written;
};

// The saves in the folder, the visible files ending in ".json", newest first.
inline std::vector<SaveFile> listSaves(const std::filesystem::path& folder) {
    std::vector<SaveFile> saves;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") || !name.ends_with(".json") || !entry.is_regular_file(error)) {
            continue;
        }
        saves.push_back({entry.path(), entry.last_write_time(error)});
    }
    std::sort(saves.begin(), saves.end(), [](const SaveFile& a, const SaveFile& b) {
        return a.written != b.written ? a.written > b.written : a.path.filename() < b.path.filename();
    });
    return saves;
}

// The local date and time of a save, "2027-01-04 21:07".
inline std::string saveDate(std::filesystem::file_time_type written) {
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace zalvek
