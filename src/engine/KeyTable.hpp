#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zalvek {

// A hash table from 64-bit keys to small values with open addressing. The grid construction
// keeps its million-entry working tables here, where node-based maps would spend most of the
// time allocating and freeing nodes.
template <typename Value>
class KeyTable {
public:
    explicit KeyTable(std::size_t expected = 16) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) {
            capacity *= 2;
        }
        slots_.resize(capacity);
    }

    const Value* find(std::uint64_t key) const {
        const Slot& slot = slots_[locate(key)];
        return slot.used ? &slot.value : nullptr;
    }

    // The entry of key, added with value when absent; the flag tells whether it was added.
    std::pair<Value*, bool> tryEmplace(std::uint64_t key, Value value) {
        std::size_t index = locate(key);
        if (slots_[index].used) {
            return {&slots_[index].value, false};
        }
        if ((size_ + 1) * 2 > slots_.size()) {
            grow();
            index = locate(key);
        }
        slots_[index] = {key, true, std::move(value)};
        ++size_;
        return {&slots_[index].value, true};
    }

    std::size_t size() const { return size_; }

private:
    struct Slot {
        std::uint64_t key = 0;
        bool used = false;
        Value value{};
    };

    // Keys of nearby vertices and edges differ in few bits; the mixing spreads them.
    static std::uint64_t mix(std::uint64_t key) {
        key ^= key >> 31;
        key *= 0x7fb5d329728ea185ULL;
        key ^= key >> 27;
        key *= 0x81dadef4bc2dd44dULL;
        return key ^ (key >> 33);
    }

    std::size_t locate(std::uint64_t key) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t index = mix(key) & mask;
        while (slots_[index].used && slots_[index].key != key) {
            index = (index + 1) & mask;
        }
        return index;
    }

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (Slot& slot : old) {
            if (slot.used) {
                slots_[locate(slot.key)] = std::move(slot);
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace zalvek
