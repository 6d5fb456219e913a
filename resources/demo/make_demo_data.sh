#!/usr/bin/env bash
# Rebuilds the demo's GeoJSON files from the shared Natural Earth data with
# Russian names (naturalearth_ru): Europe only, coordinates rounded to 0.001°;
# and the towns from libgeonames (geonames.org) with their Russian names.
# Needs gdal-bin, python3 and libgeonames0 (only here: the build packs the
# committed files). Run: resources/demo/make_demo_data.sh [DATA-FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=${1:-/work/shared/data/vector/naturalearth_ru}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clip=(-clipsrc -45 25 95 82)   # a generous window around Europe, in degrees
out=(-f GeoJSON -lco COORDINATE_PRECISION=3 -lco WRITE_NAME=NO)

ogr2ogr -f GPKG "$work/ne.gpkg" "$src/countries_50m.geojson" -nln countries -nlt PROMOTE_TO_MULTI "${clip[@]}"
ogr2ogr -append -f GPKG "$work/ne.gpkg" "$src/places_110m.geojson" -nln places "${clip[@]}"
ogr2ogr -append -f GPKG "$work/ne.gpkg" "$src/tz_cities.geojson" -nln tz "${clip[@]}"
ogr2ogr -append -f GPKG "$work/ne.gpkg" "$src/rivers_50m.geojson" -nln rivers -nlt PROMOTE_TO_MULTI "${clip[@]}"
ogr2ogr -append -f GPKG "$work/ne.gpkg" "$src/lakes_10m.geojson" -nln lakes -nlt PROMOTE_TO_MULTI "${clip[@]}"

rm -f "$here"/countries.geojson "$here"/cities.geojson "$here"/rivers.geojson "$here"/lakes.geojson "$here"/towns.geojson "$here"/big_towns.geojson
ogr2ogr "${out[@]}" "$here/countries.geojson" "$work/ne.gpkg" -dialect sqlite -simplify 0.02 -sql \
  "SELECT name_ru, name, iso_a2, pop_est, mapcolor7, geom FROM countries"
# Capitals (the populated places with Russian names) and the time-zone cities of Europe.
ogr2ogr "${out[@]}" "$here/cities.geojson" "$work/ne.gpkg" -dialect sqlite -sql \
  "SELECT name_ru, 1 AS capital, geom FROM places WHERE name_ru IS NOT NULL
   UNION ALL
   SELECT name_ru, 0 AS capital, geom FROM tz
   WHERE tz LIKE 'Europe/%' AND tz <> 'Europe/Busingen' AND name_ru NOT IN (SELECT name_ru FROM places WHERE name_ru IS NOT NULL)"
# Natural Earth has English river and lake names only; the Russian ones are
# the usual names of the larger rivers and lakes.
ogr2ogr "${out[@]}" "$here/rivers.geojson" "$work/ne.gpkg" -dialect sqlite -simplify 0.01 -sql \
  "SELECT CASE name
     WHEN 'Volga' THEN 'Волга' WHEN 'Kama' THEN 'Кама' WHEN 'Don' THEN 'Дон' WHEN 'Ural' THEN 'Урал'
     WHEN 'Dnipro' THEN 'Днепр' WHEN 'Dnepre' THEN 'Днепр' WHEN 'Dniester' THEN 'Днестр'
     WHEN 'Danube' THEN 'Дунай' WHEN 'Donau' THEN 'Дунай' WHEN 'Rhein' THEN 'Рейн' WHEN 'Rhine' THEN 'Рейн'
     WHEN 'Rhin' THEN 'Рейн' WHEN 'Rhône' THEN 'Рона' WHEN 'Elbe' THEN 'Эльба' WHEN 'Oder' THEN 'Одер'
     WHEN 'Vistula' THEN 'Висла' WHEN 'Daugava' THEN 'Западная Двина' WHEN 'Neva' THEN 'Нева'
     WHEN 'Svir' THEN 'Свирь' WHEN 'Sukhona' THEN 'Сухона' WHEN 'Severnaya Dvina' THEN 'Северная Двина'
     WHEN 'Vychegda' THEN 'Вычегда' WHEN 'Pechora' THEN 'Печора' WHEN 'Kem' THEN 'Кемь'
     WHEN 'Vuoksi' THEN 'Вуокса' WHEN 'Kemijoki' THEN 'Кемийоки' WHEN 'Dalälven' THEN 'Дальэльвен'
     WHEN 'Göta älv' THEN 'Гёта-Эльв' WHEN 'Glomma' THEN 'Гломма' WHEN 'Thames' THEN 'Темза'
     WHEN 'Seine' THEN 'Сена' WHEN 'Loire' THEN 'Луара' WHEN 'Garonne' THEN 'Гаронна'
     WHEN 'Tajo' THEN 'Тахо' WHEN 'Tejo' THEN 'Тахо' WHEN 'Duero' THEN 'Дуэро' WHEN 'Ebro' THEN 'Эбро'
     WHEN 'Po' THEN 'По' WHEN 'Tisza' THEN 'Тиса' WHEN 'Tisa' THEN 'Тиса' WHEN 'Mur' THEN 'Мур'
     WHEN 'Firat' THEN 'Евфрат' WHEN 'Al Furat' THEN 'Евфрат' WHEN 'Dicle' THEN 'Тигр'
   END AS name_ru, name, scalerank, geom FROM rivers"
ogr2ogr "${out[@]}" "$here/lakes.geojson" "$work/ne.gpkg" -dialect sqlite -simplify 0.01 -sql \
  "SELECT CASE name
     WHEN 'Lake Ladoga' THEN 'Ладожское озеро' WHEN 'Lake Onega' THEN 'Онежское озеро'
     WHEN 'Vänern' THEN 'Венерн' WHEN 'Vättern' THEN 'Веттерн' WHEN 'Lake Peipus' THEN 'Чудское озеро'
     WHEN 'Lake Balaton' THEN 'Балатон' WHEN 'Lake Geneva' THEN 'Женевское озеро'
   END AS name_ru, name, area_km2, geom FROM lakes WHERE area_km2 >= 300"
# Towns of at least 100 000 people within the map's extent (EPSG:3034), but
# none within 15 km of a city above or of a bigger town; those of 500 000
# and more apart, as they show from a smaller scale on.
LANGUAGE=ru LC_ALL=C.UTF-8 python3 "$here/geonames_towns.py" "$here/cities.geojson" 100000 15 -45 25 95 82 >"$work/towns.json"
ogr2ogr "${out[@]}" "$here/big_towns.geojson" "$work/towns.json" -where "population >= 500000" \
  -spat 1800000 1150000 7400000 5600000 -spat_srs EPSG:3034
ogr2ogr "${out[@]}" "$here/towns.geojson" "$work/towns.json" -where "population < 500000" \
  -spat 1800000 1150000 7400000 5600000 -spat_srs EPSG:3034
