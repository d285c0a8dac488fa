# Front door for building, playing, testing and benchmarking. The build itself lives in CMake
# (CMakePresets.json); every target here installs missing Debian packages first.

JOBS ?= $(shell nproc)
# The preset `run` and `test` build and use (`make test PRESET=ci`: warnings as errors).
PRESET ?= default
GRAVIK_BIN ?= build/$(PRESET)/src/app/gravik
ARGS ?=
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 300

MAKEFLAGS += --no-print-directory

SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: all deps run test bench asan-test fuzz ci-build format format-check clean build-default build-asan \
	build-ci build-debug check-headers web web-deps web-serve web-test

all: build-$(PRESET)

deps:
	bash tools/install-deps.sh

# Configure a preset once, or again when the presets change.
# The stamp is the Makefile's own: touching CMake's cache instead would have the first build
# configure a second time (a minute on two cores).
build/%/configured.stamp: CMakePresets.json | deps
	cmake --preset $*
	touch $@

build-default: build/default/configured.stamp
build-asan: build/asan/configured.stamp
build-ci: build/ci/configured.stamp
build-debug: build/debug/configured.stamp
build-default build-asan build-ci build-debug:
	cmake --build --preset $(@:build-%=%) -j $(JOBS)

# Builds the game alone (the `gravik` target and its libraries, none of the tests or benchmarks:
# `make test` and `make bench` build those) and plays. Without a display (and without ARGS) the
# built-in player plays the first three levels headless on a fresh data folder and the game prints
# one line per level and a summary.
RUN_DATA ?= build/$(PRESET)/run-data
run: build/$(PRESET)/configured.stamp
	cmake --build --preset $(PRESET) --target gravik -j $(JOBS)
	@if [ -z "$(ARGS)" ] && [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		rm -rf $(RUN_DATA); \
		$(GRAVIK_BIN) --headless --bot --levels 1-3 --data-dir $(RUN_DATA) --log-level warning; \
	else \
		$(GRAVIK_BIN) $(ARGS); \
	fi

test: build-$(PRESET)
	ctest --test-dir build/$(PRESET) --output-on-failure --no-tests=error -j$(JOBS)

# The clang sanitizer build: the tests under ASan + UBSan, the fuzz targets' regression inputs.
asan-test: build-asan
	$(SANITIZER_ENV) ctest --test-dir build/asan --output-on-failure --no-tests=error -j$(JOBS)

# Every fuzz target for FUZZ_SECONDS seconds (default 300), from the same clang sanitizer build.
fuzz: build-asan
	bash tools/run-fuzz.sh $(FUZZ_SECONDS) build/asan

bench: build-default
	@set -e; found=0; \
	for b in $$(find build/default/bench -path '*/CMakeFiles' -prune -o -type f -executable -name 'bench_*' -print | sort); do \
		found=1; echo "== $$b"; "$$b"; \
	done; \
	if [ $$found -eq 0 ]; then echo "bench: no bench_* programs under build/default/bench" >&2; exit 1; fi

ci-build: build-ci

# The browser build: emscripten's WebAssembly with WebGL2, written to build/web/ (index.html,
# gravik.js, gravik.wasm, gravik.data, the manifest, its icons and the service worker sw.js). SDL2, SDL2_mixer and Bullet are built once from Debian's
# source packages into build/web-deps/.
WEB_PORT ?= 8080
WEB_HOST ?= 127.0.0.1
web-deps:
	bash tools/build-web-deps.sh
build/web-cmake/CMakeCache.txt: CMakePresets.json | web-deps
	cmake --preset web
	touch $@
web: web-deps build/web-cmake/CMakeCache.txt
	cmake --build --preset web -j $(JOBS)

# Serves build/web/ on 127.0.0.1:8080, compressed and with validators (WEB_HOST=0.0.0.0 to reach it
# from a phone on the same network; README: installing it on a phone).
web-serve: web
	node tools/web/serve.mjs build/web $(WEB_HOST) $(WEB_PORT)

# Plays the browser build in headless chromium as a 390x844 phone (tools/web/web-test.mjs).
web-test: web
	bash tools/install-deps.sh web-test
	node tools/web/web-test.mjs build/web

# Compiles every header of src/ on its own (each must include what it uses).
check-headers: build/ci/configured.stamp
	cmake --build --preset ci --target check-headers -j $(JOBS)

format:
	find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format -i

# Fails when a tracked source file is not formatted.
format-check: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror

clean:
	rm -rf build
