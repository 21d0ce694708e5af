#pragma once
// Included ahead of every benchmark source of the one smoke program (bench_smoke, see
// CMakeLists.txt): each benchmark is named after its source, "bench_base_strings/BM_Utf8ToUtf16",
// so that a test can run the benchmarks of one source alone. The source's own include of the
// header then adds nothing.

#include <benchmark/benchmark.h>

#undef BENCHMARK
#define BENCHMARK(...)                                                                                             \
	BENCHMARK_PRIVATE_DECLARE(_benchmark_) = (::benchmark::internal::RegisterBenchmarkInternal(                     \
	    new ::benchmark::internal::FunctionBenchmark(SW_BENCH_PROGRAM "/" #__VA_ARGS__, &__VA_ARGS__)))

#undef BENCHMARK_CAPTURE
#define BENCHMARK_CAPTURE(func, test_case_name, ...)                                                               \
	BENCHMARK_PRIVATE_DECLARE(func) = (::benchmark::internal::RegisterBenchmarkInternal(                            \
	    new ::benchmark::internal::FunctionBenchmark(SW_BENCH_PROGRAM "/" #func "/" #test_case_name,                \
	                                                 [](::benchmark::State& st) { func(st, __VA_ARGS__); })))
