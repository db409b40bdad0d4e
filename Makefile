# Thin wrapper over the scripts and CMake presets.
.PHONY: run test bench install clean

run:
	bash scripts/run.sh

test:
	bash scripts/test.sh

bench:
	bash scripts/bench.sh

install:
	bash scripts/install-deps.sh
	cmake --preset release >/dev/null
	cmake --build --preset release
	cmake --install build/release

clean:
	rm -rf build
