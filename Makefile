# Two commands do everything on a fresh Debian machine: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test fuzz _setup _build

run: _build
	./$(BUILD_DIR)/quorvel

test: _build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS) --timeout 600

# libFuzzer targets under ASan and UBSan, built with clang in build-fuzz/ and run FUZZ_SECONDS each.
fuzz: _setup
	scripts/fuzz

_setup:
	scripts/setup

_build: _setup
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR) -j$(JOBS)
