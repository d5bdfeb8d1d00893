#pragma once

#include "Army.hpp"
#include "Hex.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zalvek {

// The queue of the searches over movement costs: it yields the smallest (cost, q, r) first, in
// exactly the order of a binary heap of such triples, without the heap's work per entry. Entering
// a field costs 1 to 20 points, so the pending costs lie within a small ring of buckets; a bucket
// is complete when its turn comes (every later entry costs more) and is sorted once then.
class FieldQueue {
public:
    bool empty() const { return pending_ == 0; }

    // Entries join the bucket being taken only before its first entry is taken (the start of a
    // search); later ones cost 1 to 31 more than the last entry taken.
    void push(int cost, Hex field) {
        if (cost < current_ || (cost == current_ && sorted_) || cost >= current_ + ring) {
            throw std::out_of_range("Feldkosten ausserhalb des Suchfensters");
        }
        buckets_[static_cast<std::size_t>(cost % ring)].push_back(field);
        ++pending_;
    }

    // The cheapest entry; the queue must not be empty.
    std::pair<int, Hex> pop() {
        std::vector<Hex>* bucket = &buckets_[static_cast<std::size_t>(current_ % ring)];
        while (next_ == bucket->size()) {
            bucket->clear();
            ++current_;
            next_ = 0;
            sorted_ = false;
            bucket = &buckets_[static_cast<std::size_t>(current_ % ring)];
        }
        if (!sorted_) {
            std::sort(bucket->begin(), bucket->end(), HexLess{});
            sorted_ = true;
        }
        --pending_;
        return {current_, (*bucket)[next_++]};
    }

private:
    static constexpr int ring = 32;

    std::array<std::vector<Hex>, ring> buckets_;
    int current_ = 0;        // cost of the bucket being taken
    std::size_t next_ = 0;   // next entry of that bucket
    bool sorted_ = false;    // that bucket has been sorted
    std::size_t pending_ = 0;
};

}  // namespace zalvek
