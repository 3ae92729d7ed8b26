# The two commands: `make run` and `make test`. Each installs what is missing
# first (tools/install-deps.sh names what each purpose needs), and so does
# `make package`. The builds are the presets in CMakePresets.json.

BUILD      := build
ASAN_BUILD := build-asan
JOBS       ?= $(shell nproc)
CMAKE_GEN  := $(shell command -v ninja >/dev/null 2>&1 && echo -G Ninja)

.PHONY: all deps deps-package deps-test build build-asan run package test test-normal \
        test-asan bench assets format clean

all: build

deps:
	@tools/install-deps.sh build run

deps-package:
	@tools/install-deps.sh build run package

deps-test:
	@tools/install-deps.sh build run package test

# Configured again when the presets change, so an old build folder takes them.
$(BUILD)/CMakeCache.txt: CMakePresets.json
	cmake --preset release $(CMAKE_GEN)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build --preset release -j $(JOBS)

# The sanitizer build uses clang, whose libFuzzer also builds the fuzz targets.
$(ASAN_BUILD)/CMakeCache.txt: CMakePresets.json
	cmake --preset asan $(CMAKE_GEN)

build-asan: deps-test $(ASAN_BUILD)/CMakeCache.txt
	cmake --build --preset asan -j $(JOBS)

run: build
	@tools/run.sh $(BUILD)/mean

# The Debian package of the release build, in build/.
package: deps-package build
	cpack --preset release

test: test-normal test-asan

test-normal: deps-test build
	ctest --preset release -j $(JOBS)

test-asan: deps-test build-asan
	ctest --preset asan -j $(JOBS)

bench: build
	@tools/bench.sh $(BUILD)

assets:
	@$(MAKE) -C tools -f assets.mk

format:
	@tools/install-deps.sh format
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
