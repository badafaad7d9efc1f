#!/bin/sh
# What the documents tell a user before they install: the parts and features
# every description names, the README's folder map, the man page's headings.
# Usage: docs_test.sh SOURCE_DIR
set -u
src=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

# The README's first paragraph, each man page's description, the metainfo and
# both package descriptions.
readme_intro=$(awk 'NR > 2 && /^$/ { exit } NR > 2' "$src/README.md")
for doc in readme_intro "$src/data/man/zorvane.1" "$src/data/man/zorvane-cli.1" \
    "$src/data/org.zorvane.Zorvane.metainfo.xml" "$src/cmake/debian_package.cmake"; do
    if [ "$doc" = readme_intro ]; then text=$readme_intro; else text=$(cat "$doc"); fi
    text=$(printf '%s' "$text" | tr '\n' ' ' | sed 's/\\-/-/g')
    for word in 24C16 24CM01 "settings text" registry "write-protect line"; do
        case $text in *"$word"*) ;; *) fail "$doc does not name $word" ;; esac
    done
    case $text in *"to 24C256"*) fail "$doc still ends the parts at the 24C256" ;; esac
done
for word in production Production; do
    case $readme_intro in *"$word"*) found=1 ;; esac
done
[ "${found:-0}" = 1 ] || fail "the README's first paragraph does not name production"

# Every top-level folder of the source, in the README's folder map.
for folder in $(git -C "$src" ls-files | sed -n 's|/.*||p' | grep -v '^\.' | sort -u); do
    grep -q "^| \`$folder/\`\|^| .*\`$folder/\`" "$src/README.md" || fail "the README's folder map lacks $folder/"
done

# Each command of zorvane-cli(1) is a heading of its own line, its body below.
rendered=$(MANWIDTH=200 man -l "$src/data/man/zorvane-cli.1" 2>/dev/null | col -b)
printf '%s\n' "$rendered" | grep -q '^       erase \[--yes\] \[--wp-gpio LINE \[--wp-active-low\]\]$' ||
    fail "the erase heading of zorvane-cli(1) does not render on its own line"
echo "docs: all checks passed"
