"""Writes 32-bit BMP files with an explicit alpha channel.

The header is a BITMAPV4HEADER with BI_BITFIELDS masks (A 0xFF000000,
R 0x00FF0000, G 0x0000FF00, B 0x000000FF), the layout SDL_LoadBMP reads as
ARGB8888 with a non-zero alpha mask. A plain 40-byte header would leave the
alpha byte open to interpretation by the loader.
"""

import struct

import numpy as np

_FILE_HEADER = 14
_INFO_HEADER = 108
_BI_BITFIELDS = 3
_LCS_SRGB = 0x73524742


def write_bmp(path, rgba):
    """Writes an (height, width, 4) uint8 RGBA array as a bottom-up 32-bit BMP."""
    rgba = np.asarray(rgba)
    if rgba.dtype != np.uint8 or rgba.ndim != 3 or rgba.shape[2] != 4:
        raise ValueError("expected an (h, w, 4) uint8 array")
    height, width = rgba.shape[:2]
    bgra = rgba[::-1, :, [2, 1, 0, 3]]
    pixels = np.ascontiguousarray(bgra).tobytes()
    offset = _FILE_HEADER + _INFO_HEADER
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info_header = struct.pack(
        "<IiiHHIIiiII4I4s36x3I",
        _INFO_HEADER, width, height, 1, 32, _BI_BITFIELDS, len(pixels),
        2835, 2835, 0, 0,
        0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000,
        struct.pack("<I", _LCS_SRGB),
        0, 0, 0,
    )
    assert len(info_header) == _INFO_HEADER
    with open(path, "wb") as out:
        out.write(file_header)
        out.write(info_header)
        out.write(pixels)


def read_bmp(path):
    """Reads a BMP written by write_bmp back as an (h, w, 4) RGBA array."""
    from PIL import Image

    with Image.open(path) as image:
        return np.asarray(image.convert("RGBA"))
