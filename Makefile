# The two commands: `make run` and `make test`. Each installs what is missing
# first (tools/install-deps.sh names what each purpose needs), and so does
# `make package`. The builds are the presets in CMakePresets.json.

BUILD      := build
ASAN_BUILD := build-asan
WIN_BUILD  := build-windows
JOBS       ?= $(shell nproc)
CMAKE_GEN  := $(shell command -v ninja >/dev/null 2>&1 && echo -G Ninja)

.PHONY: all deps deps-package deps-test deps-windows deps-windows-package build build-asan \
        windows windows-package run package test test-normal test-asan test-windows bench \
        assets format clean

all: build

deps:
	@tools/install-deps.sh build run

deps-package:
	@tools/install-deps.sh build run package

deps-test:
	@tools/install-deps.sh build run package test windows windows_package

deps-windows:
	@tools/install-deps.sh build windows

deps-windows-package:
	@tools/install-deps.sh build windows windows_package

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

# The Windows program, cross-built with MinGW-w64 into $(WIN_BUILD)/ (the
# windows preset). The first run builds libjpeg-turbo and Qt for Windows into
# ~/.cache/mean-windows; configuring each time hands the build that folder.
windows: deps-windows
	@prefix=$$(JOBS=$(JOBS) tools/windows/build-deps.sh) && \
	MEAN_WINDOWS_PREFIX="$$prefix" cmake --preset windows $(CMAKE_GEN) >/dev/null
	cmake --build --preset windows -j $(JOBS)

# What a Windows user downloads, in $(WIN_BUILD)/: mean-<version>-win64.zip (the
# runtime folder) and mean-<version>-win64-setup.exe (its installer).
windows-package: deps-windows-package windows
	cmake --build $(WIN_BUILD) --target windows_package

run: build
	@tools/run.sh $(BUILD)/mean

# The Debian package of the release build, in build/.
package: deps-package build
	cpack --preset release

test: test-normal test-asan test-windows

test-normal: deps-test build
	ctest --preset release -j $(JOBS)

test-asan: deps-test build-asan
	ctest --preset asan -j $(JOBS)

# The Windows tests run one at a time under Wine (the build folder's Wine prefix
# is one Windows desktop). Among them are the zip's and the installer's.
test-windows: deps-test windows-package
	ctest --preset windows

bench: build
	@tools/bench.sh $(BUILD)

assets:
	@$(MAKE) -C tools -f assets.mk

format:
	@tools/install-deps.sh format
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WIN_BUILD)
