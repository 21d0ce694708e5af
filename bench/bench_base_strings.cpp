// Text conversion and hashing throughput.

#include "base/String.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Quillmark;

namespace {

// Mixed text: ASCII words with accented letters and a few CJK characters.
std::string utf8Sample(size_t bytes)
{
	const std::string piece = "Grand Pi\xC3\xA9no \xE2\x80\xA2 Caf\xC3\xA9 \xE6\xA5\xBD\xE5\x99\xA8 strings 042 ";
	std::string text;
	// Appends whole pieces, so a multi-byte character is never cut in two, and the text may be
	// longer than asked for. A piece is 42 bytes: asking for 16 gives 42, asking for 256 gives
	// 294.
	while(text.size() < bytes)
		text += piece;
	return text;
}

// Makes single-byte text of exactly the requested length, covering codes on both sides of the
// ASCII limit.
std::string macRomanSample(size_t bytes)
{
	std::string text;
	// The codes run from 0x20 to 0xFE and never reach zero, so c_str() covers the whole text. As 7
	// and 0xDF have no common factor, 223 steps visit each code once before the pattern repeats.
	for(size_t i = 0; text.size() < bytes; i++)
		text += static_cast<char>(0x20 + (i * 7) % 0xDF);
	return text;
}

void BM_Utf8ToUtf16(benchmark::State& state)
{
	std::string text = utf8Sample(static_cast<size_t>(state.range(0)));
	for(auto _ : state)
	{
		// A fresh string in each pass, so its construction and destruction are timed together with
		// the conversion.
		String s;
		benchmark::DoNotOptimize(s.fromUTF8(text.c_str()));
		benchmark::DoNotOptimize(s.rawData());
	}
	// Uses the real length of the text, since the sample can be longer than the benchmark's
	// argument.
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
	state.SetItemsProcessed(state.iterations());
}

void BM_Utf16ToUtf8(benchmark::State& state)
{
	String source;
	source.fromUTF8(utf8Sample(static_cast<size_t>(state.range(0))).c_str());
	// The 16-bit text is copied out once, before the timing, so the loop starts from plain units
	// and does not repeat the conversion from UTF-8.
	std::u16string units(source.text16(), source.length());
	for(auto _ : state)
	{
		// Each pass builds the string again from 16-bit units, so toMultiByte has the same work to
		// do every time. Copying the units in is therefore part of the result.
		String s(units.c_str());
		benchmark::DoNotOptimize(s.toMultiByte(kCP_UTF8));
		benchmark::DoNotOptimize(s.rawData());
	}
	// Throughput counts the input, at two bytes for each 16-bit unit: 100 units are 200 bytes,
	// whatever the length of the UTF-8 result.
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(units.size() * 2));
	state.SetItemsProcessed(state.iterations());
}

void BM_MacRomanToUtf16(benchmark::State& state)
{
	std::string text = macRomanSample(static_cast<size_t>(state.range(0)));
	for(auto _ : state)
	{
		String s(text.c_str(), kCP_MacRoman, -1, true);
		benchmark::DoNotOptimize(s.rawData());
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
	state.SetItemsProcessed(state.iterations());
}

void BM_Utf16ToMacRoman(benchmark::State& state)
{
	// The text is decoded from MacRoman bytes first, so the conversion being timed meets
	// characters that exist in that code page.
	String source(macRomanSample(static_cast<size_t>(state.range(0))).c_str(), kCP_MacRoman, -1, true);
	std::u16string units(source.text16(), source.length());
	for(auto _ : state)
	{
		String s(units.c_str());
		benchmark::DoNotOptimize(s.toMultiByte(kCP_MacRoman));
		benchmark::DoNotOptimize(s.rawData());
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(units.size() * 2));
	state.SetItemsProcessed(state.iterations());
}

void BM_HashString8(benchmark::State& state)
{
	std::string text = macRomanSample(static_cast<size_t>(state.range(0)));
	// No length is passed, so the hash depends on the terminating zero; the sample has no zero
	// byte that could end it early.
	for(auto _ : state)
		benchmark::DoNotOptimize(ConstString::hashString8(text.c_str(), 0xFFFFFFFFu));
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
	state.SetItemsProcessed(state.iterations());
}

void BM_HashString16(benchmark::State& state)
{
	String source;
	source.fromUTF8(utf8Sample(static_cast<size_t>(state.range(0))).c_str());
	std::u16string units(source.text16(), source.length());
	for(auto _ : state)
		benchmark::DoNotOptimize(ConstString::hashString16(units.c_str(), 0xFFFFFFFFu));
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(units.size() * 2));
	state.SetItemsProcessed(state.iterations());
}

} // namespace

// The arguments are the lengths requested of the sample functions, in bytes before any conversion.
// For the benchmarks that start from UTF-16, the number of units can differ.
BENCHMARK(BM_Utf8ToUtf16)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_Utf16ToUtf8)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_MacRomanToUtf16)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_Utf16ToMacRoman)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_HashString8)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_HashString16)->Arg(16)->Arg(256)->Arg(4096);
