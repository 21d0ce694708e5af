/*
 * Keeps the process-wide table of type creators and makes skin nodes and views from it. Names are
 * hashed to keys, and look-ups that follow aliases go through findEntry. A tag from the parser
 * goes first to createAppNode, whose node keeps the tag as its data text; createAppView later
 * looks that text up again to find the creators. Factories and creators are copied out of the
 * table before they run, because they may change it.
 */
#include "gui/appui/core/AppCreatorRegistry.h"

#include "gui/controls/UControl.h"

#include <algorithm>

namespace Quillmark::AppUI {

namespace {

// The name's own entry wins over an alias of the same key. An alias's target is sought among the
// entries alone: with C standing for B and B for A, C finds nothing unless B has an entry itself.
const AppCreatorEntry* findEntry(const AppCreatorRegistry& registry, uint64 key)
{
	auto found = registry.entries.find(key);
	if(found != registry.entries.end())
		return &found->second;
	auto alias = registry.aliases.find(key);
	if(alias == registry.aliases.end())
		return nullptr;
	found = registry.entries.find(alias->second);
	return found == registry.entries.end() ? nullptr : &found->second;
}

AppCreatorEntry* findEntry(AppCreatorRegistry& registry, uint64 key)
{
	// as_const selects the overload above; without it this would call itself. Casting the const
	// away is allowed because the registry passed in is not const.
	return const_cast<AppCreatorEntry*>(findEntry(std::as_const(registry), key));
}

bool enter(const char8* typeName, AppCreatorEntry entry, std::vector<std::string>* names)
{
	if(!typeName || !*typeName)
		return false;
	getAppCreatorRegistry().entries[hashTypeName(typeName)] = std::move(entry);
	if(names)
		names->push_back(typeName);
	return true;
}

void eraseFirst(std::vector<std::string>& names, const char8* name)
{
	// One occurrence goes per call, so a name registered twice stays listed once.
	auto found = std::find(names.begin(), names.end(), name);
	if(found != names.end())
		names.erase(found);
}

// The creators are copied out before they run: a creator may register types meanwhile, which
// can move the entries.
UView* create(const std::optional<AppCreatorEntry>& entry, const CreatorParams& params)
{
	if(!entry)
		return nullptr;
	// A view creator that returns null ends the search; the control creator is not tried after it.
	if(entry->createView)
		return entry->createView(params);
	if(entry->createControl)
		return entry->createControl(params);
	return nullptr;
}

} // namespace

uint64 hashTypeName(const char8* name)
{
	if(!name || !*name)
		return 0;
	uint64 hash = 0xcbf29ce484222325ull;
	for(const char8* c = name; *c; ++c)
	{
		// The cast keeps bytes above 127 from being sign-extended into the high bits of the hash
		// where char8 is signed.
		hash ^= uint8(*c);
		hash *= 0x100000001b3ull;
	}
	return hash;
}

AppCreatorRegistry& getAppCreatorRegistry()
{
	// Built on first use, so types can register from static initialisers in any order.
	static AppCreatorRegistry registry;
	return registry;
}

AppTypeNames& getAppTypeNames()
{
	static AppTypeNames names;
	return names;
}

const std::vector<std::string>& getAppViewNames() { return getAppTypeNames().viewNames; }
const std::vector<std::string>& getAppControlNames() { return getAppTypeNames().controlNames; }

bool registerAppView(const char8* typeName, ViewCreator creator, NodeFactory nodeFactory)
{
	return enter(typeName, AppCreatorEntry{std::move(nodeFactory), std::move(creator), {}},
	             &getAppTypeNames().viewNames);
}

bool registerAppControl(const char8* typeName, ControlCreator creator, NodeFactory nodeFactory)
{
	return enter(typeName, AppCreatorEntry{std::move(nodeFactory), {}, std::move(creator)},
	             &getAppTypeNames().controlNames);
}

bool registerAppNode(const char8* typeName, NodeFactory nodeFactory)
{
	return enter(typeName, AppCreatorEntry{std::move(nodeFactory), {}, {}}, nullptr);
}

void registerAppAlias(const char8* targetName, const char8* aliasName)
{
	// The target need not be registered yet, since the alias is resolved at look-up. Registering
	// the same alias again replaces its target.
	getAppCreatorRegistry().aliases[hashTypeName(aliasName)] = hashTypeName(targetName);
}

void unregisterAppNode(const char8* typeName)
{
	if(!typeName)
		return;
	getAppCreatorRegistry().entries.erase(hashTypeName(typeName));
	eraseFirst(getAppTypeNames().viewNames, typeName);
	eraseFirst(getAppTypeNames().controlNames, typeName);
}

bool isAppNodeRegistered(const char8* typeName)
{
	return getAppCreatorRegistry().entries.count(hashTypeName(typeName)) != 0;
}

std::optional<AppCreatorEntry> findAppCreators(const char8* typeName)
{
	if(const AppCreatorEntry* entry = findEntry(getAppCreatorRegistry(), hashTypeName(typeName)))
		return *entry;
	return std::nullopt;
}

ViewCreator getAppViewCreator(const char8* typeName)
{
	const AppCreatorEntry* entry = findEntry(getAppCreatorRegistry(), hashTypeName(typeName));
	return entry ? entry->createView : ViewCreator();
}

ControlCreator getAppControlCreator(const char8* typeName)
{
	const AppCreatorEntry* entry = findEntry(getAppCreatorRegistry(), hashTypeName(typeName));
	return entry ? entry->createControl : ControlCreator();
}

void setAppViewCreator(const char8* typeName, ViewCreator creator)
{
	// Through an alias this changes the target's entry, and with it what the target's own name
	// makes.
	if(AppCreatorEntry* entry = findEntry(getAppCreatorRegistry(), hashTypeName(typeName)))
		entry->createView = std::move(creator);
}

void setAppControlCreator(const char8* typeName, ControlCreator creator)
{
	if(AppCreatorEntry* entry = findEntry(getAppCreatorRegistry(), hashTypeName(typeName)))
		entry->createControl = std::move(creator);
}

void addAppNodeListener(IAppNodeListener* listener)
{
	getAppCreatorRegistry().listeners.push_back(listener);
}

FTagNode* createAppNode(const char8* tagName, const CmArray& attributes)
{
	// An unknown tag and a type without a node factory both leave this empty and end at the
	// listeners.
	NodeFactory factory;
	if(const AppCreatorEntry* entry = findEntry(getAppCreatorRegistry(), hashTypeName(tagName)))
		factory = entry->createNode;
	if(FTagNode* node = factory ? factory() : nullptr)
	{
		node->readAttributes(attributes);
		node->setData(tagName);
		return node;
	}
	// A copy: a listener may add listeners.
	const std::vector<IAppNodeListener*> listeners = getAppCreatorRegistry().listeners;
	for(IAppNodeListener* listener : listeners)
		if(listener)
			listener->unknownAppNode(tagName ? tagName : "", attributes);
	return nullptr;
}

UView* createAppView(FTagNode* node, IController* controller)
{
	if(!node || !*node->getData())
		return nullptr;
	// The parameters are a temporary that ends with this statement, so a creator must not keep a
	// reference to them.
	return create(findAppCreators(node->getData()), CreatorParams(node, controller));
}

} // namespace Quillmark::AppUI
