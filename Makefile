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

.PHONY: all setup linux asan tsan windows windows-test fuzzers test test-linux test-asan test-tsan \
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

# The Windows builds (scripts/windows-toolchain.sh): the product, 32-bit on every machine, in
# $(BUILD)/windows; and the build that the Windows tests and the demo run under Wine, which is
# the same folder where this machine runs 32-bit programs and a 64-bit build in
# $(BUILD)/windows-test64 where it runs none. A build folder made with another toolchain is
# made anew.
WINDOWS_BUILDS = eval "$$(bash scripts/windows-toolchain.sh $(BUILD))"
WINDOWS_BUILDS_SAID = eval "$$(bash scripts/windows-toolchain.sh $(BUILD) --say)"
# $(call configure_windows,FOLDER,TOOLCHAIN), both as the shell sees them.
configure_windows = { grep -qs "CMAKE_TOOLCHAIN_FILE:[A-Z]*=$(2)$$" $(1)/CMakeCache.txt || rm -rf $(1); } && \
	$(CONFIGURE) -B $(1) -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=$(2) >/dev/null
# What a distributor ships from $(BUILD)/windows, and what the demo runs.
WINDOWS_PRODUCT = setup remvalo mvpack mvunzip
DEMO_PROGRAMS = setup remvalo mvdemo mvpack

# The product; where it is the test build too, the whole tree with the tests.
windows: setup
	@$(WINDOWS_BUILDS) && $(call configure_windows,$(BUILD)/windows,$$product_toolchain) && \
	  if [ "$$test_dir" = $(BUILD)/windows ]; then cmake --build $(BUILD)/windows -j $(JOBS); \
	  else cmake --build $(BUILD)/windows -j $(JOBS) --target $(WINDOWS_PRODUCT); fi

# The 64-bit test build, where this machine needs one.
windows-test: setup
	@$(WINDOWS_BUILDS_SAID) && if [ "$$test_dir" != $(BUILD)/windows ]; then \
	  $(call configure_windows,$$test_dir,$$test_toolchain) && cmake --build $$test_dir -j $(JOBS); fi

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

# The tests under Wine on the test build; where that is a folder of its own, the product's
# check (its programs are 32-bit) runs in $(BUILD)/windows as well.
test-windows: windows windows-test
	@$(WINDOWS_BUILDS) && cd $$test_dir && xvfb-run -a -s "-screen 0 1024x768x24" \
	  ctest --output-on-failure -j $(JOBS)
	@$(WINDOWS_BUILDS) && if [ "$$test_dir" != $(BUILD)/windows ]; then \
	  cd $(BUILD)/windows && ctest --output-on-failure -L product; fi

test-fuzz: fuzzers
	@bash scripts/fuzz.sh $(BUILD)/fuzz 30

# Fuzzers first, so that the test runners' summaries close the output.
test: test-fuzz test-asan test-tsan test-windows test-linux

# The demo builds the product and runs on the test build (the same one where this machine
# runs 32-bit programs), which needs only the setup program, the uninstaller, the demo's
# helper and the packer. GUI=1 runs the installation interactively, on the display that
# DISPLAY names.
demo: setup
	@$(WINDOWS_BUILDS_SAID) && $(call configure_windows,$(BUILD)/windows,$$product_toolchain) && \
	  cmake --build $(BUILD)/windows -j $(JOBS) --target $(WINDOWS_PRODUCT) && \
	  $(call configure_windows,$$test_dir,$$test_toolchain) && \
	  cmake --build $$test_dir -j $(JOBS) --target $(DEMO_PROGRAMS) && \
	  bash scripts/demo.sh $$test_dir $(if $(filter 1,$(GUI)),--gui)

# The Windows rows run the test build's programs, the ones that run here.
bench: linux windows windows-test
	@$(WINDOWS_BUILDS) && bash bench/run.sh $(BUILD)/linux $$test_dir

fuzz: fuzzers
	@bash scripts/fuzz.sh $(BUILD)/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
