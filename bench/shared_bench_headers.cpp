// Holds the precompiled headers the benchmarks share.
