#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace zalvek {

// Short lists of indices for the entries 0 .. n - 1, stored one after another in one array:
// list i is values_[offsets_[i] .. offsets_[i + 1]). Hundreds of thousands of them cost two
// allocations rather than one each, to build and to free.
class IndexLists {
public:
    using Link = std::pair<std::size_t, std::size_t>;  // (list, value)

    IndexLists() = default;

    // The lists of `count` entries holding the values of the links, each list in the order
    // of its links.
    IndexLists(std::size_t count, const std::vector<Link>& links) : offsets_(count + 1, 0), values_(links.size()) {
        for (const Link& link : links) {
            ++offsets_[link.first + 1];
        }
        for (std::size_t i = 0; i < count; ++i) {
            offsets_[i + 1] += offsets_[i];
        }
        std::vector<std::size_t> next(offsets_.begin(), offsets_.end() - 1);
        for (const Link& link : links) {
            values_[next[link.first]++] = link.second;
        }
    }

    std::size_t size() const { return offsets_.empty() ? 0 : offsets_.size() - 1; }

    // The list of entry i; empty beyond the last entry.
    std::span<const std::size_t> operator[](std::size_t i) const {
        if (i >= size()) {
            return {};
        }
        return {values_.data() + offsets_[i], offsets_[i + 1] - offsets_[i]};
    }

private:
    std::vector<std::size_t> offsets_;
    std::vector<std::size_t> values_;
};

}  // namespace zalvek
