# Two commands do everything on a fresh Debian machine: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test test-under-load fuzz asan _setup _build

run: _build
	./$(BUILD_DIR)/quorvel

test: _build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS) --timeout 600

# The same suite pinned to two CPUs beside a CPU burner, with the parallelism above: it must pass
# on a busy machine too.
test-under-load: _setup
	BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) scripts/test-under-load

# libFuzzer targets under ASan and UBSan, built with clang in build-fuzz/ and run FUZZ_SECONDS each.
fuzz: _setup
	scripts/fuzz

# The whole suite (but the page's browser runs) under AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer, built with g++ in build-asan/. Any report ends its program with a
# failure; the programs the tests start inherit the settings and their reports fail the test
# that started them (tests/support/sanitizer_reports.h). What system libraries keep until their
# process ends is not a leak of ours: tests/lsan_suppressions.txt.
# Both runtimes are linked into each program: as two shared libraries, UndefinedBehaviorSanitizer's
# report file was set in AddressSanitizer's copy of their shared code, and its reports went to
# standard error, where no test reads them.
# Only what the suite runs is built (no benchmarks), with line tables for debug information: all
# a report's stack needs, at a fraction of the compile and link time of full information.
SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
LSAN_SETTINGS = suppressions=$(CURDIR)/tests/lsan_suppressions.txt:print_suppressions=0
asan: _setup
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_BENCHMARKS=OFF \
	  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS="$(SANITIZE) -O1" \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE) -O1" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE) -static-libasan -static-libubsan"
	cmake --build build-asan -j$(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=$(LSAN_SETTINGS) ctest --output-on-failure -E '^ui_' -j$(JOBS) --timeout 600

_setup:
	scripts/setup

_build: _setup
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR) -j$(JOBS)
