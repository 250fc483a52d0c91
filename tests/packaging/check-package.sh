#!/usr/bin/env bash
# Checks how rodheat installs, from a build tree in which rodheat is built.
#
#   check-package.sh install BUILD_DIR VERSION
#       `cmake --install` into a scratch prefix: the program, a desktop entry
#       that desktop-file-validate accepts, AppStream data that
#       `appstreamcli validate --no-net --strict` accepts, and the icon at
#       every size, each PNG really of the size its folder names.
#   check-package.sh deb BUILD_DIR VERSION
#       `cpack -G DEB` into a scratch folder: the file name, the control
#       fields, the dependencies an administrator relies on, and exactly the
#       files the package should hold.
#   check-package.sh chroot BUILD_DIR VERSION
#       Only when RODHEAT_DEB_ROOT names a folder (otherwise it reports itself
#       skipped with status 77): makes a clean Debian 12 root there with
#       debootstrap (mirror: RODHEAT_DEB_MIRROR, http://deb.debian.org/debian
#       by default), installs the package with apt-get and starts the program
#       on the offscreen platform.  Needs network access to the mirror and
#       takes a few minutes.
set -euo pipefail
export PATH="$PATH:/usr/sbin:/sbin"
export LC_ALL=C.UTF-8

mode=${1:?mode: install, deb or chroot}
build=$(cd "${2:?build directory}" && pwd)
version=${3:?project version}

app_id=cz.rodheat.rodheat
icon_sizes=(32 48 64 128 256)
# Every file the program installs, relative to the prefix.
expected_files=(
    bin/rodheat
    "share/applications/$app_id.desktop"
    "share/metainfo/$app_id.metainfo.xml"
    "share/icons/hicolor/scalable/apps/$app_id.svg"
)
for size in "${icon_sizes[@]}"; do
    expected_files+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
# Packages the .deb must depend on: the libraries it links to and the fonts
# that stand in for the design's.
required_depends=(libqt6widgets6 libpulse0 libjpeg62-turbo fonts-liberation)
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
        "Categories=Education;Science;Physics;"
    )
    for row in "${rows[@]}"; do
        key=${row%%=*}
        want=${row#*=}
        got=$(desktop_value "$file" "$key")
        [ "$got" = "$want" ] || fail "$file: $key is '$got', not '$want'"
    done
    for key in Comment "Comment[en]" Keywords; do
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
    if ! output=$(appstreamcli validate --no-net --strict "$file" 2>&1); then
        fail "appstreamcli validate rejects $file: $output"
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
    [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "the package names no maintainer"

    # The names in Depends, alternatives included, without version bounds.
    local depends names name
    depends=$(dpkg-deb -f "$deb" Depends)
    names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/:any//; s/^ *//; s/ *$//' | sort -u)
    for name in "${required_depends[@]}"; do
        grep -qxF "$name" <<<"$names" || fail "Depends does not name $name: $depends"
    done
    for name in "${forbidden_depends[@]}"; do
        if grep -qxF "$name" <<<"$names"; then fail "Depends names $name: $depends"; fi
    done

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

check_chroot() {
    if [ -z "${RODHEAT_DEB_ROOT:-}" ]; then
        echo "RODHEAT_DEB_ROOT is not set: not trying the package in a fresh Debian 12 root"
        exit 77
    fi
    local tool
    for tool in debootstrap chroot; do
        command -v "$tool" >/dev/null || { fail "$tool is missing"; return; }
    done
    local deb mirror=${RODHEAT_DEB_MIRROR:-http://deb.debian.org/debian}
    deb=$(make_deb) || { fail "no package"; return; }

    mkdir -p "$RODHEAT_DEB_ROOT"
    chroot_dir=$(mktemp -d "$RODHEAT_DEB_ROOT/bookworm.XXXXXX")
    echo "debootstrap into $chroot_dir from $mirror"
    debootstrap --variant=minbase bookworm "$chroot_dir" "$mirror" >"$scratch/debootstrap.log" 2>&1 \
        || { tail -n 30 "$scratch/debootstrap.log" >&2; fail "debootstrap failed"; return; }

    cp "$deb" "$chroot_dir/tmp/"
    # Recommends left out: what Depends brings must be enough to start.
    chroot "$chroot_dir" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "/tmp/$(basename "$deb")" >"$scratch/apt.log" 2>&1 \
        || { tail -n 30 "$scratch/apt.log" >&2; fail "apt-get could not install the package"; return; }

    # Every library of the program and of the Qt plug-ins it may load.
    local missing
    missing=$(chroot "$chroot_dir" sh -c '
        for f in /usr/bin/rodheat /usr/lib/*/qt6/plugins/platforms/libqxcb.so \
                 /usr/lib/*/qt6/plugins/platforms/libqoffscreen.so; do
            [ -e "$f" ] || { echo "$f: not there"; continue; }
            ldd "$f" | grep "not found" | sed "s|^|$f: |"
        done')
    [ -z "$missing" ] || fail "missing in the fresh root: $missing"
    [ -f "$chroot_dir/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Regular.ttf" ] \
        || fail "Liberation Sans Narrow is not installed in the fresh root"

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
}

case "$mode" in
    install) check_install ;;
    deb) check_deb ;;
    chroot) check_chroot ;;
    *) echo "unknown mode $mode" >&2; exit 2 ;;
esac

if [ "$failures" -gt 0 ]; then
    echo "$mode: $failures problem(s)" >&2
    exit 1
fi
echo "$mode: all checks passed"
