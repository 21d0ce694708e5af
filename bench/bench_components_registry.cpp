// Component look-up in a registry of 1,000 classes: by name within a category (the name is
// compared without regard to ASCII case) and by class id over every category.

#include "components/FComponentRegistry.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int kClasses = 1000;
constexpr int kCategories = 10;

// Registration needs a creation function. The benchmarks only look descriptions up, so a null
// result is enough.
FUnknown* makeNothing(FUnknown*, FComponentDescription*)
{
	return nullptr;
}

// The first word alone makes the ids distinct. The product in the last word wraps modulo 2^32,
// which is well defined for unsigned values, and varies that word widely between neighbours.
FUID idOf(int i)
{
	return FUID(0xBE000000u + uint32(i), 0x12345678, 0x9ABCDEF0, uint32(i) * 2654435761u);
}

std::string categoryOf(int i)
{
	// With 1000 classes, each of the ten categories gets a hundred: class 37 goes into "Category
	// 7".
	return "Category " + std::to_string(i % kCategories);
}

std::string nameOf(int i)
{
	char text[32];
	// Zero padding gives all names the same length and a long common start; class 42 becomes
	// "Component 0042".
	std::snprintf(text, sizeof text, "Component %04d", i);
	return text;
}

// Returns a new registry holding all the classes; the caller has to release it.
FComponentRegistry* filledRegistry()
{
	auto* registry = new FComponentRegistry;
	for(int i = 0; i < kClasses; i++)
		registry->registerCompiledIn(categoryOf(i).c_str(), nameOf(i).c_str(), 1, makeNothing, idOf(i));
	return registry;
}

void lookUpByName(benchmark::State& state)
{
	FComponentRegistry* registry = filledRegistry();
	std::vector<std::pair<std::string, std::string>> keys;
	for(int i = 0; i < kClasses; i++)
	{
		std::string lower = nameOf(i);
		// Names were registered with a capital letter, so the lower-case keys match only if case
		// is ignored. The category keeps its case. The cast is needed because tolower is undefined
		// for negative char values.
		for(char& c : lower)
			c = char(std::tolower(static_cast<unsigned char>(c)));
		keys.emplace_back(categoryOf(i), lower);
	}
	size_t next = 0;
	for(auto _ : state)
	{
		// Goes through the keys in order of registration and starts again after the last. The
		// reference avoids copying two strings within the timing.
		const auto& key = keys[next++ % keys.size()];
		benchmark::DoNotOptimize(registry->findDescription(key.first.c_str(), key.second.c_str()));
	}
	registry->release();
}
BENCHMARK(lookUpByName);

void lookUpByClassId(benchmark::State& state)
{
	FComponentRegistry* registry = filledRegistry();
	std::vector<FUID> ids;
	for(int i = 0; i < kClasses; i++)
		ids.push_back(idOf(i));
	size_t next = 0;
	for(auto _ : state)
		benchmark::DoNotOptimize(registry->findDescription(ids[next++ % ids.size()]));
	registry->release();
}
BENCHMARK(lookUpByClassId);

} // namespace
