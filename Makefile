# The two entry points of the README, plus the benchmark and fuzz builds.
DEBUG_DIR   ?= build/debug
RELEASE_DIR ?= build/release
FUZZ_DIR    ?= build/fuzz
PACKAGE_DIR ?= build/package
JOBS        ?= $(shell nproc)

.PHONY: setup test bench demo fuzz package clean

setup:
	@bash scripts/setup

test: setup
	cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVI_SANITIZE=ON
	cmake --build $(DEBUG_DIR) -j $(JOBS)
	ctest --test-dir $(DEBUG_DIR) --output-on-failure -j $(JOBS)

bench: setup
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	@for b in $(RELEASE_DIR)/bench/bench_*; do echo "== $$b"; "$$b" || exit 1; done

# The showcase, built in Release beside the benchmarks; without a display it writes a
# picture of every tab, the printed report.pdf and its first page into out/ and prints
# where they are.
demo: setup
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target orvi-demo
	$(RELEASE_DIR)/apps/demo/orvi-demo out

# libFuzzer builds of the fuzz targets (clang); run one with e.g.
#   build/fuzz/fuzz/fuzz_sparse_list fuzz/corpus/sparse_list
# The xls target goes through libgsf, built without frame pointers: its known leak
# (cmake/lsan.supp) is only recognised with the slow unwinder, so run it with
#   ASAN_OPTIONS=fast_unwind_on_malloc=0 LSAN_OPTIONS=suppressions=cmake/lsan.supp:fast_unwind_on_malloc=0
fuzz: setup
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DORVI_LIBFUZZER=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# The relocatable package: out/OrviGrid-<version>/ (OrviSetup and Install.ini at the top)
# and its tarball. Unpack it anywhere and run OrviSetup (or OrviSetup --install).
package: setup
	cmake -S . -B $(PACKAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DORVI_BUILD_TESTS=OFF -DORVI_BUILD_BENCH=OFF
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	bash scripts/make-package $(PACKAGE_DIR) out

clean:
	rm -rf build
