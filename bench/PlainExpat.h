#pragma once
// The plain baseline of the XML benchmarks: expat counting start elements, nothing kept.
#include "base/Types.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <string>

namespace Quillmark::Bench {

inline void runPlainExpat(benchmark::State& state, const std::string& text)
{
	for(auto _ : state)
	{
		XML_Parser parser = XML_ParserCreate(nullptr);
		int64 count = 0;
		XML_SetUserData(parser, &count);
		XML_SetStartElementHandler(parser, [](void* user, const XML_Char*, const XML_Char**) {
			++*static_cast<int64*>(user);
		});
		benchmark::DoNotOptimize(XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE));
		XML_ParserFree(parser);
		benchmark::DoNotOptimize(count);
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64>(text.size()));
}

} // namespace Quillmark::Bench
