// Writes the program's emblem for the desktop's icon theme, as a PNG of the given size or as
// the scalable SVG of the same hexagons:
//   zalvek_emblem SIZE PATH.png
//   zalvek_emblem PATH.svg
// The PNG's pixels are deflated by zlib at its best compression.

#include "startup/WindowIcon.hpp"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void putBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void chunk(Bytes& out, const char* type, const Bytes& payload) {
    putBigEndian(out, static_cast<std::uint32_t>(payload.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), payload.begin(), payload.end());
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

Bytes deflated(const Bytes& raw) {
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(length);
    if (compress2(out.data(), &length, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib");
    }
    out.resize(length);
    return out;
}

Bytes png(int size, const std::vector<std::uint32_t>& argb) {
    Bytes raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0);  // no row filter
        for (int x = 0; x < size; ++x) {
            const std::uint32_t p = argb[static_cast<std::size_t>(y) * size + x];
            raw.insert(raw.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                   static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24)});
        }
    }
    Bytes header;
    putBigEndian(header, static_cast<std::uint32_t>(size));
    putBigEndian(header, static_cast<std::uint32_t>(size));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits per channel, RGBA
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", deflated(raw));
    chunk(out, "IEND", {});
    return out;
}

// The hexagons as polygons on a square of 256 units, pointy-topped like the fields of the map,
// without outlines (some renderers stroke unless told not to).
std::string svg() {
    constexpr double half = 128;
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
    for (const zalvek::EmblemRing& ring : zalvek::emblemRings) {
        const double r = ring.radius * half;
        const double w = r * zalvek::sqrt3 / 2;
        char fill[8];
        std::snprintf(fill, sizeof fill, "%06X", static_cast<unsigned>(ring.rgb));
        char points[256];
        std::snprintf(points, sizeof points, "%.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f", half,
                      half - r, half + w, half - r / 2, half + w, half + r / 2, half, half + r, half - w,
                      half + r / 2, half - w, half - r / 2);
        out << "  <polygon stroke=\"none\" fill=\"#" << fill << "\" points=\"" << points << "\"/>\n";
    }
    out << "</svg>\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) {
        std::ofstream file(argv[1]);
        file << svg();
        return file ? 0 : 1;
    }
    if (argc != 3) {
        std::fprintf(stderr, "zalvek_emblem SIZE PATH.png | zalvek_emblem PATH.svg\n");
        return 2;
    }
    const int size = std::stoi(argv[1]);
    const Bytes image = png(size, zalvek::emblemPixels(size));
    std::ofstream file(argv[2], std::ios::binary);
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return file ? 0 : 1;
}
