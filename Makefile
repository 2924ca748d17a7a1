# The two set-up commands: `make play` and `make test`. Each first installs what is missing of
# the packages it needs (scripts/deps/*.txt): play to build and play, package to make the .deb,
# test everything else too (CI runs only `make test`).
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja

.PHONY: deps deps-package deps-test play build test bench balance package clean

deps:
	@bash scripts/install-deps.sh play

deps-package:
	@bash scripts/install-deps.sh play package

deps-test:
	@bash scripts/install-deps.sh play package test

build: deps
	cmake -S . -B build/play $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARKFUSE_TESTS=OFF -DPARKFUSE_BENCH=OFF
	cmake --build build/play -j $(JOBS)

# Game flags go in ARGS: make play ARGS="--no-backend"
play: build
	bash scripts/play.sh build/play/bin $(ARGS)

# Sanitized build, warnings as errors; every test through ctest. Installed to /usr as the .deb is,
# so that the install test lints and installs a .deb laid out as Debian's.
test: deps-test
	cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-Og -g1" \
	  -DPARKFUSE_SANITIZE=ON -DPARKFUSE_WERROR=ON -DPARKFUSE_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build build/test -j $(JOBS)
	cd build/test && ctest --output-on-failure --timeout 300 -j $(JOBS) $(CTEST_ARGS)

bench: deps-test
	cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DPARKFUSE_TESTS=OFF
	cmake --build build/release -j $(JOBS)
	@for b in build/release/bin/bench_*; do echo "== $$b"; $$b; done

# The balance simulator: every player strategy on the real game for hours and days of game time
# (about half an hour); report, CSV and charts in build/balance. BALANCE_ARGS="--run full:online:2h"
# picks runs; --docs docs/balance refreshes the charts of docs/balance.md.
balance: build
	python3 tools/balance/balancesim.py --game build/play/bin/parkfuse --out build/balance $(BALANCE_ARGS)

# A .deb of a release build installed to /usr: build/package/parkfuse_VERSION_ARCH.deb (every
# build has Debian's hardening flags: cmake/Hardening.cmake).
package: deps-package
	cmake -S . -B build/package $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DPARKFUSE_TESTS=OFF -DPARKFUSE_BENCH=OFF
	cmake --build build/package -j $(JOBS)
	cd build/package && cpack -G DEB

clean:
	rm -rf build
