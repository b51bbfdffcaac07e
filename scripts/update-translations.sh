#!/usr/bin/env bash
# Collects the program's texts into the five catalogues (new texts appear untranslated).
# The catalogues are then translated by hand and committed; the build only compiles them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || lupdate="$(command -v lupdate)"
"$lupdate" -silent -locations none -no-obsolete "$root/src" -ts "$root"/resources/i18n/corvelle_{de,en,es,fr,ru}.ts
