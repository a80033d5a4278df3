.PHONY: test run deps clean fuzz tsan roads

deps:
	@scripts/install-deps

test: deps
	@scripts/test

run: deps
	@scripts/run

# Not part of `make test`: each is a build of its own (clang with libFuzzer; ThreadSanitizer).
fuzz: deps
	@scripts/fuzz

tsan: deps
	@scripts/tsan

# The option combinations nothing else builds: each a full build of its own.
roads: deps
	@scripts/roads

clean:
	rm -rf build
