#!/bin/bash
# `make dist`: the zip and the per-user installer of the Windows build, into build/dist/.
#   scripts/dist.sh BUILD_DIR OUT_DIR
# The version comes from the program's version resource, as everywhere else.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
out="$2"
version="$(sed -n 's/.*VALUE "FileVersion", "\([0-9.]*\)".*/\1/p' "$root/res/version.rc")"
short="${version%.*}"
name="Torvane-$short"
stage="$out/$name"

rm -rf "$stage" "$out/$name.zip" "$out/$name.msi" "$out"/.gsf-save-*
mkdir -p "$stage/licenses"
cp "$build/Torvane.exe" "$build/torvane-cli.exe" "$build/Torvane.chm" "$stage/"
# The libraries the programs load from beside themselves.
for dll in "$build"/*.dll; do
    [ -e "$dll" ] && cp "$dll" "$stage/"
done
# The read-me for Windows' Notepad: UTF-8 with its mark, CR LF.
printf '\xef\xbb\xbf' >"$stage/README-ja.txt"
sed "s/@VERSION@/$short/; s/\$/\r/" "$root/dist/README-ja.txt" >>"$stage/README-ja.txt"
# The licences of what the programs carry or load: Debian's copyright files of the libraries,
# and the LGPL they refer to.
for package in libgcrypt-mingw-w64-dev libgpg-error-mingw-w64-dev nlohmann-json3-dev; do
    copyright="/usr/share/doc/$package/copyright"
    [ -e "$copyright" ] && sed 's/$/\r/' "$copyright" >"$stage/licenses/$package.txt"
done
[ -e /usr/share/common-licenses/LGPL-2.1 ] && sed 's/$/\r/' /usr/share/common-licenses/LGPL-2.1 >"$stage/licenses/LGPL-2.1.txt"

(cd "$out" && python3 -m zipfile -c "$name.zip" "$name")

python3 - "$root/dist/torvane.wxs" "$stage" "$short" "$out/$name.wxs" <<'PY'
import os, sys, uuid
template, stage, version, target = sys.argv[1:]
space = uuid.UUID("5b0f6c8e-2d3a-4c7e-9f1b-7a2e4d6c8b10")
# Start-menu entries, made by the files they open.
# ASCII names: wixl 0.101 crashes making the short name of any other.
SHORTCUTS = {"Torvane.exe": "Torvane", "Torvane.chm": "Torvane Manual"}

def components(folder, prefix):
    rows, refs = [], []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            continue
        ident = prefix + "".join(c if c.isalnum() else "_" for c in name)
        guid = str(uuid.uuid5(space, prefix + name)).upper()
        shortcut = SHORTCUTS.get(name)
        inner = (f'>\n          <Shortcut Id="{ident}_menu" Directory="MenuDir" Name="{shortcut}" '
                 f'WorkingDirectory="INSTALLDIR" Advertise="no"/>\n        </File>' if shortcut else "/>")
        source = os.path.relpath(path, os.path.dirname(target))
        rows.append(f'      <Component Id="{ident}" Guid="{guid}">\n'
                    f'        <File Id="{ident}" Name="{name}" Source="{source}" KeyPath="yes"{inner}\n'
                    f'      </Component>')
        refs.append(f'      <ComponentRef Id="{ident}"/>')
    return rows, refs

files, refs = components(stage, "F_")
licenses, license_refs = components(os.path.join(stage, "licenses"), "L_")
text = open(template, encoding="utf-8").read()
text = (text.replace("@VERSION@", version).replace("@STAGE@", os.path.relpath(stage, os.path.dirname(target))).replace("@FILES@", "\n".join(files))
        .replace("@LICENSES@", "\n".join(licenses)).replace("@REFS@", "\n".join(refs + license_refs)))
open(target, "w", encoding="utf-8").write(text)
PY
# wixl finds sources by paths relative to where it runs only.
(cd "$out" && wixl -o "$name.msi" "$name.wxs" 2>/dev/null)
rm -f "$out/$name.wxs"
echo "$out/$name.zip"
echo "$out/$name.msi"
