/*
 * Keeps one process-wide table from the hash of a type name to a view creator and a node factory,
 * and builds skin nodes and views through it. createAppNode stores the type name as the node's
 * data text, and createAppView later reads that text back to find the creator. One mutex guards
 * insertion and lookup; it is released before a creator or factory runs, because a std::mutex must
 * not be locked twice by one thread.
 */
#include "gui/skin/AppViewRegistry.h"

#include <mutex>
#include <unordered_map>

namespace Quillmark::AppUI {

namespace {

std::unordered_map<uint64, AppViewEntry>& entries()
{
	// Made on the first call, so that a static initialiser in another source file can register a
	// type at any point of program start.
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
		// The cast keeps a byte above 127 from being sign-extended into the upper bits of the
		// hash.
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

FTagNode* createAppNode(const char8* tagName, const CmArray& attributes)
{
	NodeFactory factory;
	if(const AppViewEntry* entry = findAppView(tagName))
		factory = entry->createNode;
	FTagNode* node = factory ? factory() : nullptr;
	if(!node)
		return nullptr;
	node->readAttributes(attributes);
	// Must follow readAttributes, which may set the data text itself; createAppView depends on
	// finding the type name there.
	node->setData(tagName);
	return node;
}

UView* createAppView(FTagNode* node, IController* controller, const Rect& rect)
{
	ViewCreator creator;
	if(const AppViewEntry* entry = node ? findAppView(node->getData()) : nullptr)
		creator = entry->createView;
	// Called outside the lock: a creator builds views, which may ask the registry again.
	return creator ? creator(CreatorParams(node, controller, rect)) : nullptr;
}

UView* createControlFromDesc(const CreatorParams& params)
{
	ViewCreator creator;
	if(const AppViewEntry* entry = findAppView(params.typeName.c_str()))
		creator = entry->createView;
	return creator ? creator(params) : nullptr;
}

} // namespace Quillmark::AppUI
