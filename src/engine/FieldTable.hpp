#pragma once

#include "Hex.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zalvek {

// A hash table from fields to small values with open addressing: the searches over fields keep
// their working state here instead of in node-based maps, which dominate their running time.
template <typename Value>
class FieldTable {
public:
    explicit FieldTable(std::size_t expected = 64) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) {
            capacity *= 2;
        }
        slots_.resize(capacity);
    }

    Value* find(Hex field) {
        Slot& slot = slots_[locate(field)];
        return slot.used ? &slot.value : nullptr;
    }
    const Value* find(Hex field) const { return const_cast<FieldTable*>(this)->find(field); }

    // The entry of field, added with value when absent; the flag tells whether it was added.
    std::pair<Value*, bool> tryEmplace(Hex field, Value value) {
        std::size_t index = locate(field);
        if (slots_[index].used) {
            return {&slots_[index].value, false};
        }
        if ((size_ + 1) * 2 > slots_.size()) {
            grow();
            index = locate(field);
        }
        slots_[index] = {field, true, std::move(value)};
        ++size_;
        return {&slots_[index].value, true};
    }

    std::size_t size() const { return size_; }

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
        Hex key;
        bool used = false;
        Value value{};
    };

    std::size_t locate(Hex field) const {
        const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(field.q)) << 32) |
                                  static_cast<std::uint32_t>(field.r);
        const std::size_t mask = slots_.size() - 1;
        std::size_t index = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (slots_[index].used && !(slots_[index].key == field)) {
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
