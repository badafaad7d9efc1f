#!/bin/sh
# Builds the Debian packages into a scratch folder and checks their names, their
# control fields, that between them they carry exactly the installed files,
# under /usr, that lintian finds them hardened, and that both install and
# remove cleanly (in a scratch dpkg root: the libraries are not in its database).
# Usage: deb_package_test.sh BUILD_DIR INSTALLED_FILES VERSION WORK_DIR
set -eu
build=$1 expected=$2 version=$3 work=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
arch=$(dpkg --print-architecture)
cli_deb="$work/zorvane-cli_${version}_$arch.deb"
window_deb="$work/zorvane_${version}_$arch.deb"
for deb in "$cli_deb" "$window_deb"; do
  [ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$work")"
done

files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort; }
files "$cli_deb" >"$work/cli_files"
files "$window_deb" >"$work/window_files"
LC_ALL=C sort "$work/cli_files" "$work/window_files" >"$work/packaged"
LC_ALL=C sort "$expected" | diff -u - "$work/packaged" || fail "the packages' files differ from $expected"
# Each file goes with the program it is named after.
! grep -v zorvane-cli "$work/cli_files" || fail "zorvane-cli carries the window's files above"
! grep zorvane-cli "$work/window_files" || fail "zorvane carries the command line's files above"

field() { dpkg-deb -f "$1" "$2"; }
for deb in "$cli_deb" "$window_deb"; do
  [ "$(field "$deb" Version)" = "$version" ] || fail "$deb: Version: $(field "$deb" Version)"
  [ "$(field "$deb" Section)" = electronics ] || fail "$deb: Section: $(field "$deb" Section)"
  [ -n "$(field "$deb" Maintainer)" ] || fail "$deb: no Maintainer"
  [ -n "$(field "$deb" Homepage)" ] || fail "$deb: no Homepage"
done
[ "$(field "$cli_deb" Package)" = zorvane-cli ] || fail "Package: $(field "$cli_deb" Package)"
[ "$(field "$window_deb" Package)" = zorvane ] || fail "Package: $(field "$window_deb" Package)"

# The command line installs on a headless jig: no toolkit, no display library.
cli_depends=$(field "$cli_deb" Depends)
case "$cli_depends" in
  *libc6*) ;;
  *) fail "zorvane-cli's Depends does not name libc6: $cli_depends" ;;
esac
case "$cli_depends" in
  *gtk* | *gdk* | *atk* | *pango* | *cairo* | *libx11*) fail "zorvane-cli depends on a toolkit: $cli_depends" ;;
esac
# Loaded, not linked, for a registry on a server: named by hand.
case "$cli_depends" in
  *libpq5*) ;;
  *) fail "zorvane-cli's Depends does not name libpq5: $cli_depends" ;;
esac
window_depends=$(field "$window_deb" Depends)
for library in libgtk-3 libgtkmm-3.0 libc6; do
  case "$window_depends" in
    *"$library"*) ;;
    *) fail "zorvane's Depends does not name $library: $window_depends" ;;
  esac
done
[ "$(field "$window_deb" Recommends)" = zorvane-cli ] || fail "zorvane's Recommends: $(field "$window_deb" Recommends)"

# Built with Debian's hardening flags: fortify, stack protector, relro, bindnow.
command -v lintian >/dev/null || fail "lintian is not installed"
lintian --display-info "$cli_deb" "$window_deb" >"$work/lintian.log" 2>&1 || true
! grep 'hardening-' "$work/lintian.log" || fail "lintian finds the packages built without hardening"

root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
run_dpkg() { dpkg --root="$root" --force-not-root --log=/dev/null "$@" >>"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg $*"; }; }
# The command line alone, then the window beside it.
run_dpkg --force-depends -i "$cli_deb"
[ -x "$root/usr/bin/zorvane-cli" ] || fail "zorvane-cli installed no usr/bin/zorvane-cli"
run_dpkg --force-depends -i "$window_deb"
(cd "$root/usr" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) | diff -u "$work/packaged" - ||
  fail "the installed packages' files differ from the packaged ones"
run_dpkg -r zorvane
run_dpkg -r zorvane-cli
left=$(cd "$root" && find . -path ./var -prune -o ! -name . -print)
[ -z "$left" ] || fail "files left after removing both packages: $left"
dpkg --root="$root" --audit || fail "dpkg --audit after removing both packages"
echo "$cli_deb, $window_deb: all checks passed"
