#!/usr/bin/env python3
"""Writes the demo's towns as GeoJSON (WGS 84) on standard output.

The towns come from libgeonames (geonames.org's cities of at least 15 000
people, CC BY 4.0), with the Russian names of its message catalogue: run
with LANGUAGE=ru. Kept: towns inside the window given in degrees, of at
least MIN_POPULATION people, with a Russian (Cyrillic) name, and not within
APART_KM of a place of CITIES (the demo's cities layer, which names them
already).

Usage: geonames_towns.py CITIES.geojson MIN_POPULATION APART_KM WEST SOUTH EAST NORTH
"""
import ctypes
import json
import locale
import math
import re
import sys

RUSSIAN = re.compile(r"[А-ЯЁ][А-Яа-яЁё\- ]*")


def library():
    g = ctypes.CDLL("libgeonames.so.0")
    g.geonames_get_n_cities.restype = ctypes.c_int
    g.geonames_get_city.restype = ctypes.c_void_p
    g.geonames_get_city.argtypes = [ctypes.c_int]
    g.geonames_city_free.argtypes = [ctypes.c_void_p]
    for name, kind in (("name", ctypes.c_char_p), ("country_code", ctypes.c_char_p),
                       ("latitude", ctypes.c_double), ("longitude", ctypes.c_double),
                       ("population", ctypes.c_uint)):
        f = getattr(g, "geonames_city_get_" + name)
        f.restype, f.argtypes = kind, [ctypes.c_void_p]
    return g


def km(a, b):
    """Great-circle distance of two (lon, lat) points."""
    (x1, y1), (x2, y2) = [(math.radians(x), math.radians(y)) for x, y in (a, b)]
    h = math.sin((y2 - y1) / 2) ** 2 + math.cos(y1) * math.cos(y2) * math.sin((x2 - x1) / 2) ** 2
    return 2 * 6371 * math.asin(math.sqrt(min(1.0, h)))


def main():
    cities_path, min_population, apart = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
    west, south, east, north = map(float, sys.argv[4:8])
    locale.setlocale(locale.LC_ALL, "")
    with open(cities_path, encoding="utf-8") as f:
        cities = json.load(f)["features"]
    taken = [tuple(c["geometry"]["coordinates"][:2]) for c in cities]
    names = {c["properties"]["name_ru"] for c in cities}
    g = library()
    towns = []
    for i in range(g.geonames_get_n_cities()):
        c = g.geonames_get_city(i)
        try:
            at = (g.geonames_city_get_longitude(c), g.geonames_city_get_latitude(c))
            population = g.geonames_city_get_population(c)
            name = g.geonames_city_get_name(c).decode("utf-8")
            country = g.geonames_city_get_country_code(c).decode("ascii")
        finally:
            g.geonames_city_free(c)
        if population < min_population or not (west <= at[0] <= east and south <= at[1] <= north):
            continue
        if not RUSSIAN.fullmatch(name) or name in names:
            continue
        towns.append((population, name, country, at))
    # Biggest first, so that of two towns too close together the bigger stays.
    towns.sort(key=lambda t: (-t[0], t[1]))
    features = []
    for population, name, country, at in towns:
        if any(km(at, p) < apart for p in taken):
            continue
        taken.append(at)
        features.append({"type": "Feature",
                         "properties": {"name_ru": name, "country": country, "population": population},
                         "geometry": {"type": "Point", "coordinates": [round(at[0], 3), round(at[1], 3)]}})
    json.dump({"type": "FeatureCollection", "features": features}, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
