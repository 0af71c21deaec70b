# make run   installs what is missing, builds the optimised program alone and starts it
# make test  installs what is missing, builds and runs every test
# make test-stress [ROUNDS=n]  runs every test n times (default 5) while busy loops load every core
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
RUN_BUILD ?= build-run
JOBS ?= $(shell nproc)
ROUNDS ?= 5
# Clang: GCC 12 destroys lambda temporaries inside co_await expressions twice.
CMAKE_FLAGS = -G Ninja -DCMAKE_CXX_COMPILER=clang++-16

.PHONY: deps configure build run test test-stress test-asan bench clean

deps:
	@bash scripts/install-deps.sh

# The everyday build is lightly optimised and has no debug information: it is what CI builds on two cores.
$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O1 -DPLUMEO_BENCH=OFF

configure: deps $(BUILD)/build.ninja

build: configure
	@bash scripts/fresh-autogen.sh $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# The program a writer starts: optimised, in a folder of its own, and only the targets the program needs, so the
# first start waits for the program's build alone and runs at the speed the benchmarks report.
$(RUN_BUILD)/build.ninja:
	cmake -S . -B $(RUN_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DPLUMEO_BENCH=OFF

run: deps $(RUN_BUILD)/build.ninja
	@bash scripts/fresh-autogen.sh $(RUN_BUILD)
	cmake --build $(RUN_BUILD) -j $(JOBS) --target plumeo
	$(RUN_BUILD)/src/host/plumeo

test: build
	bash scripts/run-tests.sh $(BUILD)

test-stress: build
	ROUNDS=$(ROUNDS) bash scripts/run-stress.sh $(BUILD)

# Undefined behaviour stops the test. The web engine's own code frees some objects by the size of another type,
# which the size check would report on every page it shows.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DPLUMEO_ASAN=ON -DPLUMEO_BENCH=OFF
	@bash scripts/fresh-autogen.sh $(ASAN_BUILD)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 bash scripts/run-tests.sh $(ASAN_BUILD)

bench: deps
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DPLUMEO_BENCH=ON
	@bash scripts/fresh-autogen.sh $(BENCH_BUILD)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bash scripts/run-bench.sh $(BENCH_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(RUN_BUILD)
