#pragma once

#include "PanelText.hpp"

#include <cstddef>
#include <string>
#include <vector>

// How the battle log box lays out its entries, oldest at the top and the newest at the bottom.
namespace zalvek {

struct LogLine {
    int y = 0;
    std::string text;
};

// Every entry is wrapped at word boundaries into lines of `columns` characters, linePitch apart,
// with entryGap more after each entry; the box shows the entries from a first one down as far as
// its height allows.
struct BattleLogView {
    static constexpr std::size_t columns = 36;
    static constexpr int linePitch = 11;
    static constexpr int entryGap = 6;

    const std::vector<std::string>& entries;
    int height;

    // The first entry when the newest one stands at the bottom of the box.
    std::size_t newestFirst() const {
        std::size_t first = entries.size();
        int used = 0;
        while (first > 0) {
            const int needed = static_cast<int>(wrapWords(entries[first - 1], columns).size()) * linePitch;
            if (first < entries.size() && used + needed > height) {
                break;
            }
            used += needed + entryGap;
            --first;
        }
        return first;
    }

    // The lines of the entries from `first` that fit, top to bottom from `top`.
    std::vector<LogLine> lines(std::size_t first, int top) const {
        std::vector<LogLine> result;
        int y = top;
        for (std::size_t i = first; i < entries.size(); ++i) {
            const std::vector<std::string> pieces = wrapWords(entries[i], columns);
            if (i > first && y - top + static_cast<int>(pieces.size()) * linePitch > height) {
                break;
            }
            for (const std::string& piece : pieces) {
                result.push_back({y, piece});
                y += linePitch;
            }
            y += entryGap;
        }
        return result;
    }

    // How many entries from `first` fit.
    std::size_t shown(std::size_t first) const {
        std::size_t count = 0;
        int used = 0;
        for (std::size_t i = first; i < entries.size(); ++i, ++count) {
            const int needed = static_cast<int>(wrapWords(entries[i], columns).size()) * linePitch;
            if (i > first && used + needed > height) {
                break;
            }
            used += needed + entryGap;
        }
        return count;
    }
};

}  // namespace zalvek
