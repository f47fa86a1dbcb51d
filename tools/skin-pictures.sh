#!/usr/bin/env bash
# Renders the skin pictures that forms name as PNG (or ICO) files from their SVG
# sources beside them in Develop/Resources/Skin/.
#
#   tools/skin-pictures.sh [--build-dir DIR]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
if [ "${1:-}" = "--build-dir" ]; then build="$(realpath -m "$2")"; fi
skin="$here/Develop/Resources/Skin"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEM_BENCH=OFF
fi
cmake --build "$build" -j4 --target pem-svg-to-png

# The R19K main window's pictures (same name, .svg source), and the window icon.
pairs=()
for name in main_bg main_extention_bg main_menuDown_Enable main_menuDown_Hover main_menuUp_Enable \
            main_menuUp_Hover main_signal1 main_signal2 main_signal3 main_signal4 main_signal5 main_signal6 \
            main_AirplaneMode icon_R progress_background progress_head progress_tail progress_bar; do
  pairs+=("$skin/$name.svg" "$skin/$name.png")
done
pairs+=("$skin/logo.svg" "$skin/widgets.ico")
# The phonebook pages' pictures: the crop placeholder, the hover toolbars' buttons and
# the group icon.
for name in Contacts_portrait_loading; do
  pairs+=("$skin/$name.svg" "$skin/$name.png")
done
QT_QPA_PLATFORM=offscreen "$build/Develop/Form/pem-svg-to-png" "${pairs[@]}"
