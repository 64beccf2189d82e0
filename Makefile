# Entry points: make run, make test, make bench, make format, make format-check,
# make test-asan, make test-large, make fuzz (FUZZ_SECONDS per target, default 60),
# make tidy, make test-tsan, make windows-check, make windows, make test-windows,
# make package-windows (MinGW-w64 and Wine), make deb, make deb-check,
# make test-deb (installs and removes the package: changes the machine).
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench format format-check test-asan test-tsan test-large fuzz tidy clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@scripts/run.sh $(BUILD)/dist

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# Archives past 4 GiB and 65,535 entries with real files, read back by
# unzip, 7z, bsdtar and Python; needs about 10 GiB free in $$TMPDIR or /tmp.
test-large: build
	@scripts/install-deps.sh large
	@tests/large/run.sh $(BUILD)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVARNOCK_SANITIZE=ON -DVARNOCK_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j$(JOBS)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)

# The test programs of the code that runs on several threads (the archive
# component's workers pack and test on every core) under ThreadSanitizer:
# only they are built, without the window, benchmarks or fuzz targets.
TSAN_TESTS = zip_tests pack_command_tests output_test session_test
test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNOCK_TSAN=ON -DVARNOCK_GUI=OFF \
	  -DVARNOCK_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(TSAN_BUILD) -j$(JOBS) --target $(TSAN_TESTS)
	@cd $(TSAN_BUILD) && ctest --output-on-failure -j$(JOBS) -R "^($$(echo $(TSAN_TESTS) | tr ' ' '|'))$$"

# The fuzzers need clang; only this target installs it.
fuzz:
	@scripts/install-deps.sh fuzz
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DVARNOCK_FUZZ=ON -DVARNOCK_GUI=OFF -DVARNOCK_TESTS=OFF -DVARNOCK_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_ini fuzz_render fuzz_project fuzz_archive_test fuzz_stored_name \
	  fuzz_settings fuzz_installation fuzz_layout fuzz_cli fuzz_png fuzz_psf_font fuzz_text_export
	@fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# clang-tidy (.clang-tidy at the root) over the sources of the Linux build's
# compile database; configuring is enough, nothing is built. Fails on any
# finding. Only this target installs clang-tidy.
tidy: configure
	@scripts/install-deps.sh tidy
	@JOBS=$(JOBS) scripts/tidy.sh $(BUILD)

bench: build
	@scripts/bench.sh $(BUILD)

# The toolkit-free core, the window varnock.exe, varnock-cli.exe and their
# tests built with MinGW-w64 into $(WIN_BUILD)/dist; the tests run under
# Wine, the window's on an X display (Xvfb when none is set).
WIN_BUILD ?= build-windows
.PHONY: windows test-windows package-windows
windows:
	@scripts/install-deps.sh windows
	@cmake -S . -B $(WIN_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DVARNOCK_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(WIN_BUILD) -j$(JOBS)

test-windows: windows
	@scripts/test-windows.sh $(WIN_BUILD)

# build/varnock-<version>-windows-x86_64.zip, packed by the Linux varnock-cli.
package-windows: windows build
	@scripts/package-windows.sh $(WIN_BUILD) $(BUILD)

# The Win32 sources of the platform library built with MinGW-w64 and their
# probe run under Wine; not part of `make test`.
WINDOWS_BUILD ?= build-windows-check
.PHONY: windows-check
windows-check:
	@scripts/install-deps.sh windows
	@scripts/windows-check.sh $(WINDOWS_BUILD)

# The portable folder as varnock-<version>-linux-<arch>.tar.gz in $(BUILD).
.PHONY: package
package: build
	@scripts/package.sh $(BUILD)

# build/varnock_<version>-1_<arch>.deb, the programs installed in /usr.
.PHONY: deb deb-check test-deb
deb: build
	@scripts/install-deps.sh deb
	@scripts/deb.sh $(BUILD)

# The package's control fields, file list and lintian; changes nothing.
deb-check: deb
	@scripts/test-deb.sh $(BUILD) --no-install

# deb-check, then, as root, installs the package with apt-get, uses it as
# the user nobody and removes it again: this changes the machine.
test-deb: deb
	@scripts/test-deb.sh $(BUILD)

SOURCES = find src tests bench fuzz -name '*.cpp' -o -name '*.h'

format:
	@$(SOURCES) | xargs clang-format -i

# Fails, naming the places, when a source differs from .clang-format.
format-check: deps
	@$(SOURCES) | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
