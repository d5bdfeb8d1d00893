"""Terrain values of the map document and their run-length letters."""
PLAIN, FOREST, HILLS, MOUNTAIN, CITY, WATER, FARMLAND, WETLAND, DESERT, ICE, SCRUB = range(11)
LETTERS = "pfhmcwasdib"
NAMES = ["plain", "forest", "hills", "mountain", "city", "water", "farmland",
         "wetland", "desert", "ice", "scrub"]
