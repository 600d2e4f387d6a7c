# Two commands do everything on a fresh Debian machine: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test _setup _build

run: _build
	./$(BUILD_DIR)/quorvel

test: _build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS) --timeout 600

_setup:
	scripts/setup

_build: _setup
	cmake -S . -B $(BUILD_DIR) -G Ninja
	cmake --build $(BUILD_DIR) -j$(JOBS)
