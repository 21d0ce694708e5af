#pragma once
// The size of a benchmark's data in the one run of the smoke program (the ci preset, see
// SmokeNames.h). That run shows that a benchmark works under the sanitizers, ends without an
// error and prints its figures; it measures nothing. A benchmark whose measured size takes
// minutes there runs at a smaller size that takes the same paths.

namespace Quillmark {
namespace Bench {

#ifdef SW_BENCH_SMOKE
constexpr bool kSmokeRun = true;
#else
constexpr bool kSmokeRun = false;
#endif

// The measured size, or the smaller one in the smoke program.
template<typename T>
constexpr T smokeSize(T measured, T smoke)
{
	return kSmokeRun ? smoke : measured;
}

} // namespace Bench
} // namespace Quillmark
