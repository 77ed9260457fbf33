# Entry points; the build itself is CMake + Ninja in build/.
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
WEB_BUILD  ?= build-web
WEB_HOST   ?= 127.0.0.1
WEB_PORT   ?= 8080
# The fuzz build (clang, libFuzzer, ASan, UBSan) and the seconds per target in make test.
FUZZ_BUILD ?= build-fuzz
FUZZ_SMOKE_SECONDS ?= 10
# Warnings are errors in the folders make configures (CI's too); WERROR=OFF for a lenient build.
WERROR     ?= ON

.PHONY: all bootstrap configure build play test lint format-check bench sanitize crash soak fuzz \
        fuzz-smoke \
        format clean web serve-web web-test

all: build

bootstrap:
	@tools/bootstrap

# Configured on every run so that WERROR also reaches a folder made before it existed.
configure:
	cmake -S . -B $(BUILD) -G Ninja -DSWARM_WERROR=$(WERROR) $(CMAKE_ARGS) >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: bootstrap build
	$(BUILD)/swarm-arena

test: bootstrap format-check build lint
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-smoke
	@$(MAKE) --no-print-directory web-test

# The web version in $(WEB_BUILD)/site; its C libraries are built once into ~/.cache.
web:
	@tools/bootstrap --web
	WEB_BUILD=$(abspath $(WEB_BUILD)) tools/web-build

# WEB_HOST=0.0.0.0 to open it from a phone on the same network.
serve-web: web
	tools/web-serve --root $(WEB_BUILD)/site --host $(WEB_HOST) --port $(WEB_PORT)

# The web version in Debian's Chromium on a phone's viewport, by touch.
web-test: web build
	tools/web-test $(WEB_BUILD)/site
	tests/web/same-match.sh $(BUILD)/swarm-arena $(WEB_BUILD)/app/web/swarm-arena-node.js "1 2 3 4 5"

# clang-tidy (.clang-tidy) over every source in the build's compile_commands.json.
lint: bootstrap configure
	run-clang-tidy -p $(BUILD) -j $(JOBS) -quiet '^$(CURDIR)/(app|bench|engine|fuzz|platform|src|tests)/' >$(BUILD)/lint.log 2>&1 \
	    || { grep -E '(warning|error):' $(BUILD)/lint.log | sort -u; echo "lint: findings above (all in $(BUILD)/lint.log)"; exit 1; }

format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

bench: bootstrap build
	$(BUILD)/bench/swarm_bench --benchmark_counters_tabular=true

# The plain build's binary is the reference that the sanitizer build's results must match.
sanitize: bootstrap build
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	    -DSWARM_SANITIZE=ON -DSWARM_BUILD_BENCH=OFF -DSWARM_WERROR=$(WERROR) \
	    -DSWARM_REFERENCE_BIN=$(abspath $(BUILD))/swarm-arena $(CMAKE_ARGS)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# libFuzzer on every reader of outside data; FUZZ_SECONDS per target (default 600).
fuzz: bootstrap
	WERROR=$(WERROR) FUZZ_BUILD=$(FUZZ_BUILD) tools/fuzz

# Every fuzz target briefly, in make fuzz's build folder (kept, so reruns rebuild only what
# changed): a target that no longer fits its reader stops make test on the day it goes stale.
fuzz-smoke: bootstrap
	WERROR=$(WERROR) FUZZ_BUILD=$(FUZZ_BUILD) FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS) FUZZ_JOBS=$(JOBS) \
	    FUZZ_BUILD_JOBS=$(JOBS) FUZZ_RUNS=$(FUZZ_BUILD)/fuzz-smoke tools/fuzz

# The real binary killed at random moments while its profile changes, KILLS (1000) of them, and at
# the end of a match that pays, REWARD_KILLS (200) of them.
crash: build
	SWARM_CRASH_KILLS=$(or $(KILLS),1000) SWARM_REWARD_KILLS=$(or $(REWARD_KILLS),200) \
	    $(BUILD)/tests/app_tests --gtest_filter='ProfileCrashTest.*:RewardCrashTest.*'

# A thousand matches under the sanitizers; SOAK_MATCHES and SOAK_JOBS change the run.
soak: bootstrap
	tools/soak

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(WEB_BUILD)
