#include "gui/skin/AppViewRegistry.h"

#include <mutex>
#include <unordered_map>

namespace Quillmark::AppUI {

namespace {

std::unordered_map<uint64, AppViewEntry>& entries()
{
	static std::unordered_map<uint64, AppViewEntry> table;
	return table;
}

std::mutex& entriesLock()
{
	static std::mutex lock;
	return lock;
}

} // namespace

uint64 hashTypeName(const char8* name)
{
	uint64 hash = 0xcbf29ce484222325ull;
	for(const char8* c = name; c && *c; ++c)
	{
		hash ^= uint8(*c);
		hash *= 0x100000001b3ull;
	}
	return hash;
}

bool registerAppView(const char8* typeName, ViewCreator creator, NodeFactory nodeFactory)
{
	if(!typeName || !*typeName || !creator)
		return false;
	std::lock_guard<std::mutex> guard(entriesLock());
	entries()[hashTypeName(typeName)] = AppViewEntry{std::move(creator), std::move(nodeFactory)};
	return true;
}

const AppViewEntry* findAppView(const char8* typeName)
{
	if(!typeName || !*typeName)
		return nullptr;
	std::lock_guard<std::mutex> guard(entriesLock());
	auto found = entries().find(hashTypeName(typeName));
	return found == entries().end() ? nullptr : &found->second;
}

} // namespace Quillmark::AppUI
