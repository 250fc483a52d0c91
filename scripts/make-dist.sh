#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 rodheat developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the source tarball: exactly the files git tracks, as they are in the
# work tree (so that uncommitted edits are in it, and untracked files such as
# build folders are not), under one top folder, owned by root and dated by
# the last commit so that the same tree always gives the same tarball.
#
#   make-dist.sh SOURCE_DIR OUTPUT.tar.xz TOP_FOLDER
set -euo pipefail
source_dir=${1:?source folder}
output=${2:?output tarball}
top=${3:?top folder in the tarball}

cd "$source_dir"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 \
    || { echo "make-dist.sh: $source_dir is not a git work tree" >&2; exit 1; }
stamp=$(git log -1 --format=%ct)
list=$(mktemp)
trap 'rm -f "$list" "$output.part"' EXIT
# Tracked files still in the work tree (one deleted and not yet committed is
# left out), NUL-separated.
git ls-files -z | while IFS= read -r -d '' file; do
    [ -e "$file" ] || [ -L "$file" ] || continue
    printf '%s\0' "$file"
done >"$list"
tar --create --no-recursion --null --sort=name \
    --transform="s|^|$top/|" --owner=0 --group=0 --numeric-owner \
    --mode="u+rw,go+r,go-w" --mtime="@$stamp" --format=gnu --files-from="$list" \
    | xz -9 -T1 >"$output.part"
mv "$output.part" "$output"
echo "$output: $(tr -cd '\0' <"$list" | wc -c) files"
