#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 rodheat developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks how rodheat installs, from a build tree in which rodheat is built.
#
#   check-package.sh install BUILD_DIR VERSION
#       `cmake --install` into a scratch prefix: the program, a desktop entry
#       that desktop-file-validate accepts, AppStream data that
#       `appstreamcli validate --no-net --pedantic` accepts, the icon at
#       every size, each PNG really of the size its folder names, and the
#       Czech and English manual pages, which man renders without a warning.
#   check-package.sh deb BUILD_DIR VERSION
#       `cpack -G DEB` into a scratch folder: the file name, the control
#       fields, the dependencies an administrator relies on, exactly the
#       files the package should hold, the copyright file and changelog,
#       and a program built with the hardening flags and without .comment.
#   check-package.sh lintian BUILD_DIR VERSION
#       lintian on that package: no error and no warning.
#   check-package.sh catalog BUILD_DIR VERSION
#       `appstreamcli compose` of the unpacked package, as a distribution
#       makes its software catalog: no complaint, the Czech description keeps
#       its list, the languages are not reported untranslated, and Slovak and
#       English texts and the release notes reach the catalog.
#   check-package.sh reuse BUILD_DIR VERSION SOURCE_DIR
#       `reuse lint` of the source tree: every file says its licence.
#   check-package.sh version BUILD_DIR VERSION SOURCE_DIR
#       One version and one release date (RODHEAT_RELEASE_DATE) everywhere:
#       the built program's --version, the AppStream release, NEWS, both
#       changelogs and both manual pages.
#   check-package.sh source BUILD_DIR VERSION SOURCE_DIR
#       The source tarball (target dist) holds exactly the files git tracks.
#   check-package.sh debsrc BUILD_DIR VERSION SOURCE_DIR
#       The Debian source package made from that tarball: dpkg-source
#       accepts it, and lintian --pedantic finds no tag in the .dsc.
#   check-package.sh chroot BUILD_DIR VERSION SOURCE_DIR
#       Only when RODHEAT_DEB_ROOT names a folder (otherwise it reports itself
#       skipped with status 77): makes a clean root of this machine's Debian release there with
#       debootstrap, from the mirror this machine's apt sources name (or
#       RODHEAT_DEB_MIRROR), installs the package with apt-get and starts the
#       program on the offscreen platform.  Then, in the same root, installs
#       the source package's build dependencies and builds it with
#       dpkg-buildpackage (tests included), and checks the .deb: lintian
#       --pedantic with no tag, hardening-check, the files and dependencies
#       of the CPack package, and --help and --version of the installed
#       program with no display.  Needs network access to the mirror and
#       takes several minutes.
set -euo pipefail
export PATH="$PATH:/usr/sbin:/sbin"
export LC_ALL=C.UTF-8

mode=${1:?mode: install, deb, lintian, catalog, reuse, version, source, debsrc or chroot}
build=$(cd "${2:?build directory}" && pwd)
version=${3:?project version}
source_dir=${4:-}

app_id=cz.rodheat.rodheat
icon_sizes=(32 48 64 128 256)
# Every file the program installs, relative to the prefix.
expected_files=(
    bin/rodheat
    "share/applications/$app_id.desktop"
    "share/metainfo/$app_id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$app_id.svg"
    share/man/man1/rodheat.1.gz
    share/man/cs/man1/rodheat.1.gz
    share/doc/rodheat/copyright
    share/doc/rodheat/changelog.gz
)
for size in "${icon_sizes[@]}"; do
    expected_files+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
# Packages the .deb must depend on besides those of the libraries the program
# links to: the sound server's client library.  (The fonts the window was
# laid out with are compiled into the program.)
required_depends=(libpulse0)
# ... and must not: a media framework and its codecs, to play one PCM WAV.
forbidden_depends=(libqt6multimedia6 libavcodec59 libavformat59 libgstreamer1.0-0)

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/rodheat-packaging.XXXXXX")
chroot_dir=
cleanup() {
    if [ -n "$chroot_dir" ] && [ -d "$chroot_dir" ]; then
        # Never delete through something still mounted inside the root.
        if awk -v r="$chroot_dir" 'index($2, r) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
            echo "left $chroot_dir in place: something is still mounted inside it" >&2
        else
            rm -rf "$chroot_dir"
        fi
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# The width and height stored in a PNG's header, as "W H".
png_size() {
    local bytes
    bytes=$(od -An -tu1 -j16 -N8 "$1" | tr -s ' \n' ' ')
    read -r w0 w1 w2 w3 h0 h1 h2 h3 <<<"$bytes"
    echo "$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3)) $(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))"
}

# The value of KEY in the [Desktop Entry] group of a desktop file.
desktop_value() {
    awk -v key="$2" '
        /^\[/ { group = $0; next }
        group == "[Desktop Entry]" && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$1"
}

appstream_before_1_0() {
    local version
    version=$(appstreamcli --version 2>/dev/null | sed -n 's/^AppStream version: *//p')
    dpkg --compare-versions "${version:-0}" lt 1.0
}

# What this machine's appstreamcli reports of tags newer than itself: the
# <developer> element that replaced <developer_name> (AppStream 1.0, Debian
# 13, whose validator rejects the old one) is unknown to Debian 12's 0.16.
appstream_unknown_to_this_validator() {
    if appstream_before_1_0; then
        echo '^I: [^ ]+: unknown-tag developer$'
    else
        echo '^$'
    fi
}

check_desktop_entry() {
    local file=$1 prefix=$2 output
    if ! output=$(desktop-file-validate "$file" 2>&1); then
        fail "desktop-file-validate rejects $file: $output"
    elif grep -Eq '(error|warning):' <<<"$output"; then
        fail "desktop-file-validate complains about $file: $output"
    fi
    local row key want got
    local rows=(
        "Type=Application"
        "Name=Vedení tepla v tyči"
        "Name[cs]=Vedení tepla v tyči"
        "Name[en]=Heat along a rod"
        "Exec=rodheat"
        "Icon=$app_id"
        "Terminal=false"
        "StartupNotify=true"
        "Name[sk]=Vedenie tepla v tyči"
        "Categories=Education;Physics;"
    )
    for row in "${rows[@]}"; do
        key=${row%%=*}
        want=${row#*=}
        got=$(desktop_value "$file" "$key")
        [ "$got" = "$want" ] || fail "$file: $key is '$got', not '$want'"
    done
    for key in Comment "Comment[en]" "Comment[sk]" Keywords "Keywords[cs]" "Keywords[sk]" "Keywords[en]"; do
        [ -n "$(desktop_value "$file" "$key")" ] || fail "$file has no $key"
    done
    # What Exec starts must be what was installed.
    local program
    program=$(desktop_value "$file" Exec)
    program=${program%% *}
    [ -x "$prefix/bin/$program" ] || fail "$file starts '$program', which is not installed in bin/"
}

check_metainfo() {
    local file=$1 output
    if ! output=$(appstreamcli validate --no-net --pedantic "$file" 2>&1); then
        fail "appstreamcli validate rejects $file: $output"
    elif grep -Ev "$(appstream_unknown_to_this_validator)" <<<"$output" | grep -Eq '^[EWIP]: '; then
        fail "appstreamcli validate --pedantic complains about $file: $output"
    fi
    local id launchable release
    id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$file" | head -n 1)
    launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$file")
    # Releases are listed newest first: the first one must be this version.
    release=$(sed -n 's:.*<release [^>]*version="\([^"]*\)".*:\1:p' "$file" | head -n 1)
    [ "$id" = "$app_id" ] || fail "$file: the component id is '$id', not '$app_id'"
    [ "$launchable" = "$app_id.desktop" ] || fail "$file launches '$launchable', not '$app_id.desktop'"
    [ "$release" = "$version" ] || fail "$file: the newest release is '$release', but the program is $version"
    grep -q '<content_rating type="oars-1.1"' "$file" || fail "$file has no OARS 1.1 content rating"
    grep -q '<url type="homepage">https://' "$file" || fail "$file has no home page"
    # Every screenshot is a picture in docs/ of the size the data gives.
    local images image width height count=0
    images=$(sed -n 's:.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*:\1 \2 \3:p' "$file")
    while read -r width height image; do
        [ -n "$image" ] || continue
        count=$((count + 1))
        image="$source_dir/docs/$(basename "$image")"
        [ -f "$image" ] || { fail "$file shows $image, which is not in docs/"; continue; }
        [ "$(png_size "$image")" = "$width $height" ] || fail "$image is not ${width}×$height"
    done <<<"$images"
    [ "$count" -ge 2 ] || fail "$file has $count screenshots, not the two in docs/"
}

check_icons() {
    local share=$1 size file got
    for size in "${icon_sizes[@]}"; do
        file="$share/icons/hicolor/${size}x${size}/apps/$app_id.png"
        [ -f "$file" ] || { fail "no $size×$size icon"; continue; }
        got=$(png_size "$file")
        [ "$got" = "$size $size" ] || fail "$file is ${got/ /×}, not $size×$size"
    done
    file="$share/icons/hicolor/scalable/apps/$app_id.svg"
    grep -q '<svg' "$file" 2>/dev/null || fail "$file is not an SVG picture"
}

# Each manual page as man shows it on an 80-column terminal: no warning from
# man or groff (a line it cannot break, an unknown escape or character), and
# the sections and environment variables a reader looks for.
check_manuals() {
    local prefix=$1 page warnings text heading variable
    command -v man >/dev/null || { fail "man is missing"; return; }
    local pages=(share/man/man1/rodheat.1.gz share/man/cs/man1/rodheat.1.gz)
    local headings=(
        "NAME|SYNOPSIS|DESCRIPTION|CONTROLS|KEYS|ENVIRONMENT|EXIT STATUS|FOR TEACHERS"
        "JMÉNO|POUŽITÍ|POPIS|OVLÁDÁNÍ|KLÁVESNICE|PROSTŘEDÍ|NÁVRATOVÝ KÓD|PRO UČITELE"
    )
    local i
    for i in "${!pages[@]}"; do
        page="$prefix/${pages[$i]}"
        [ -f "$page" ] || continue
        gzip -t "$page" 2>/dev/null || { fail "${pages[$i]} is not gzip data"; continue; }
        warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || true
        [ -z "$warnings" ] || fail "man warns about ${pages[$i]}: $warnings"
        text=$(MANWIDTH=80 man -l "$page" 2>/dev/null) || { fail "man cannot show ${pages[$i]}"; continue; }
        IFS='|' read -ra wanted <<<"${headings[$i]}"
        for heading in "${wanted[@]}"; do
            grep -qx "$heading" <<<"$text" || fail "${pages[$i]} has no section $heading"
        done
        for variable in LC_ALL LC_NUMERIC LANG QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_QPA_PLATFORM PULSE_SERVER; do
            grep -qw "$variable" <<<"$text" || fail "${pages[$i]} does not mention $variable"
        done
    done
}

check_install() {
    local prefix="$scratch/usr" path
    cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" \
        || { cat "$scratch/install.log" >&2; fail "cmake --install failed"; return; }
    for path in "${expected_files[@]}"; do
        [ -f "$prefix/$path" ] || fail "$path is not installed"
    done
    [ -x "$prefix/bin/rodheat" ] || fail "bin/rodheat is not executable"
    # Only the program goes into bin/: no tests, no heat-trace.
    for path in "$prefix"/bin/*; do
        [ "$path" = "$prefix/bin/rodheat" ] || fail "${path#"$prefix"/} is installed too"
    done
    check_desktop_entry "$prefix/share/applications/$app_id.desktop" "$prefix"
    check_metainfo "$prefix/share/metainfo/$app_id.metainfo.xml"
    check_icons "$prefix/share"
    check_manuals "$prefix"
}

# Makes the package into $scratch/deb and prints its path.
make_deb() {
    local arch deb
    arch=$(dpkg --print-architecture)
    deb="$scratch/deb/rodheat_${version}_${arch}.deb"
    (cd "$build" && cpack -G DEB -B "$scratch/deb" --config "$build/CPackConfig.cmake") >"$scratch/cpack.log" 2>&1 \
        || { cat "$scratch/cpack.log" >&2; echo "cpack failed" >&2; return 1; }
    [ -f "$deb" ] || { ls "$scratch/deb" >&2; echo "cpack made no $(basename "$deb")" >&2; return 1; }
    echo "$deb"
}

# A maintainer with a name and an address mail can reach: no local host, no
# reserved test domain.
check_maintainer() {
    local maintainer=$1 domain
    if ! grep -Eq '^[^<>]*[^ <>] <[^@ <>]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}>$' <<<"$maintainer"; then
        fail "the maintainer '$maintainer' is not 'Name <address@domain>'"
        return
    fi
    domain=${maintainer##*@}
    domain=${domain%>}
    case "$domain" in
        localhost | *.localhost | *.local | *.localdomain | *.invalid | *.test | *.example | example.com | example.org | example.net)
            fail "the maintainer's address '$maintainer' reaches nobody" ;;
    esac
}

# The packages that hold the libraries a program names in its dynamic
# section, one a line.
packages_of_libraries() {
    local binary=$1 multiarch soname owner
    multiarch=$(gcc -print-multiarch 2>/dev/null || dpkg-architecture -qDEB_HOST_MULTIARCH)
    local owners=()
    for soname in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        owner=$(dpkg -S "/lib/$multiarch/$soname" 2>/dev/null || dpkg -S "/usr/lib/$multiarch/$soname" 2>/dev/null) \
            || { echo "no package holds $soname"; return 1; }
        owners+=("${owner%%:*}")
    done
    printf '%s\n' "${owners[@]}" | sort -u
}

# /usr/share/doc/rodheat: a machine-readable copyright file and a changelog
# compressed as Debian does it, whose newest entry is this version.
check_doc_files() {
    local doc=$1 maintainer=$2 header
    local copyright="$doc/copyright" changelog="$doc/changelog.gz"
    [ -f "$copyright" ] && [ -f "$changelog" ] || return 0
    head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        || fail "the copyright file is not in the machine-readable format"
    grep -qxF "Upstream-Contact: $maintainer" "$copyright" || fail "the copyright file names another contact than '$maintainer'"
    grep -q '^License: GPL-3+$' "$copyright" || fail "the copyright file does not give the GPL 3 or later"
    grep -qF '/usr/share/common-licenses/GPL-3' "$copyright" || fail "the copyright file does not point at the GPL's text"
    # gzip -9n: no file name (flag 0x08) and no time stamp in the header.
    header=$(od -An -tu1 -N8 "$changelog" | tr -s ' \n' ' ')
    read -r _ _ _ flags m0 m1 m2 m3 <<<"$header"
    [ $((flags & 8)) -eq 0 ] || fail "changelog.gz keeps its file name: not made with gzip -n"
    [ "$m0$m1$m2$m3" = 0000 ] || fail "changelog.gz keeps a time stamp: not made with gzip -n"
    local plain="$scratch/changelog" got
    gzip -dc "$changelog" >"$plain"
    got=$(dpkg-parsechangelog -l "$plain" -S Version 2>&1) || fail "dpkg-parsechangelog rejects the changelog: $got"
    [ "$got" = "$version" ] || fail "the changelog's newest entry is '$got', but the package is $version"
    got=$(dpkg-parsechangelog -l "$plain" -S Maintainer 2>&1)
    [ "$got" = "$maintainer" ] || fail "the changelog's newest entry is by '$got', not the maintainer '$maintainer'"
}

# Built as Debian builds: stack protector, fortified calls, read-only
# relocations bound at load; and no compiler version strings in .comment.
check_hardening() {
    local binary=$1 dynamic symbols
    dynamic=$(readelf -d "$binary")
    symbols=$(readelf --dyn-syms -W "$binary")
    readelf -lW "$binary" | grep -q GNU_RELRO || fail "rodheat has no read-only relocations (-z relro)"
    grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "rodheat does not bind at load (-z now)"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "rodheat has no stack protector"
    grep -Eq '__[a-z_]+_chk(@|$| )' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" \
        || fail "rodheat calls no fortified C library function (-D_FORTIFY_SOURCE)"
    if readelf -SW "$binary" | grep -q ' \.comment '; then
        fail "rodheat keeps a .comment section"
    fi
    run_hardening_check "$binary"
}

# Debian's own verdict (devscripts).  A program is marked for control-flow
# protection only when every object linked into it is, the C library's
# start files included; Debian 12's are not, so there its mark cannot be
# checked, and the program's code is checked for the marks the compiler
# puts at each indirect branch target instead.
run_hardening_check() {
    local binary=$1 options=() output
    need_tools hardening-check objdump || return
    local start_files
    start_files=$(gcc -print-file-name=Scrt1.o 2>/dev/null)
    if [ -f "$start_files" ] && ! readelf -n "$start_files" | grep -q 'x86 feature: IBT'; then
        options+=(--nocfprotection)
        [ "$(objdump -d "$binary" | grep -c endbr64)" -gt 100 ] \
            || fail "$binary has no control-flow protection marks (-fcf-protection)"
    fi
    # Debian 13's hardening-check also looks for branch protection, which
    # only arm64 has.
    local usage
    usage=$(hardening-check --help 2>&1 || true)
    if [ "$(dpkg --print-architecture)" != arm64 ] && grep -q -- --nobranchprotection <<<"$usage"; then
        options+=(--nobranchprotection)
    fi
    output=$(hardening-check "${options[@]}" "$binary" 2>&1) || fail "hardening-check fails:
$output"
}

check_deb() {
    local deb row field want got
    deb=$(make_deb) || { fail "no package"; return; }

    local rows=(
        "Package=rodheat"
        "Version=$version"
        "Architecture=$(dpkg --print-architecture)"
        "Section=education"
    )
    for row in "${rows[@]}"; do
        field=${row%%=*}
        want=${row#*=}
        got=$(dpkg-deb -f "$deb" "$field")
        [ "$got" = "$want" ] || fail "control field $field is '$got', not '$want'"
    done
    local maintainer
    maintainer=$(dpkg-deb -f "$deb" Maintainer)
    check_maintainer "$maintainer"

    local root="$scratch/root"
    dpkg-deb -x "$deb" "$root"

    # The names in Depends, alternatives included, without version bounds:
    # the fonts, and the package of every library the program links to.
    local depends names name library_packages
    depends=$(dpkg-deb -f "$deb" Depends)
    names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/:any//; s/^ *//; s/ *$//' | sort -u)
    library_packages=$(packages_of_libraries "$root/usr/bin/rodheat") || { fail "$library_packages"; library_packages=; }
    for name in "${required_depends[@]}" $library_packages; do
        grep -qxF "$name" <<<"$names" || fail "Depends does not name $name: $depends"
    done
    for name in "${forbidden_depends[@]}"; do
        if grep -qxF "$name" <<<"$names"; then fail "Depends names $name: $depends"; fi
    done

    check_doc_files "$root/usr/share/doc/rodheat" "$maintainer"
    check_hardening "$root/usr/bin/rodheat"

    # Exactly the expected files, owned by root, with the usual modes.
    local listing want_files got_files
    listing=$(dpkg-deb -c "$deb")
    want_files=$(printf '/usr/%s\n' "${expected_files[@]}" | sort)
    got_files=$(awk '$1 ~ /^-/ { sub(/^\./, "", $6); print $6 }' <<<"$listing" | sort)
    if [ "$got_files" != "$want_files" ]; then
        fail "the package holds other files than expected:
$(diff <(echo "$want_files") <(echo "$got_files") || true)"
    fi
    local strangers
    strangers=$(awk '$2 != "root/root"' <<<"$listing")
    [ -z "$strangers" ] || fail "entries not owned by root: $strangers"
    local mode owner size date time path
    while read -r mode owner size date time path; do
        path=${path#.}
        case "$mode" in
            d*) [ "$mode" = drwxr-xr-x ] || fail "$path has mode $mode" ;;
            -*) if [ "$path" = /usr/bin/rodheat ]; then want=-rwxr-xr-x; else want=-rw-r--r--; fi
                [ "$mode" = "$want" ] || fail "$path has mode $mode, not $want" ;;
            *) fail "unexpected entry $path ($mode)" ;;
        esac
    done <<<"$listing"
}

# Fails unless every named program is on PATH: a check that cannot run must
# not pass.
need_tools() {
    local tool missing=0
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { fail "$tool is missing"; missing=1; }
    done
    return "$missing"
}

check_lintian() {
    need_tools lintian || return
    local deb output
    deb=$(make_deb) || { fail "no package"; return; }
    # Info tags are printed for the record; errors and warnings fail.
    output=$(lintian --info --tag-display-limit 0 "$deb" 2>&1) || true
    echo "$output"
    if grep -Eq '^[EW]: ' <<<"$output"; then
        fail "lintian reports errors or warnings:
$(grep -E '^[EW]: ' <<<"$output")"
    fi
}

# The software catalog a distribution makes from the package, as
# `appstreamcli compose` writes it for software centres.
check_catalog() {
    need_tools appstreamcli || return
    local deb root="$scratch/root" out="$scratch/catalog" output catalog xml
    deb=$(make_deb) || { fail "no package"; return; }
    dpkg-deb -x "$deb" "$root"
    if ! output=$(appstreamcli compose --no-color --no-net --origin=rodheat --prefix=/usr \
            --result-root="$out" --hints-dir="$scratch/hints" "$root" 2>&1); then
        fail "appstreamcli compose failed: $output"
        return
    fi
    catalog=$(find "$out" -name 'rodheat.xml.gz' -print -quit)
    [ -n "$catalog" ] || { fail "appstreamcli compose wrote no catalog: $output"; return; }
    xml=$(gzip -dc "$catalog")
    # The report's first document lists every hint the composer knows; the
    # next one what it found wrong with each unit it read.
    local report hints
    report=$(find "$scratch/hints" -name '*.hints.yaml' -print -quit)
    if [ -z "$report" ]; then
        fail "appstreamcli compose wrote no report"
    else
        hints=$(awk '/^---/ { document++; next } document >= 2' "$report")
        # Each hint is a "- tag:" with its variables; Debian 12's composer
        # calls the <developer> element of AppStream 1.0 unknown.
        local older=0
        appstream_before_1_0 && older=1
        if [ "$(awk -v older="$older" '
                /^ *- tag: / { if (tag != "" && !known) n++; tag = $3; known = 0; next }
                older && tag == "asv-unknown-tag" && /^ *hint: developer$/ { known = 1 }
                END { if (tag != "" && !known) n++; print n + 0 }' <<<"$hints")" != 0 ]; then
            fail "appstreamcli compose has hints about the package:
$hints"
        fi
    fi

    # A list whose items all went to other languages is left empty.
    if grep -Eq '<ul[^>]*/>|<ul[^>]*>[[:space:]]*</ul>' <<<"$xml"; then
        fail "the catalog has an empty list in a description"
    fi
    if grep -q '<lang percentage="0">' <<<"$xml"; then
        fail "the catalog says a language is 0 % translated: $(grep '<lang ' <<<"$xml")"
    fi
    grep -q '<lang percentage="100">cs</lang>' <<<"$xml" || fail "the catalog does not give Czech as fully translated"

    # The catalog holds one description per language: untranslated (Czech),
    # Slovak and English, each with its paragraph and the three items of its
    # list, and the release notes in the same three.
    local descriptions language want got
    descriptions=$(awk '
        /<release[ >]/ { where = "release" }
        /<\/release>/ { where = "" }
        match($0, /<description( xml:lang="[^"]*")?>/) {
            language = substr($0, RSTART, RLENGTH)
            sub(/^<description( xml:lang=")?/, "", language); sub(/"?>$/, "", language)
            if (language == "") language = "-"
            paragraphs = items = 0; open = 1
        }
        open && /<p[ >]/ { paragraphs++ }
        open && /<li[ >]/ { items++ }
        open && /<\/description>/ { print (where == "" ? "component" : where), language, paragraphs, items; open = 0 }
    ' <<<"$xml")
    for language in - sk en; do
        want="component $language 1 3"
        grep -qxF "$want" <<<"$descriptions" \
            || fail "the catalog has no description '$language' with 1 paragraph and 3 items: $descriptions"
        grep -qx "release $language [1-9][0-9]* 0" <<<"$descriptions" \
            || fail "the catalog's release has no notes '$language': $descriptions"
    done
    grep -q '<name xml:lang="sk">Vedenie tepla v tyči</name>' <<<"$xml" || fail "the catalog has no Slovak name"
    grep -q '<summary xml:lang="sk">' <<<"$xml" || fail "the catalog has no Slovak summary"
    grep -q '<keywords xml:lang="sk">' <<<"$xml" || fail "the catalog has no Slovak keywords"
    got=$(sed -n 's/.*<release [^>]*version="\([^"]*\)".*/\1/p' <<<"$xml" | head -n 1)
    [ "$got" = "$version" ] || fail "the catalog's newest release is '$got', not $version"
}

check_reuse() {
    need_tools reuse || return
    [ -d "$source_dir" ] || { fail "no source folder given"; return; }
    local output tree=$source_dir
    # Outside a git checkout (an unpacked source tarball) reuse reads every
    # file, the build folders' too: it reads a copy without them.
    if ! git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        tree=$scratch/reuse-tree
        mkdir -p "$tree"
        tar -C "$source_dir" --exclude=./build --exclude='./obj-*' --exclude=./debian/rodheat -cf - . | tar -C "$tree" -xf -
    fi
    output=$(cd "$tree" && reuse lint 2>&1) || fail "reuse lint fails:
$output"
}

# One version and one release date everywhere a reader or a tool meets them.
check_version() {
    local date=${RODHEAT_RELEASE_DATE:?RODHEAT_RELEASE_DATE}
    [ -d "$source_dir" ] || { fail "no source folder given"; return; }
    local got got_date entry
    got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$build/rodheat" --version 2>&1) || fail "rodheat --version failed: $got"
    [ "$got" = "rodheat $version" ] || fail "rodheat --version prints '$got', not 'rodheat $version'"

    local metainfo="$source_dir/packaging/$app_id.metainfo.xml"
    entry=$(grep -m 1 '<release ' "$metainfo")
    got=$(sed -n 's/.*version="\([^"]*\)".*/\1/p' <<<"$entry")
    got_date=$(sed -n 's/.*date="\([^"]*\)".*/\1/p' <<<"$entry")
    [ "$got $got_date" = "$version $date" ] || fail "the newest AppStream release is '$got $got_date', not '$version $date'"

    entry=$(grep -m 1 '^Version ' "$source_dir/NEWS")
    [ "$entry" = "Version $version ($date)" ] || fail "NEWS begins with '$entry', not 'Version $version ($date)'"

    # The changelogs: the package's (as the build makes it) and Debian's,
    # whose upstream part is the version.
    local changelog
    for changelog in "$build/packaging/doc/changelog" "$source_dir/debian/changelog"; do
        got=$(dpkg-parsechangelog -l "$changelog" -S Version 2>&1)
        got_date=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F 2>&1)
        got=${got%-*}
        [ "$got $got_date" = "$version $date" ] || fail "$changelog: the newest entry is '$got $got_date', not '$version $date'"
    done

    local page
    for page in "$source_dir/man/en/rodheat.1" "$source_dir/man/cs/rodheat.1"; do
        entry=$(grep -m 1 '^\.TH ' "$page")
        [ "$(awk '{ print $4 }' <<<"$entry")" = "$date" ] || fail "$page is dated otherwise than $date: $entry"
        grep -qF "\"rodheat $version\"" <<<"$entry" || fail "$page names another version than $version: $entry"
    done
}

# Makes the source tarball into $scratch and prints its path.
make_dist() {
    local tarball="$scratch/rodheat-$version.tar.xz"
    bash "$source_dir/scripts/make-dist.sh" "$source_dir" "$tarball" "rodheat-$version" >"$scratch/dist.log" 2>&1 \
        || { cat "$scratch/dist.log" >&2; return 1; }
    echo "$tarball"
}

# The tarball holds every tracked file and nothing else.
check_source() {
    need_tools git tar xz || return
    git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 \
        || { echo "$source_dir is not a git work tree: no tracked files to compare with"; exit 77; }
    local tarball listing tracked
    tarball=$(make_dist) || { fail "no source tarball"; return; }
    listing=$(tar -tJf "$tarball" | grep -v '/$' | sort)
    tracked=$(cd "$source_dir" && git ls-files | while IFS= read -r f; do [ -e "$f" ] && echo "rodheat-$version/$f"; done | sort)
    if [ "$listing" != "$tracked" ]; then
        fail "the source tarball holds other files than git tracks:
$(diff <(echo "$tracked") <(echo "$listing") | head -n 20)"
    fi
    echo "source tarball: $(wc -l <<<"$listing") files, $(du -k "$tarball" | cut -f1) kB"
}

# Unpacks the source tarball as the orig tarball into $scratch/src and makes
# the Debian source package there; prints the .dsc's path.
make_dsc() {
    local tarball dir="$scratch/src"
    tarball=$(make_dist) || return 1
    mkdir -p "$dir"
    local debian_version
    debian_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
    cp "$tarball" "$dir/rodheat_$version.orig.tar.xz"
    tar -xJf "$tarball" -C "$dir"
    (cd "$dir" && dpkg-source -b "rodheat-$version") >"$scratch/dpkg-source.log" 2>&1 \
        || { cat "$scratch/dpkg-source.log" >&2; return 1; }
    echo "$dir/rodheat_$debian_version.dsc"
}

# lintian --pedantic with every tag shown: none may be left (overridden
# tags carry their reason in debian/).
lintian_no_tag() {
    local output
    output=$(lintian --pedantic --info --tag-display-limit 0 "$@" 2>&1) || true
    output=$(grep -E '^[A-Z]: ' <<<"$output" || true)
    [ -z "$output" ] || fail "lintian reports on $(basename "$1"):
$output"
}

check_debsrc() {
    need_tools dpkg-source lintian git || return
    git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 \
        || { echo "$source_dir is not a git work tree"; exit 77; }
    local dsc
    dsc=$(make_dsc) || { fail "dpkg-source could not make the source package"; return; }
    [ -f "$dsc" ] || { fail "no $dsc"; return; }
    lintian_no_tag "$dsc"
}

# apt_mirror SUITE: the mirror this machine takes SUITE from.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/apt-mirror.sh"

check_chroot() {
    if [ -z "${RODHEAT_DEB_ROOT:-}" ]; then
        echo "RODHEAT_DEB_ROOT is not set: not trying the package in a fresh Debian root"
        exit 77
    fi
    need_tools debootstrap chroot || return
    # This machine's own release, from its own mirror.
    local suite=${RODHEAT_DEB_SUITE:-$(. /etc/os-release && echo "${VERSION_CODENAME:-}")}
    [ -n "$suite" ] || { fail "this machine names no release (VERSION_CODENAME; set RODHEAT_DEB_SUITE)"; return; }
    local deb mirror=${RODHEAT_DEB_MIRROR:-}
    if [ -z "$mirror" ]; then
        mirror=$(apt_mirror "$suite") \
            || { fail "no apt source of this machine names a mirror for $suite (set RODHEAT_DEB_MIRROR)"; return; }
    fi
    deb=$(make_deb) || { fail "no package"; return; }

    mkdir -p "$RODHEAT_DEB_ROOT"
    chroot_dir=$(mktemp -d "$RODHEAT_DEB_ROOT/$suite.XXXXXX")
    echo "debootstrap into $chroot_dir from $mirror"
    debootstrap --variant=minbase "$suite" "$chroot_dir" "$mirror" >"$scratch/debootstrap.log" 2>&1 \
        || { tail -n 30 "$scratch/debootstrap.log" >&2; fail "debootstrap failed"; return; }

    cp "$deb" "$chroot_dir/tmp/"
    # Recommends left out: what Depends brings must be enough to start.
    chroot "$chroot_dir" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "/tmp/$(basename "$deb")" >"$scratch/apt.log" 2>&1 \
        || { tail -n 30 "$scratch/apt.log" >&2; fail "apt-get could not install the package"; return; }

    # Every library of the program and of the platform plug-ins it needs.
    local missing
    missing=$(chroot "$chroot_dir" sh -c '
        for f in /usr/bin/rodheat /usr/lib/*/qt6/plugins/platforms/libqxcb.so \
                 /usr/lib/*/qt6/plugins/platforms/libqoffscreen.so; do
            [ -e "$f" ] || { echo "$f: not there"; continue; }
            ldd "$f" | grep "not found" | sed "s|^|$f: |"
        done')
    [ -z "$missing" ] || fail "missing in the fresh root: $missing"

    # Started, the program must still be running 2 s later.
    chroot "$chroot_dir" env -i PATH=/usr/bin:/bin HOME=/tmp XDG_RUNTIME_DIR=/tmp QT_QPA_PLATFORM=offscreen \
        rodheat >"$scratch/run.log" 2>&1 &
    local pid=$!
    sleep 2
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" || true
    else
        wait "$pid" || true
        fail "rodheat ended at once in the fresh root: $(cat "$scratch/run.log")"
    fi
    if grep -Eiq 'not found|cannot load|could not load|error while loading' "$scratch/run.log"; then
        fail "rodheat reported a loading problem: $(cat "$scratch/run.log")"
    fi

    build_in_root "$deb"
}

# The source package built in the same root, as a build daemon builds it:
# its build dependencies from the archive, then dpkg-buildpackage with the
# tests.  The .deb it makes is checked here and installed there.
build_in_root() {
    local cpack_deb=$1 dsc
    git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1         || { fail "$source_dir is not a git work tree: no source package to build"; return; }
    dsc=$(make_dsc) || { fail "dpkg-source could not make the source package"; return; }
    lintian_no_tag "$dsc"
    local start=$SECONDS
    mkdir -p "$chroot_dir/build"
    cp "$scratch"/src/rodheat_* "$chroot_dir/build/"
    chroot "$chroot_dir" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends build-essential dpkg-dev >"$scratch/build-deps.log" 2>&1 \
        && chroot "$chroot_dir" env DEBIAN_FRONTEND=noninteractive \
            apt-get build-dep -y --no-install-recommends "/build/$(basename "$dsc")" >>"$scratch/build-deps.log" 2>&1 \
        || { tail -n 30 "$scratch/build-deps.log" >&2; fail "the build dependencies could not be installed"; return; }
    echo "build dependencies installed in $((SECONDS - start)) s"
    start=$SECONDS
    chroot "$chroot_dir" sh -c "cd /build && dpkg-source -x $(basename "$dsc") src >/dev/null && cd src &&
        env -i PATH=/usr/bin:/bin HOME=/tmp LANG=C.UTF-8 DEB_BUILD_OPTIONS=parallel=$(nproc) dpkg-buildpackage -us -uc" \
        >"$scratch/dpkg-buildpackage.log" 2>&1 \
        || { tail -n 40 "$scratch/dpkg-buildpackage.log" >&2; fail "dpkg-buildpackage failed in the fresh root"; return; }
    echo "dpkg-buildpackage in $((SECONDS - start)) s"
    grep -q '100% tests passed' "$scratch/dpkg-buildpackage.log" || fail "the build ran no tests, or not all passed"

    local deb
    deb=$(ls "$chroot_dir"/build/rodheat_*_"$(dpkg --print-architecture)".deb 2>/dev/null | head -n 1)
    [ -f "$deb" ] || { fail "dpkg-buildpackage made no .deb"; return; }
    echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) kB"
    lintian_no_tag "$deb"
    local root="$scratch/built"
    dpkg-deb -x "$deb" "$root"
    run_hardening_check "$root/usr/bin/rodheat"

    # The same files as the CPack package, and Debian's own changelog and
    # lintian overrides.
    local files_cpack files_deb
    files_cpack=$(dpkg-deb -c "$cpack_deb" | awk '$1 ~ /^-/ { print $6 }' | sort)
    files_deb=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { print $6 }' | grep -vxE '\./usr/share/(doc/rodheat/changelog\.Debian\.gz|lintian/overrides/rodheat)' | sort)
    [ "$files_cpack" = "$files_deb" ] || fail "the two packages hold different files:
$(diff <(echo "$files_cpack") <(echo "$files_deb") || true)"
    local field names_cpack names_deb
    for field in Depends Recommends Section; do
        names_cpack=$(dpkg-deb -f "$cpack_deb" "$field" | tr ',' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | sort)
        names_deb=$(dpkg-deb -f "$deb" "$field" | tr ',' '\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | sort)
        [ "$names_cpack" = "$names_deb" ] || fail "$field differs: CPack '$names_cpack', dpkg-buildpackage '$names_deb'"
    done

    # Installed over the CPack package: --version and --help with no display.
    chroot "$chroot_dir" env DEBIAN_FRONTEND=noninteractive dpkg -i "/build/$(basename "$deb")" >"$scratch/dpkg-i.log" 2>&1 \
        || { cat "$scratch/dpkg-i.log" >&2; fail "the built package does not install"; return; }
    local got
    got=$(chroot "$chroot_dir" env -i PATH=/usr/bin:/bin rodheat --version 2>&1) || fail "rodheat --version failed: $got"
    [ "$got" = "rodheat $version" ] || fail "the installed rodheat --version prints '$got'"
    got=$(chroot "$chroot_dir" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 rodheat --help 2>&1) || fail "rodheat --help failed: $got"
    grep -q '^Usage: rodheat' <<<"$got" || fail "the installed rodheat --help prints: $(head -n 3 <<<"$got")"
}

case "$mode" in
    install) check_install ;;
    deb) check_deb ;;
    lintian) check_lintian ;;
    catalog) check_catalog ;;
    reuse) check_reuse ;;
    version) check_version ;;
    source) check_source ;;
    debsrc) check_debsrc ;;
    chroot) check_chroot ;;
    *) echo "unknown mode $mode" >&2; exit 2 ;;
esac

if [ "$failures" -gt 0 ]; then
    echo "$mode: $failures problem(s)" >&2
    exit 1
fi
echo "$mode: all checks passed"
