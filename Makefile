# Front door for building, playing, testing and benchmarking. The build itself lives in CMake
# (CMakePresets.json); every target here installs missing Debian packages first.

JOBS ?= $(shell nproc)
GRAVIK_BIN ?= build/default/src/app/gravik
ARGS ?=

MAKEFLAGS += --no-print-directory

SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: all deps run test bench asan-test ci-build format clean build-default build-asan build-ci check-headers

all: build-default

deps:
	bash tools/install-deps.sh

# Configure a preset once, or again when the presets change.
build/%/CMakeCache.txt: CMakePresets.json | deps
	cmake --preset $*
	touch $@

build-default: build/default/CMakeCache.txt
build-asan: build/asan/CMakeCache.txt
build-ci: build/ci/CMakeCache.txt
build-default build-asan build-ci:
	cmake --build --preset $(@:build-%=%) -j $(JOBS)

# Without a display (and without ARGS) the game plays Level01 headless with its winning input
# script on a fresh data folder and prints each phase and the level's result.
RUN_DATA ?= build/default/run-data
run: build-default
	@if [ -z "$(ARGS)" ] && [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		rm -rf $(RUN_DATA); \
		$(GRAVIK_BIN) --headless --input-script content/scripts/Level01Win.json --data-dir $(RUN_DATA); \
	else \
		$(GRAVIK_BIN) $(ARGS); \
	fi

test: build-default
	ctest --test-dir build/default --output-on-failure --no-tests=error -j$(JOBS)

asan-test: build-asan
	$(SANITIZER_ENV) ctest --test-dir build/asan --output-on-failure --no-tests=error -j$(JOBS)

bench: build-default
	@set -e; found=0; \
	for b in $$(find build/default/bench -path '*/CMakeFiles' -prune -o -type f -executable -name 'bench_*' -print | sort); do \
		found=1; echo "== $$b"; "$$b"; \
	done; \
	if [ $$found -eq 0 ]; then echo "bench: no bench_* programs under build/default/bench" >&2; exit 1; fi

ci-build: build-ci

# Compiles every header of src/ on its own (each must include what it uses).
check-headers: build/ci/CMakeCache.txt
	cmake --build --preset ci --target check-headers -j $(JOBS)

format:
	find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format -i

clean:
	rm -rf build
