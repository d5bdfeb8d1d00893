#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How the side panel breaks its longer texts into lines.
namespace zalvek {

// Breaks a text into lines of at most columns characters, at the last blank that fits when
// there is one after the first character; the blank at a break is dropped.
inline std::vector<std::string> wrapWords(std::string_view value, std::size_t columns) {
    std::vector<std::string> lines;
    while (!value.empty()) {
        std::size_t cut = std::min(columns, value.size());
        if (cut < value.size()) {
            const std::size_t blank = value.rfind(' ', cut);
            if (blank != std::string_view::npos && blank >= 1) {
                cut = blank;
            }
        }
        lines.emplace_back(value.substr(0, cut));
        value.remove_prefix(cut);
        if (!value.empty() && value.front() == ' ') {
            value.remove_prefix(1);
        }
    }
    return lines;
}

// A unit row's name: one line when it fits, else two, broken at the last blank that leaves a
// second line short enough, else after `columns` characters. Two lines hold every name the
// unit loader accepts.
inline std::vector<std::string> unitRowName(std::string_view name, std::size_t columns) {
    std::vector<std::string> lines = wrapWords(name, columns);
    if (lines.size() > 2) {
        lines = {std::string(name.substr(0, columns)), std::string(name.substr(columns, columns))};
    }
    return lines;
}

// A name in at most `columns` characters: whole when it fits, else cut so that "..." ends it.
// Where that cut would drop the name's number (its first word with a digit), which tells a
// unit from its namesakes, the words before the number are abbreviated with "." instead:
// "Panzerbatai. 14 ...", or only "14 ..." where no two letters of them fit.
inline std::string shortened(std::string_view name, std::size_t columns) {
    if (name.size() <= columns) {
        return std::string(name);
    }
    const std::size_t keep = columns > 3 ? columns - 3 : 0;
    const std::string plain = std::string(name.substr(0, keep)) + "...";
    const std::size_t digit = name.find_first_of("0123456789");
    if (digit == std::string_view::npos) {
        return plain;
    }
    const std::size_t blank = name.rfind(' ', digit);
    const std::size_t start = blank == std::string_view::npos ? 0 : blank + 1;
    const std::size_t end = std::min(name.find(' ', digit), name.size());
    if (end <= keep) {
        return plain;
    }
    const std::string tail = std::string(name.substr(start, end - start)) + " ...";
    constexpr std::size_t minimumHead = 2;
    std::string_view head = name.substr(0, start);
    if (tail.size() + 1 + minimumHead + 1 <= columns) {
        head = head.substr(0, std::min(head.size(), columns - tail.size() - 2));
        while (!head.empty() && head.back() == ' ') {
            head.remove_suffix(1);
        }
        if (head.size() >= minimumHead) {
            return std::string(head) + ". " + tail;
        }
    }
    return tail.size() <= columns ? tail : plain;
}

// The footer's message in lines of at most `columns` characters: one line while it fits,
// else two of about equal length broken at blanks, the second shortened with "..." when even
// two lines cannot hold it. Without a column there is no line.
inline std::vector<std::string> footerLines(std::string_view message, std::size_t columns) {
    if (message.size() <= columns) {
        return {std::string(message)};
    }
    if (columns == 0) {
        return {};
    }
    const auto trimmed = [](std::string line) {
        line.erase(0, line.find_first_not_of(' '));
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    };
    for (std::size_t width = (message.size() + 1) / 2; width <= columns; ++width) {
        std::vector<std::string> lines = wrapWords(message, width);
        if (lines.size() <= 2) {
            std::transform(lines.begin(), lines.end(), lines.begin(), trimmed);
            return lines;
        }
    }
    const std::string first = wrapWords(message, columns).front();
    std::string_view rest = message.substr(first.size());
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    return {trimmed(first), shortened(rest, columns)};
}

// Expected losses as the attack preview names them: "1-2", or "1" when both ends are equal.
inline std::string lossRange(int low, int high) {
    return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
}

}  // namespace zalvek
