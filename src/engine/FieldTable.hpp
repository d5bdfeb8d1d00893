#pragma once

#include "Hex.hpp"
#include "KeyTable.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace zalvek {

// A hash table from fields to small values: the searches over fields keep their working state
// here instead of in node-based maps, which dominate their running time.
template <typename Value>
class FieldTable {
public:
    explicit FieldTable(std::size_t expected = 64) : table_(expected) {}

    Value* find(Hex field) { return table_.find(key(field)); }
    const Value* find(Hex field) const { return table_.find(key(field)); }

    // The entry of field, added with value when absent; the flag tells whether it was added.
    std::pair<Value*, bool> tryEmplace(Hex field, Value value) {
        return table_.tryEmplace(key(field), std::move(value));
    }

    std::size_t size() const { return table_.size(); }

    template <typename Visit>
    void forEach(Visit visit) const {
        table_.forEach([&](std::uint64_t packed, const Value& value) { visit(field(packed), value); });
    }

private:
    // Fields of one search lie close together; the multiplicative hash spreads them.
    struct FieldHash {
        std::uint64_t operator()(std::uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> 32; }
    };

    static std::uint64_t key(Hex field) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(field.q)) << 32) |
               static_cast<std::uint32_t>(field.r);
    }
    static Hex field(std::uint64_t key) {
        return {static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32)),
                static_cast<std::int32_t>(static_cast<std::uint32_t>(key))};
    }

    KeyTable<Value, FieldHash> table_;
};

}  // namespace zalvek
