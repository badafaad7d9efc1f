# make run   installs what is missing, builds the two programs and starts the window
# make test  installs what is missing, builds everything and runs every test
# make fuzz  runs the fuzz targets for a bounded time
# make bench runs the benchmarks
# make install installs into $(DESTDIR)$(PREFIX) (default /usr/local), without apt
# make deb   builds the Debian packages zorvane-cli_VERSION_ARCH.deb and
#            zorvane_VERSION_ARCH.deb in this folder

BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
DESTDIR    ?=
# -noreset: the server would start over each time its last client left, turning
# away a test that connects just then.
XVFB        = xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96 -noreset"
# Each test run gets a new temporary folder of its own, open to all as /tmp is
# (the PostgreSQL tests run their server as another user): what an earlier run
# left under a process id that comes round again never meets a test.
FRESH_TMP   = TMPDIR=$$(mktemp -d /tmp/zorvane-tests.XXXXXX) && chmod 1777 $$TMPDIR && export TMPDIR &&
PROGRAMS    = zorvane zorvane-cli

# The build that is run, tested and packaged, hardened as Debian builds a
# package. Every target configures it the same way, so none rebuilds another's.
BUILD_CONFIG = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_DPKG_BUILDFLAGS=ON
# Only the builds make test makes stop on a warning.
TEST_CONFIG  = -DZORVANE_WERROR=ON

RUN_DEBS  = cmake make g++ pkg-config dpkg-dev libgtkmm-3.0-dev libglib2.0-dev-bin libgtest-dev nlohmann-json3-dev fonts-dejavu-core \
            libsqlite3-dev libpq-dev libgpiod-dev libfdt-dev
DEB_DEBS  = $(RUN_DEBS) file
TEST_DEBS = $(DEB_DEBS) xvfb xauth xdotool dbus-daemon srecord python3-intelhex \
            desktop-file-utils appstream man-db libgdk-pixbuf2.0-bin librsvg2-common \
            bash-completion lintian postgresql
FUZZ_DEBS = $(TEST_DEBS) clang libclang-rt-14-dev

.PHONY: all build run test fuzz bench install deb clean

all: build

build:
	@tools/install-deps $(RUN_DEBS)
	cmake -S . -B $(BUILD) $(BUILD_CONFIG)
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

run: build
	$(BUILD)/app/zorvane

# The window's jobs (label "jobs": flash, cancel, quit during a job) run once
# more under ThreadSanitizer, which builds only what they need.
test:
	@tools/install-deps $(TEST_DEBS)
	cmake -S . -B $(BUILD) $(BUILD_CONFIG) $(TEST_CONFIG)
	cmake --build $(BUILD) -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZORVANE_SANITIZE=ON -DZORVANE_GUI=ON $(TEST_CONFIG)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_TSAN=ON $(TEST_CONFIG)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target window_job_tests program_tests
	cd $(ASAN_BUILD) && $(FRESH_TMP) $(XVFB) ctest --output-on-failure -j $(JOBS)
	cd $(BUILD) && $(FRESH_TMP) $(XVFB) ctest --output-on-failure -j $(JOBS)
	cd $(TSAN_BUILD) && $(FRESH_TMP) $(XVFB) ctest -L jobs --no-tests=error --output-on-failure -j $(JOBS)
	@echo "Again with a D-Bus session bus, as on a desktop:"
	cd $(ASAN_BUILD) && $(FRESH_TMP) $(XVFB) dbus-run-session -- ctest --output-on-failure -j $(JOBS)
	cd $(BUILD) && $(FRESH_TMP) $(XVFB) dbus-run-session -- ctest --output-on-failure -j $(JOBS)

FUZZ_TARGETS ?= parse_atoms_fuzz load_hex_fuzz settings_text_fuzz
FUZZ_SECONDS ?= 60
# Inputs up to 128 KiB, as large as any chip (libFuzzer's own default is 4 KiB).
FUZZ_MAX_LEN ?= 131072

# Seeds come from tests/fuzz/corpus; what the fuzzer finds stays in the build folder.
# Any crash, sanitizer report, leak or 10 s hang stops with a failure.
fuzz:
	@tools/install-deps $(FUZZ_DEBS)
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_GUI=OFF -DZORVANE_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	mkdir -p tests/fuzz/artifacts
	set -e; for target in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$target; \
	  $(FUZZ_BUILD)/tests/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 -max_len=$(FUZZ_MAX_LEN) -print_final_stats=1 \
	    -artifact_prefix=tests/fuzz/artifacts/$$target- $(FUZZ_BUILD)/corpus/$$target tests/fuzz/corpus/$$target; \
	done

# Flash speed on the simulated chip in real time, then start-up and dump speed of
# the real window on Xvfb; each prints its figures last.
bench:
	@tools/install-deps $(TEST_DEBS)
	cmake -S . -B $(BUILD) $(BUILD_CONFIG)
	cmake --build $(BUILD) -j $(JOBS) --target zorvane zorvane-cli zorvane_bench bare_window flash_bench \
		production_bench cli_start_bench
	$(BUILD)/bench/flash_bench
	$(BUILD)/bench/production_bench
	$(BUILD)/bench/cli_start_bench $(BUILD)/cli/zorvane-cli
	$(XVFB) $(BUILD)/bench/zorvane_bench $(BUILD)/app/zorvane $(BUILD)/bench/bare_window

# Builds what is not built yet (no packages are installed), then installs.
install:
	cmake -S . -B $(BUILD) $(BUILD_CONFIG)
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The packages replace any older ones here, so that apt install ./zorvane*.deb
# installs one version.
deb:
	@tools/install-deps $(DEB_DEBS)
	cmake -S . -B $(BUILD) $(BUILD_CONFIG)
	cmake --build $(BUILD) -j $(JOBS)
	rm -rf $(BUILD)/deb zorvane_*.deb zorvane-cli_*.deb
	cpack --config $(BUILD)/CPackConfig.cmake -G DEB -B $(BUILD)/deb
	cp $(BUILD)/deb/zorvane_*.deb $(BUILD)/deb/zorvane-cli_*.deb .

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) zorvane_*.deb zorvane-cli_*.deb
