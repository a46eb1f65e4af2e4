# The two commands for a newcomer: `make demo` and `make test`. Each first installs what is
# missing (scripts/setup.sh), then configures and builds what it needs.
#
#   make test    every build (Linux, Linux with sanitizers, Windows) and every test,
#                the Windows tests under Wine, mvunzip's parallel runs under
#                ThreadSanitizer; then each fuzzer for 30 seconds
#   make demo    the product's life on the bundled demo: an unattended installation under
#                Wine on a virtual screen and its removal by the uninstaller (GUI=1: both
#                interactively, on the display)
#   make bench   speed and memory against the common unzip tools; the Windows build under
#                Wine against the Linux build, and setup.exe against an NSIS installer
#   make fuzz    each fuzzer for longer (FUZZ_SECONDS, default 600)

BUILD ?= build
JOBS ?= $(shell nproc)
# The payload password of test and demo builds; a release build sets its own.
TEST_PASSWORD ?= 3141592653589793238462643383279502
FUZZ_SECONDS ?= 600

CONFIGURE = cmake -S . -G Ninja -Wno-dev -DMORVANE_ARCHIVE_PASSWORD=$(TEST_PASSWORD)

.PHONY: all setup linux asan tsan windows fuzzers test test-linux test-asan test-tsan \
        test-windows test-fuzz demo bench fuzz clean

all: linux windows

setup:
	@bash scripts/setup.sh

linux: setup
	@$(CONFIGURE) -B $(BUILD)/linux -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD)/linux -j $(JOBS)

asan: setup
	@$(CONFIGURE) -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DMORVANE_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD)/asan -j $(JOBS)

# ThreadSanitizer: the programs with threads, mvunzip (its workers) and mvpack (its packing
# pool and the reading back of the parts).
tsan: setup
	@$(CONFIGURE) -B $(BUILD)/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_TSAN=ON >/dev/null
	@cmake --build $(BUILD)/tsan -j $(JOBS) --target mvunzip mvpack mvpack_testprofile mvpack_test

# The Windows build is 32-bit, but for machines that run no 32-bit programs, where it is
# 64-bit so that Wine can run its tests (scripts/windows-toolchain.sh says which and why).
# A build folder made with the other toolchain is made anew.
CONFIGURE_WINDOWS = toolchain=$$(bash scripts/windows-toolchain.sh) && \
	{ grep -qs "CMAKE_TOOLCHAIN_FILE:[A-Z]*=$$toolchain$$" $(BUILD)/windows/CMakeCache.txt || \
	  rm -rf $(BUILD)/windows; } && \
	$(CONFIGURE) -B $(BUILD)/windows -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$$toolchain >/dev/null

windows: setup
	@$(CONFIGURE_WINDOWS)
	@cmake --build $(BUILD)/windows -j $(JOBS)

fuzzers: setup
	@CC=clang CXX=clang++ $(CONFIGURE) -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DMORVANE_FUZZERS=ON >/dev/null
	@cmake --build $(BUILD)/fuzz -j $(JOBS)

test-linux: linux
	@cd $(BUILD)/linux && ctest --output-on-failure -j $(JOBS)

test-asan: asan
	@cd $(BUILD)/asan && ctest --output-on-failure -j $(JOBS)

test-tsan: tsan
	@cd $(BUILD)/tsan && ctest --output-on-failure -R "mvunzip_parallel|mvpack"

test-windows: windows
	@cd $(BUILD)/windows && xvfb-run -a -s "-screen 0 1024x768x24" \
	  ctest --output-on-failure -j $(JOBS)

test-fuzz: fuzzers
	@bash scripts/fuzz.sh $(BUILD)/fuzz 30

# Fuzzers first, so that the test runners' summaries close the output.
test: test-fuzz test-asan test-tsan test-windows test-linux

# The demo needs only the setup program, the uninstaller, the demo's helper and the packer of
# the Windows build.
# GUI=1 runs the installation interactively, on the display that DISPLAY names.
demo: setup
	@$(CONFIGURE_WINDOWS)
	@cmake --build $(BUILD)/windows -j $(JOBS) --target setup remvalo mvdemo mvpack
	@bash scripts/demo.sh $(BUILD)/windows $(if $(filter 1,$(GUI)),--gui)

bench: linux windows
	@bash bench/run.sh $(BUILD)/linux $(BUILD)/windows

fuzz: fuzzers
	@bash scripts/fuzz.sh $(BUILD)/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
