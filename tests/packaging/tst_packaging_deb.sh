#!/bin/bash
# The Debian package as cpack builds it from the build tree: its files, its control fields and
# its maintainer script. Arguments: BUILD_DIR CPACK
set -u
build=$1
cpack=$2
here=$(dirname "$0")
. "$here/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! out=$(cd "$build" && "$cpack" -G DEB -B "$work" --config "$build/CPackConfig.cmake" 2>&1); then
    fail "cpack -G DEB" "$out"
    finish
    exit
fi
debs=("$work"/corvelle_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -s "${debs[0]}" ]; then
    fail "cpack made one corvelle_*.deb" "$(ls "$work")"
    finish
    exit
fi
deb=${debs[0]}
pass "cpack made $(basename "$deb")"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's,^\./,/,')
for f in /usr/bin/corvelle /usr/bin/corvelled \
    /usr/lib/systemd/user/corvelled.service /usr/lib/systemd/user/corvelled@.service \
    /usr/lib/systemd/system/corvelled.service /usr/lib/sysusers.d/corvelle.conf \
    /usr/share/applications/corvelle.desktop \
    /usr/share/metainfo/org.penmarrow.Corvelle.metainfo.xml \
    /usr/share/icons/hicolor/256x256/apps/corvelle.png \
    /usr/share/icons/hicolor/scalable/apps/corvelle.svg \
    /usr/share/man/man1/corvelle.1.gz /usr/share/man/man1/corvelled.1.gz; do
    if grep -qx -- "$f" <<<"$contents"; then
        pass "package has $f"
    else
        fail "package has $f"
    fi
done
# Nothing of the build tree or the test programs.
stray=$(grep -v -e '^/usr/bin/corvelled\?$' -e '^/usr/lib/systemd/' -e '^/usr/lib/sysusers.d/' \
    -e '^/usr/share/' -e '/$' <<<"$contents")
if [ -z "$stray" ]; then pass "package has nothing else"; else fail "package has nothing else" "$stray"; fi

# The unit inside the package names the package's program.
unit=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/systemd/system/corvelled.service)
if grep -qx 'ExecStart=/usr/bin/corvelled' <<<"$unit"; then
    pass "packaged system unit starts /usr/bin/corvelled"
else
    fail "packaged system unit starts /usr/bin/corvelled" "$(grep ExecStart <<<"$unit")"
fi

field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
for dep in ffmpeg libqt6core6 libqt6network6 libqt6widgets6 libpulse0 libc6; do
    if grep -qE "(^|, )$dep( |,|$)" <<<"$depends"; then
        pass "Depends has $dep"
    else
        fail "Depends has $dep" "$depends"
    fi
done
[ "$(field Package)" = corvelle ] && pass "Package corvelle" || fail "Package corvelle" "$(field Package)"
[ "$(field Section)" = sound ] && pass "Section sound" || fail "Section sound" "$(field Section)"
[ -n "$(field Maintainer)" ] && pass "Maintainer set" || fail "Maintainer set"
description=$(field Description)
if [ "$(sed -n 1p <<<"$description")" = "$(sed -n 's/^set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")" ] &&
    [ "$(wc -l <<<"$description")" -gt 3 ] && grep -qx ' \.' <<<"$description"; then
    pass "Description: the summary, then paragraphs"
else
    fail "Description: the summary, then paragraphs" "$description"
fi
[ "$(field Version)" = "$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")" ] &&
    pass "Version from the project" || fail "Version from the project" "$(field Version)"

# The maintainer script makes the user and starts nothing.
mkdir "$work/control"
dpkg-deb -e "$deb" "$work/control"
postinst=$work/control/postinst
if [ -x "$postinst" ] && grep -q 'systemd-sysusers /usr/lib/sysusers.d/corvelle.conf' "$postinst"; then
    pass "postinst makes the user from the sysusers.d entry"
else
    fail "postinst makes the user from the sysusers.d entry"
fi
if grep -Eq 'systemctl +(--[a-z]+ +)*(start|restart|enable|reload)|deb-systemd-invoke|invoke-rc.d' "$postinst"; then
    fail "postinst starts nothing" "$(cat "$postinst")"
else
    pass "postinst starts nothing"
fi
check_quiet "postinst is valid shell" sh -n "$postinst"

finish
