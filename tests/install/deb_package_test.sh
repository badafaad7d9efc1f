#!/bin/sh
# Builds the Debian package into a scratch folder and checks its name, its
# control fields and that it carries exactly the installed files, under /usr.
# Usage: deb_package_test.sh BUILD_DIR INSTALLED_FILES VERSION WORK_DIR
set -eu
build=$1 expected=$2 version=$3 work=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" ||
  { cat "$work/cpack.log" >&2; fail "cpack"; }
deb="$work/zorvane_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$work")"

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort >"$work/packaged"
LC_ALL=C sort "$expected" | diff -u - "$work/packaged" || fail "the package's files differ from $expected"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zorvane ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = electronics ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
for library in libgtk-3 libgtkmm-3.0 libc6; do
  case "$depends" in
    *"$library"*) ;;
    *) fail "Depends does not name $library: $depends" ;;
  esac
done
echo "$deb: all checks passed"
