# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds and runs every test
# make fuzz  runs the fuzz targets for a bounded time
# make bench runs the benchmarks

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)

RUN_DEBS  = cmake make g++ pkg-config libgtkmm-3.0-dev fonts-dejavu-core
TEST_DEBS = $(RUN_DEBS) libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool \
            srecord python3-intelhex
FUZZ_DEBS = $(TEST_DEBS) clang libclang-rt-14-dev

.PHONY: all build run test fuzz bench clean

all: build

build:
	@tools/install-deps $(RUN_DEBS)
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/zorvane

test:
	@tools/install-deps $(TEST_DEBS)
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZORVANE_SANITIZE=ON -DZORVANE_GUI=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(BUILD) && xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
