#!/bin/sh
# Installs the build into a scratch DESTDIR and checks it with the tools that
# read it: the desktop's menu, the software centres, man and bash-completion.
# Usage: install_tree_test.sh BUILD_DIR INSTALLED_FILES VERSION WORK_DIR
set -eu
build=$1 expected=$2 version=$3 work=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
prefix=/usr/local
DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >"$work/install.log"
[ -d "$work/root$prefix" ] || fail "DESTDIR $work/root was not honoured"
cd "$work/root$prefix"

# Exactly the listed files: a missing one or a stray one fails.
find . ! -type d | sed 's|^\./||' | LC_ALL=C sort >"$work/installed"
LC_ALL=C sort "$expected" | diff -u - "$work/installed" || fail "installed files differ from $expected"

[ -x bin/zorvane ] || fail "bin/zorvane is not executable"
[ "$(bin/zorvane-cli --version)" = "zorvane-cli $version" ] || fail "the installed zorvane-cli does not run"

desktop=share/applications/org.zorvane.Zorvane.desktop
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"

appstreamcli validate --no-net share/metainfo/org.zorvane.Zorvane.metainfo.xml ||
  fail "appstreamcli validate"
# The tree as a whole: the metainfo's launchable is the installed desktop file.
appstreamcli validate-tree --no-net . || fail "appstreamcli validate-tree"

changelog_version=$(gzip -dc share/doc/zorvane/changelog.gz | dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$version" ] || fail "newest entry in the changelog is '$changelog_version', the project is $version"
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' share/metainfo/org.zorvane.Zorvane.metainfo.xml | head -n 1)
[ "$newest" = "$version" ] || fail "newest release in the metainfo is '$newest', the project is $version"

# The icon loads through the same SVG loader the icon theme uses.
gdk-pixbuf-thumbnailer -s 48 share/icons/hicolor/scalable/apps/org.zorvane.Zorvane.svg "$work/icon.png" ||
  fail "the icon does not load as SVG"

for page in share/man/man*/*; do
  warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man cannot show $page"
  [ -z "$warnings" ] || fail "man warns about $page: $warnings"
done

for completion in share/bash-completion/completions/*; do
  [ -e "$completion" ] || continue
  bash -n "$completion" || fail "$completion is not valid bash"
done
echo "install tree in $work/root$prefix: all checks passed"
