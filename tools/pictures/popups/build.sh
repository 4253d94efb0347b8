#!/bin/sh
# Renders the level popups' own pictures into assets/Resources/UI/Popups (needs rsvg-convert).
set -e
here=$(dirname "$0")
out="$here/../../../assets/Resources/UI/Popups"
mkdir -p "$out"
for svg in "$here"/*.svg; do
    name=$(basename "$svg" .svg)
    rsvg-convert "$svg" -o "$out/$name.png"
done
