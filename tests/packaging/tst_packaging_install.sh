#!/bin/bash
# cmake --install into a folder of the test's own, then each installed file through the tool
# that reads it: systemd's unit checker, the desktop entry and AppStream validators, groff.
# Arguments: BUILD_DIR CMAKE
set -u
build=$1
cmake=$2
here=$(dirname "$0")
. "$here/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dest=$work/dest

if ! out=$(DESTDIR=$dest "$cmake" --install "$build" --prefix /usr 2>&1); then
    fail "cmake --install" "$out"
    finish
    exit
fi
pass "cmake --install"

expected=(
    usr/bin/corvelle
    usr/bin/corvelled
    usr/lib/systemd/user/corvelled.service
    usr/lib/systemd/user/corvelled@.service
    usr/lib/systemd/system/corvelled.service
    usr/lib/sysusers.d/corvelle.conf
    usr/share/applications/corvelle.desktop
    usr/share/metainfo/org.penmarrow.Corvelle.metainfo.xml
    usr/share/icons/hicolor/256x256/apps/corvelle.png
    usr/share/icons/hicolor/scalable/apps/corvelle.svg
    usr/share/man/man1/corvelle.1.gz
    usr/share/man/man1/corvelled.1.gz
)
for f in "${expected[@]}"; do
    if [ -s "$dest/$f" ]; then pass "installed /$f"; else fail "installed /$f"; fi
done
for f in usr/bin/corvelle usr/bin/corvelled; do
    if [ -x "$dest/$f" ]; then pass "/$f executable"; else fail "/$f executable"; fi
done

# The units name the program where the package puts it.
for u in usr/lib/systemd/user/corvelled.service usr/lib/systemd/user/corvelled@.service \
    usr/lib/systemd/system/corvelled.service; do
    if grep -q '^ExecStart=/usr/bin/corvelled\( --config %i\)\?$' "$dest/$u"; then
        pass "/$u starts /usr/bin/corvelled"
    else
        fail "/$u starts /usr/bin/corvelled" "$(grep ExecStart "$dest/$u")"
    fi
done

png=$dest/usr/share/icons/hicolor/256x256/apps/corvelle.png
if [ -s "$png" ] && [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = 0000010000000100 ]; then
    pass "icon is a 256 x 256 PNG"
else
    fail "icon is a 256 x 256 PNG"
fi

# The user as systemd-sysusers makes it from the entry, in a root of the test's own.
sysroot=$work/sysroot
mkdir -p "$sysroot/etc"
if out=$(systemd-sysusers --root="$sysroot" "$dest/usr/lib/sysusers.d/corvelle.conf" 2>&1) &&
    grep -Eq '^corvelle:x:[0-9]+:[0-9]+:[^:]*:/var/lib/corvelle:/usr/sbin/nologin$' "$sysroot/etc/passwd" &&
    grep -q '^corvelle:x:' "$sysroot/etc/group"; then
    pass "systemd-sysusers makes corvelle, home /var/lib/corvelle, no login"
else
    fail "systemd-sysusers makes corvelle, home /var/lib/corvelle, no login" \
        "$out$(cat "$sysroot/etc/passwd" 2>/dev/null)"
fi

# The unit checker needs each ExecStart program to exist: copies of the units that point at the
# installed one. It reads no units from the system besides those it is given, and runs without
# systemd as process 1; the user manager's mode needs only a runtime folder.
if command -v systemd-analyze >/dev/null; then
    units=$work/units
    mkdir -p "$units/user" "$units/system" "$work/run"
    chmod 700 "$work/run"
    for u in user/corvelled.service user/corvelled@.service system/corvelled.service; do
        sed "s,^ExecStart=/usr/bin/,ExecStart=$dest/usr/bin/," \
            "$dest/usr/lib/systemd/$u" >"$units/$u"
    done
    check_quiet "systemd-analyze verify: system corvelled.service" \
        systemd-analyze verify --man=no "$units/system/corvelled.service"
    check_quiet "systemd-analyze verify: user corvelled.service and corvelled@studio2.service" \
        env XDG_RUNTIME_DIR="$work/run" systemd-analyze verify --man=no --user \
        "$units/user/corvelled.service" "$units/user/corvelled@studio2.service"
else
    fail "systemd-analyze is installed"
fi

check_quiet "desktop-file-validate" \
    desktop-file-validate "$dest/usr/share/applications/corvelle.desktop"
# Infos are allowed (the id has capitals by its owner's name); warnings and errors are not.
out=$(appstreamcli validate --no-net --no-color "$dest/usr/share/metainfo/org.penmarrow.Corvelle.metainfo.xml" 2>&1)
rc=$?
if [ $rc -eq 0 ] && ! grep -q '^[WE]:' <<<"$out"; then
    pass "appstreamcli validate --no-net"
else
    fail "appstreamcli validate --no-net (exit $rc)" "$out"
fi
if grep -q '<launchable type="desktop-id">corvelle.desktop</launchable>' \
    "$dest/usr/share/metainfo/org.penmarrow.Corvelle.metainfo.xml"; then
    pass "metainfo launches corvelle.desktop"
else
    fail "metainfo launches corvelle.desktop"
fi

mkdir "$work/man"
for page in corvelle.1 corvelled.1; do
    gzip -dc "$dest/usr/share/man/man1/$page.gz" >"$work/man/$page"
    file=$work/man/$page
    check_quiet "groff -man -z -ww $page" groff -man -z -ww -t "$file"
    if command -v man >/dev/null; then
        check_quiet "man -l $page.gz" sh -c 'MANWIDTH=80 man --warnings -l "$1" >/dev/null' sh \
            "$dest/usr/share/man/man1/$page.gz"
    fi
    missing=
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES SIGNALS ENVIRONMENT "EXIT STATUS" EXAMPLES; do
        grep -qx "\.SH $section" "$file" || missing="$missing $section"
    done
    if [ -z "$missing" ]; then pass "$page has its sections"; else fail "$page has its sections" "missing:$missing"; fi
done
# The options the program itself offers are the ones its page names.
if help=$("$dest/usr/bin/corvelled" --help 2>&1) && grep -q -- --config <<<"$help" &&
    grep -q -- --set-web-password <<<"$help"; then
    for opt in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
        roff=${opt//-/\\\\-}
        if grep -q -- "$roff" "$work/man/corvelled.1"; then
            pass "corvelled.1 names $opt of --help"
        else
            fail "corvelled.1 names $opt of --help"
        fi
    done
else
    fail "corvelled --help" "$help"
fi

finish
