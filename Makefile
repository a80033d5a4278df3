.PHONY: test run deps clean fuzz tsan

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

clean:
	rm -rf build
