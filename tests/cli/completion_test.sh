#!/bin/bash
# The bash completion of zorvane-cli, run as bash-completion runs it.
# Usage: completion_test.sh COMPLETION_FILE
set -u
completion=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion || fail "bash-completion is not installed"
# shellcheck disable=SC1090
source "$completion" || fail "$completion does not load"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch board.hex board.eep notes.txt overlay.dtbo

# Completes the line (the cursor at its end) and prints the candidates sorted, one a line.
complete_line() {
    COMP_LINE=$1
    COMP_POINT=${#COMP_LINE}
    read -r -a COMP_WORDS <<<"$COMP_LINE"
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _zorvane_cli zorvane-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}

expect() {
    local got
    got=$(complete_line "$1")
    [ "$got" = "$2" ] || fail "'$1' completes to '$got', not '$2'"
}

expect "zorvane-cli pr" "production"
expect "zorvane-cli --capacity 24c1" "$(printf '24c128\n24c16')"
expect "zorvane-cli --device /dev/i2c-1 --layout " "$(printf 'classic\nhat\nhatplus')"
expect "zorvane-cli --layout hat fl" "flash"
expect "zorvane-cli flash --f" "$(printf -- '--force\n--fresh-uuid')"
expect "zorvane-cli --capacity 24c5" "24c512"
expect "zorvane-cli --page-size " "$(printf '128\n16\n256\n32\n64\n8\nauto')"
expect "zorvane-cli --page-size 8 verify --range c" "$(printf 'chip\ncontent')"
expect "zorvane-cli flash b" "$(printf 'board.eep\nboard.hex')"
expect "zorvane-cli build --dt " "overlay.dtbo"
expect "zorvane-cli e" "$(printf 'edit\nerase')"
expect "zorvane-cli --layout hat build --gpio-s" "--gpio-slew"
expect "zorvane-cli build --gpio-slew " "$(printf '0\n1\n2')"
expect "zorvane-cli edit board.hex --set-custom 0 overlay.dtbo --f" "--fresh-uuid"
expect "zorvane-cli edit board.hex --cu" "--current-supply"
expect "zorvane-cli decode --s" "--settings"
expect "zorvane-cli decode --f" "--force"
expect "zorvane-cli read --f" "--force"
expect "zorvane-cli --address 0x51 production board.hex --l" "$(printf -- '--layout\n--log')"
expect "zorvane-cli production board.hex --serial-format x --wp" "$(printf -- "--wp-active-low\n--wp-gpio")"
expect "zorvane-cli erase --wp" "$(printf -- "--wp-active-low\n--wp-gpio")"
expect "zorvane-cli registry s" "show"
expect "zorvane-cli d" "$(printf 'decode\ndoctor')"
expect "zorvane-cli doctor --r" "--root"
expect "zorvane-cli pi-check --r" "--root"
echo "zorvane-cli completion: all checks passed"
