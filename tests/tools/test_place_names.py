"""City and lake names of the committed data: places, not districts, hostels,
descriptions or names that lost letters."""
import json
import math
import pathlib

import pytest

import grid
import lake_names

DATA = pathlib.Path(__file__).resolve().parents[2] / "data"


def _names(document, key):
    return {entry["name"] for entry in json.loads((DATA / document).read_text())[key]}


@pytest.fixture(scope="module")
def cities():
    return [entry for document in ("cities.json", "urban.json")
            for entry in json.loads((DATA / document).read_text())["cities"]]


@pytest.fixture(scope="module")
def lake_names_in_data():
    return _names("lakes.json", "areas")


def _named_near(cities, name, lon, lat, km=30.0):
    return any(c["name"] == name and math.hypot((c["longitude"] - lon) * math.cos(math.radians(lat)),
                                                 c["latitude"] - lat) * 111.32 < km for c in cities)


@pytest.mark.parametrize("wrong, right, lon, lat", [
    ("Tutamandahostel", "Quito", -78.5, -0.2),                   # a hostel in Quito's municipality
    ("Palikir - National Government Center", "Palikir", 158.16, 6.92),
    ("BABOR - VILLE", "Babor", 5.54, 36.49),
    ("Delmas 73", "Delmas", -72.3, 18.54),
    ("Marseille 09", "Marseille", 5.4, 43.3),
    ("Marseille 13", "Marseille", 5.4, 43.3),
    ("Acilia-Castel Fusano-Ostia Antica", "Rom", 12.4, 41.8),   # a zone of Rome
    ("Lido di Ostia", "Rom", 12.4, 41.8),
    ("Bielany", "Warschau", 21.0, 52.25),                       # a district of Warsaw
    ("Porz am Rhein", "Koeln", 7.0, 50.9),
    ("Manhattan", "New York", -74.0, 40.75),                    # a borough of New York
    ("Brooklyn", "New York", -74.0, 40.7),
])
def test_cities_are_places(cities, wrong, right, lon, lat):
    assert not _named_near(cities, wrong, lon, lat)
    assert _named_near(cities, right, lon, lat)


def _place(name, population, lon, lat, muni, feature="PPL", sub=None):
    place = {"cityId": len(name), "name": name, "country": "ES", "featureCode": feature, "adminCode": "60",
             "population": population, "loc": {"coordinates": [lon, lat]}, "muni": muni}
    return dict(place, muniSub=sub) if sub else place


# GeoNames places with the municipality codes it gives them: a town that got its
# neighbour's code lies among other municipalities; a district lies within its city's.
NEIGHBOURS = [
    _place("Barcelona", 1621537, 2.15899, 41.38879, "08019", "PPLA"),
    _place("L'Hospitalet de Llobregat", 257038, 2.10028, 41.35967, "08101"),
    _place("Orihuela", 86164, -0.94401, 38.08483, "03099", "PPLA3"),
    _place("Algorfa", 2111, -0.79, 38.09, "03009", "PPLA3"),
    _place("Las Rozas de Madrid", 86340, -3.87371, 40.49292, "28127"),
    _place("Torrelodones", 21781, -3.92654, 40.57654, "28152", "PPLA3"),
    _place("Roma", 2318895, 12.51133, 41.89193, "058091", "PPLC"),
    _place("Fiumicino", 34556, 12.23, 41.77, "058120", "PPLA3"),
]


@pytest.mark.parametrize("place, part_of", [
    (_place("Cornella de Llobregat", 86519, 2.08333, 41.35, "08019"), None),   # a town of its own
    (_place("Almoradi", 19147, -0.79197, 38.10879, "03099"), None),
    (_place("Las Matas", 14213, -3.89173, 40.55779, "28127"), "Las Rozas de Madrid"),   # districts
    (_place("Lido di Ostia", 79400, 12.28, 41.73, "058091", sub="05809110"), "Roma"),
])
def test_parts_of_a_municipality(place, part_of):
    import stage_cities
    districts = stage_cities.Districts(NEIGHBOURS + [place])
    for other in NEIGHBOURS:
        districts.add(other, grid.field_at(*other["loc"]["coordinates"]))
    found = districts.part_of(place)
    assert (found["name"] if found else None) == part_of


def test_town_with_its_neighbours_code_is_on_the_map(cities):
    assert _named_near(cities, "Cornella de Llobregat", 2.08, 41.35, km=3.0)


@pytest.fixture(scope="module")
def urban_field_names():
    document = json.loads((DATA / "urban.json").read_text())
    names = [centre["name"] for centre in document["cities"]]
    return {(column, row): names[owner] if owner >= 0 else None for row, column, owner in document["fields"]}


@pytest.mark.parametrize("place, lon, lat, name", [
    ("Wien Donaustadt", 16.48, 48.23, "Wien"),       # east of the Danube, not Schwechat
    ("Wien Floridsdorf", 16.40, 48.27, "Wien"),
    ("Wien Liesing", 16.29, 48.14, "Wien"),
    ("Paris 20e", 2.40, 48.865, "Paris"),             # beside Montreuil and Bagnolet
    ("Paris 15e", 2.29, 48.84, "Paris"),
    ("Berlin Spandau", 13.20, 52.535, "Berlin"),      # not Hennigsdorf
    ("Berlin Koepenick", 13.58, 52.445, "Berlin"),    # not Schoenefeld
    ("Budapest Ujpest", 19.09, 47.56, "Budapest"),    # not Pomaz
    ("Madrid Vallecas", -3.62, 40.38, "Madrid"),      # not Coslada
    ("Schwechat", 16.4667, 48.1333, "Schwechat"),     # the towns' own centres keep their names
    ("Klosterneuburg", 16.3252, 48.3052, "Klosterneuburg"),
    ("Montreuil", 2.4414, 48.8642, "Montreuil"),
    ("Potsdam", 13.06, 52.40, "Potsdam"),
])
def test_urban_fields_name_their_city(urban_field_names, place, lon, lat, name):
    assert urban_field_names.get(grid.field_at(lon, lat)) == name


@pytest.mark.parametrize("wrong, right", [
    ("Krderen", None), ("Hurdalsjen", "Hurdalsjoen"), ("Aursjen", "Aursjoen"), ("Blsj", None),
    ("Drkiai", None), ("Flvatn", None), ("Kus Gl", "Kus Goelue"), ("Aksehir Gl", "Aksehir Goelue"),
    ("Jezioro ebsko", None), ("Hh Nuur", None), ("Klpinsee", None), ("Mritz", "Mueritz"),
    ("Embalse de Buenda", "Embalse de Buendia"), ("Laguna Iber", "Laguna Ibera"),
    ("IIJAeRVI 7", "Iijaervi"), ("Hiidenvesi syvnne 90", None), ("Kolimajaervi 52", "Kolimajaervi"),
    ("Doirani Lake - Doirani Community", "Doirani Lake"),
])
def test_lake_names_are_whole(lake_names_in_data, wrong, right):
    assert wrong not in lake_names_in_data
    if right:
        assert right in lake_names_in_data


@pytest.mark.parametrize("word, first, lost", [
    ("Gl", False, True),            # no vowel
    ("Krderen", True, True),        # no word begins with krd
    ("Schweriner", True, False),
    ("McConaughy", False, False),
    ("Ngoring", True, False),
    ("ebsko", False, True),         # lower case where names write none
    ("ozero", False, False),
    ("nttijärvi", True, True),
    ("Chërnoye", False, False),
])
def test_words_that_lost_letters(word, first, lost):
    assert lake_names.lost_letters(word, first) == lost


def _place(name, lon, lat):
    return {"name": name, "loc": {"coordinates": [lon, lat]}}


@pytest.mark.parametrize("name, register, expected", [
    ("Embalse de Buenda", False, "Embalse de Buendía"),   # from the town beside it
    ("Forte Lake", False, "Forte Lake"),                  # a word the places use as it is
    ("Krderen", False, None),
    ("Storsjen", False, "Storsjøen"),
    ("Kolimajärvi 52", True, "Kolimajärvi"),
    ("Réservoir de La Grande 2", False, "Réservoir de La Grande 2"),
    ("IIJÄRVI 7", True, "Iijärvi"),
    ("Lago di Lugano - Ceresio", False, "Lago di Lugano"),
])
def test_restorer(name, register, expected):
    places = [_place("Buendía", -2.75, 40.37), _place("Forte", -2.7, 40.4), _place("Fortè", -2.6, 40.3),
              _place("Krøderen", 40.0, 10.0)]
    assert lake_names.Restorer(places)(name, -2.8, 40.4, register) == expected
