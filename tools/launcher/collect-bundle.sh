#!/usr/bin/env bash
# Gathers into FOLDER everything the viewer needs beyond the C library:
#   collect-bundle.sh VIEWER FOLDER
# the program, every shared library it and its plugins load (found with ldd),
# Qt's platform (X11, Wayland), image, icon, input and print plugins, Qt's
# Russian translations, the project's fonts with a fontconfig file that adds
# them to the system's, and the licence text of every Debian package a file
# comes from. The C library itself (glibc, with its loader) is the system's.
set -euo pipefail
viewer=$1
out=$2
plugins_from=$(dirname "$(readlink -f "$(ldd "$viewer" | awk '/libQt6Core/ {print $3}')")")/qt6/plugins

rm -rf "$out"
mkdir -p "$out"/{bin,lib,plugins,fonts,translations,licenses}
# Without its debugging information; this copy carries no map to lose.
strip --strip-debug -o "$out/bin/orvix-viewer" "$viewer"

# Plugins: whole folders where every plugin may be wanted, single ones otherwise.
for folder in imageformats iconengines platforminputcontexts xcbglintegrations printsupport \
  wayland-decoration-client wayland-graphics-integration-client wayland-shell-integration; do
  [[ -d "$plugins_from/$folder" ]] && cp -r "$plugins_from/$folder" "$out/plugins/"
done
mkdir -p "$out/plugins/platforms"
for plugin in libqxcb.so libqwayland-generic.so libqwayland-egl.so libqoffscreen.so; do
  [[ -f "$plugins_from/platforms/$plugin" ]] && cp "$plugins_from/platforms/$plugin" "$out/plugins/platforms/"
done

# The libraries of the C library stay the system's: they must match its loader.
is_system() {
  case $1 in
    linux-vdso.so.*|ld-linux*|libc.so.*|libm.so.*|libpthread.so.*|libdl.so.*|librt.so.*|libresolv.so.*|libutil.so.*) return 0 ;;
  esac
  return 1
}
declare -A seen=()
sources=()
add_libraries_of() {
  local name path
  while read -r name path; do
    is_system "$name" && continue
    [[ -n "${seen[$name]:-}" || ! -f "$path" ]] && continue
    seen[$name]=1
    cp -L "$path" "$out/lib/$name"
    sources+=("$path")
    add_libraries_of "$path"
  done < <(ldd "$1" 2>/dev/null | awk '$2 == "=>" && $3 ~ /^\// {print $1, $3}')
}
add_libraries_of "$viewer"
while IFS= read -r -d '' plugin; do
  add_libraries_of "$plugin"
  sources+=("$plugins_from/${plugin#"$out"/plugins/}")
done < <(find "$out/plugins" -name '*.so' -print0)

for qm in qt_ru.qm qtbase_ru.qm; do
  [[ -f /usr/share/qt6/translations/$qm ]] && cp "/usr/share/qt6/translations/$qm" "$out/translations/"
done
cp /usr/share/fonts/truetype/dejavu/*.ttf /usr/share/fonts/truetype/liberation2/*.ttf "$out/fonts/"
cat >"$out/fonts/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir prefix="relative">.</dir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
CONF
cat >"$out/bin/qt.conf" <<'CONF'
[Paths]
Prefix = ..
Plugins = plugins
Translations = translations
CONF

# Licences: the copyright file of each package a bundled file comes from.
{
  echo "OrvixViewer, portable build. It carries these libraries and files, each under its own licence"
  echo "(the texts are in the licenses/ folder beside this file):"
  echo
} >"$out/ABOUT"
# dpkg knows a file by the path it installed, which may differ from the one
# found through a symbolic link of /lib: ask for every spelling at once.
declare -A packages=()
candidates=()
for file in "${sources[@]}" "$plugins_from"/platforms/libqxcb.so /usr/share/qt6/translations/qtbase_ru.qm \
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf \
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf; do
  real=$(readlink -f "$file")
  candidates+=("$file" "$real" "${real/#\/lib\//\/usr\/lib\/}")
done
while IFS= read -r package; do
  packages[$package]=1
done < <(dpkg -S "${candidates[@]}" 2>/dev/null | cut -d: -f1 | tr ',' '\n' | sed 's/^ *//' | sort -u)
for package in $(printf '%s\n' "${!packages[@]}" | sort); do
  version=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || true)
  echo "  $package $version" >>"$out/ABOUT"
  doc=/usr/share/doc/${package%%:*}/copyright
  [[ -f "$doc" ]] && cp "$doc" "$out/licenses/${package%%:*}.txt"
done
