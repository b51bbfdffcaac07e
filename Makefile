# Thin wrapper over scripts/: every target works on a fresh Debian 12 machine.
.PHONY: run test build deps clean

run:
	./scripts/run.sh

test:
	./scripts/test.sh

build:
	./scripts/build.sh

deps:
	./scripts/install-deps.sh --with-test-peers

clean:
	rm -rf build
