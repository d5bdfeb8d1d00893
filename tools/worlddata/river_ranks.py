"""Natural Earth ranks of the main river layer drawn in width classes 3 and 2.

The rasters stage marks the rivers of width class 2 and more as big rivers, the
rivers stage gives every traced river its width class; both read these.
"""
WIDEST_RANK = 3
WIDE_RANK = 6
