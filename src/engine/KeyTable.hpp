#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zalvek {

// Keys of nearby vertices and edges differ in few bits; the mixing spreads them.
struct MixedKeyHash {
    std::uint64_t operator()(std::uint64_t key) const {
        key ^= key >> 31;
        key *= 0x7fb5d329728ea185ULL;
        key ^= key >> 27;
        key *= 0x81dadef4bc2dd44dULL;
        return key ^ (key >> 33);
    }
};

// A hash table from 64-bit keys to small values with open addressing. The grid construction
// and the field searches keep their large working tables here, where node-based maps would
// spend most of the time allocating and freeing nodes.
template <typename Value, typename Hash = MixedKeyHash>
class KeyTable {
public:
    explicit KeyTable(std::size_t expected = 16) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) {
            capacity *= 2;
        }
        slots_.resize(capacity);
    }

    Value* find(std::uint64_t key) {
        Slot& slot = slots_[locate(key)];
        return slot.used ? &slot.value : nullptr;
    }
    const Value* find(std::uint64_t key) const { return const_cast<KeyTable*>(this)->find(key); }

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

    // Visits every entry in slot order, which is fixed by the keys and their insertion order.
    template <typename Visit>
    void forEach(Visit visit) const {
        for (const Slot& slot : slots_) {
            if (slot.used) {
                visit(slot.key, slot.value);
            }
        }
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        bool used = false;
        Value value{};
    };

    std::size_t locate(std::uint64_t key) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t index = static_cast<std::size_t>(Hash{}(key)) & mask;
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
