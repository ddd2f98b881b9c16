#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh made, with Debian's own
# tools and without installing it: lintian, the desktop entry, the AppStream
# metadata, the package's files against tests/package/layout.txt, and the
# programs run from the package unpacked into a scratch folder.
# BUILD_DIR names the build tree (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
app_id=io.github.pelmora.Pelmora
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
deb="$build_dir/pelmora_${version}_$(dpkg --print-architecture).deb"
[[ -n $version && -f $deb ]] || { echo "no package $deb: run scripts/package.sh" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# What the programs and tools write for the user (caches, runtime files)
# stays in the scratch folder too.
mkdir -m 700 "$scratch/home" "$scratch/runtime"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_CACHE_HOME="$scratch/home/.cache" XDG_CONFIG_HOME="$scratch/home/.config"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { echo "--- $*"; }

check "control fields of $deb"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "Version is not $version"
[[ $(dpkg-deb -f "$deb" Depends) == *fonts-ipafont-gothic* ]] || fail "no Depends on fonts-ipafont-gothic"
[[ $(dpkg-deb -f "$deb" Recommends) == qt6-translations-l10n ]] || fail "Recommends is not qt6-translations-l10n"

check "lintian"
# Errors and warnings fail; a warning kept on purpose needs an override with
# its reason. Lintian says once that it runs as root, which CI does.
if ! lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2); then
  fail "lintian found errors or warnings"
fi

check "the package's files against tests/package/layout.txt"
# Mode, owner and path of each entry; examples/ holds what the source tree's
# examples/ folder holds, so it is listed from there.
dpkg-deb -c "$deb" | awk '{ path = $6; for (i = 7; i <= NF; i++) path = path " " $i;
  sub(/^\.\//, "", path); print $1, $2, path }' | sort -k3 >"$scratch/actual"
{
  grep -v -e '^#' -e '^$' tests/package/layout.txt
  if [[ -d examples ]]; then
    echo "drwxr-xr-x root/root usr/share/doc/pelmora/examples/"
    (cd examples && find . -mindepth 1 -type d -printf 'drwxr-xr-x root/root usr/share/doc/pelmora/examples/%P/\n' &&
      find . -type f -printf '-rw-r--r-- root/root usr/share/doc/pelmora/examples/%P\n')
  fi
} | sort -k3 >"$scratch/expected"
diff -u "$scratch/expected" "$scratch/actual" || fail "the package's files differ from the expected layout (- expected, + packaged)"

dpkg-deb -x "$deb" "$scratch/root"
usr="$scratch/root/usr"

check "desktop-file-validate"
desktop-file-validate "$usr/share/applications/$app_id.desktop" || fail "the desktop entry is not valid"

check "appstreamcli validate --no-net"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" || fail "the AppStream metadata is not valid"
grep -q "<release version=\"$version\" date=\"[0-9-]*\">" "$usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the AppStream metadata has no release $version"

check "icons are PNG files of their folder's size"
for icon in "$usr"/share/icons/hicolor/*/apps/$app_id.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  [[ $(file -b "$icon") == "PNG image data, ${size/x/ x },"* ]] || fail "$icon is not a $size PNG"
done

check "changelog and manual pages name version $version"
zcat "$usr/share/doc/pelmora/changelog.gz" >"$scratch/changelog"
[[ $(dpkg-parsechangelog -l "$scratch/changelog" -S Version) == "$version" ]] ||
  fail "the changelog's newest entry is not $version"
for page in "$usr"/share/man/man1/*.1.gz "$usr"/share/man/ja/man1/*.1.gz; do
  zcat "$page" | grep -q "^\.TH .* \"Pelmora $version\"" || fail "${page#"$usr"/} does not name Pelmora $version"
done

check "pelmora-run from the package"
[[ $("$usr/bin/pelmora-run" --version) == "pelmora-run $version" ]] || fail "pelmora-run --version is not $version"
# The window's sample program runs to its stop, as the golden test expects.
(cd tests/batch/programs && "$usr/bin/pelmora-run" sample.pel) >"$scratch/sample.out" ||
  fail "pelmora-run sample.pel exited with $?"
diff -u --strip-trailing-cr tests/batch/expected/sample_plain.out "$scratch/sample.out" ||
  fail "pelmora-run sample.pel wrote another report"

check "the user guide is installed with its pictures, and its doc link resolves"
# The window opens share/pelmora/guide-ja.html beside its bin folder.
for file in guide-ja.html guide-ja.css screenshot.png screenshot-marks.png screenshot-width-marks.png \
  screenshot-cycle.png screenshot-assignment.png web-screenshot.png; do
  [[ -s $usr/share/pelmora/$file ]] || fail "usr/share/pelmora/$file is missing or empty"
done
[[ $(readlink -f "$usr/share/doc/pelmora/guide-ja.html") == "$usr/share/pelmora/guide-ja.html" ]] ||
  fail "usr/share/doc/pelmora/guide-ja.html does not lead to usr/share/pelmora/guide-ja.html"

check "Pelmora from the package starts"
# Still running after two seconds on the offscreen platform, so it started.
status=0
QT_QPA_PLATFORM=offscreen timeout 2 "$usr/bin/Pelmora" 2>"$scratch/window.err" || status=$?
if [[ $status != 124 ]]; then
  cat "$scratch/window.err" >&2
  fail "Pelmora ended with status $status within two seconds"
fi

if ((failures > 0)); then
  echo "$failures package checks failed" >&2
  exit 1
fi
echo "package checks passed: $deb"
