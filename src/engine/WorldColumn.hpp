#pragma once

#include "Hex.hpp"

namespace zalvek {

// The storage column of field h on an odd-r world map of the given width, wrapped into
// 0 .. width - 1 so that every copy of a field answers like the field itself. Rows are never
// negative here.
inline int wrappedColumn(Hex h, int width) { return ((h.q + h.r / 2) % width + width) % width; }

}  // namespace zalvek
