#!/bin/sh
# Runs a command where the system's Qt libraries and plugins are hidden: an
# empty folder over Qt's plugin folder and an empty file over each Qt library.
# Meant for a private mount namespace: unshare -m hide_system_qt.sh COMMAND...
set -e
empty=$(mktemp -d)
for dir in /usr/lib/x86_64-linux-gnu/qt6 /usr/lib/qt6; do
  [ -d "$dir" ] && mount --bind "$empty" "$dir"
done
for lib in /usr/lib/x86_64-linux-gnu/libQt6*.so.6.*; do
  [ -f "$lib" ] && mount --bind /dev/null "$lib"
done
exec "$@"
