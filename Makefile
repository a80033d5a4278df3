.PHONY: test run deps clean

deps:
	@scripts/install-deps

test: deps
	@scripts/test

run: deps
	@scripts/run

clean:
	rm -rf build
