#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace zalvek {

// The edges at a node in insertion order. A hexagon corner has at most three, kept in
// place; more, which only repeated segments make, go to the heap.
class RiverNodeEdges {
public:
    void push_back(std::size_t e) {
        if (count_ < inPlace) {
            first_[count_] = e;
        } else {
            more_.push_back(e);
        }
        ++count_;
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::size_t operator[](std::size_t i) const { return i < inPlace ? first_[i] : more_[i - inPlace]; }

private:
    static constexpr std::size_t inPlace = 3;
    std::array<std::size_t, inPlace> first_{};
    std::size_t count_ = 0;
    std::vector<std::size_t> more_;
};
}  // namespace zalvek
