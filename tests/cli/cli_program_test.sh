#!/bin/sh
# The built program itself: no toolkit linked, its version, and its statuses
# where no chip is needed.
# Usage: cli_program_test.sh ZORVANE_CLI VERSION
set -u
program=$1 version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

libraries=$(ldd "$program") || fail "ldd $program"
case "$libraries" in
  *libgtk* | *libgdk*) fail "$program links the toolkit: $libraries" ;;
esac

[ "$("$program" --version)" = "zorvane-cli $version" ] || fail "--version: $("$program" --version)"
"$program" --help >/dev/null || fail "--help ends with status $?"
"$program" flash --help | grep -q -- '--fresh-uuid' || fail "flash --help does not list --fresh-uuid"
"$program" bogus 2>/dev/null
[ $? -eq 2 ] || fail "an unknown command does not end with status 2"

# A missing bus is a device failure, status 1, its hint naming the option.
message=$("$program" --device /dev/zorvane-no-such-bus read 2>&1 >/dev/null)
[ $? -eq 1 ] || fail "a missing device does not end with status 1"
case "$message" in
  "zorvane-cli: cannot read the chip: Could not open /dev/zorvane-no-such-bus: No such file or directory."*"--device"*) ;;
  *) fail "missing device: $message" ;;
esac

# Without a terminal the flash is refused before anything is touched.
image=$(mktemp)
trap 'rm -f "$image"' EXIT
# One byte 0xFF: an erased image, no HAT data, no problems.
printf '\377' >"$image"
message=$("$program" --device /dev/zorvane-no-such-bus flash "$image" 2>&1 </dev/null)
[ $? -eq 2 ] || fail "a flash without a terminal and without --yes does not end with status 2"
case "$message" in
  "zorvane-cli: note: $image holds no HAT data: The image is blank (every byte 0xFF)."*) ;;
  *) fail "the note on a blank image: $message" ;;
esac
# An empty file is nothing to flash, whatever the terminal and --yes say.
: >"$image"
message=$("$program" --device /dev/zorvane-no-such-bus flash --yes "$image" 2>&1 </dev/null)
[ $? -eq 1 ] || fail "a flash of an empty file does not end with status 1"
case "$message" in
  *"zorvane-cli: nothing to flash: $image holds no data."*) ;;
  *) fail "flash of nothing: $message" ;;
esac

# Output that does not reach standard output is a failure with its reason: once
# status 0 and no word.
for target in full closed; do
  if [ $target = full ]; then
    message=$("$program" --version 2>&1 >/dev/full)
  else
    message=$("$program" --version 2>&1 >&-)
  fi
  [ $? -eq 1 ] || fail "--version to a $target standard output does not end with status 1"
  case "$message" in
    "zorvane-cli: could not write to standard output: "?*) ;;
    *) fail "--version to a $target standard output: $message" ;;
  esac
done
# A failed build in a pipe leaves decode nothing: the pipe fails too.
message=$("$program" build -o - 2>/dev/null | "$program" decode - 2>&1 >/dev/null)
[ $? -eq 1 ] || fail "a failed build -o - | decode - does not end with status 1"
case "$message" in
  *"zorvane-cli: standard input: the file is empty."*) ;;
  *) fail "decode of a failed build: $message" ;;
esac
echo "zorvane-cli: all checks passed"
