# A newcomer's two commands: `make run` and `make test`; `make package` for a .deb.
MAKEFLAGS += --no-print-directory
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The checked build beside the normal one: the core, the GUI, their tests and
# the fuzz harnesses compiled by clang with the address and undefined-behaviour
# sanitizers (and libFuzzer's coverage for the core).
FUZZ_DIR ?= $(BUILD_DIR)/fuzz
FUZZ_SECONDS ?= 60
FUZZERS = project language settings reply commands

.PHONY: all deps configure build run test package clean fuzz-configure fuzz-build fuzz

all: build

deps:
	@./scripts/install-deps

configure: deps
	@mkdir -p $(BUILD_DIR)
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo > $(BUILD_DIR)/configure.log 2>&1 || (cat $(BUILD_DIR)/configure.log; exit 1)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -x $(BUILD_DIR)/bin/KX_GSM_CN ]; then \
		cd $(BUILD_DIR)/bin && ./KX_GSM_CN; \
	else \
		echo "Built into $(BUILD_DIR):"; ls -1 $(BUILD_DIR)/bin $(BUILD_DIR)/tests 2>/dev/null | grep -v -e CMake -e cmake -e Makefile -e _autogen; \
	fi

# The normal suite, then the sanitized tests (the GUI's on the offscreen
# platform) and a short run of each harness on its seeds.
test: build fuzz-build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	@cd $(FUZZ_DIR) && ctest --output-on-failure -j $(JOBS)

fuzz-configure: deps
	@mkdir -p $(FUZZ_DIR)
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DKX_FUZZ=ON -DKX_GUI=ON > $(FUZZ_DIR)/configure.log 2>&1 || (cat $(FUZZ_DIR)/configure.log; exit 1)

fuzz-build: fuzz-configure
	@cmake --build $(FUZZ_DIR) -j $(JOBS)

# Each harness for FUZZ_SECONDS; a crash keeps its input in $(FUZZ_DIR)/crashes/
# and fails the target once every harness has had its turn.
fuzz: fuzz-configure
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZERS))
	@failed=""; for f in $(FUZZERS); do \
		fuzz/run-fuzzer $(FUZZ_DIR)/fuzzers/fuzz_$$f $(FUZZ_SECONDS) fuzz $(FUZZ_DIR) || failed="$$failed $$f"; \
	done; \
	if [ -n "$$failed" ]; then echo "make fuzz: crashes in$$failed"; exit 1; fi

# A Debian package of the installed form: build/kxgsm_<version>_<arch>.deb.
package: build
	@cmake --build $(BUILD_DIR) --target package
	@ls -1 $(BUILD_DIR)/kxgsm_*.deb

clean:
	rm -rf $(BUILD_DIR)
