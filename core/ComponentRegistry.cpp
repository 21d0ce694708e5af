#include "core/ComponentRegistry.h"

#include <cstdlib>
#include <cstring>

namespace Quillmark::Core {

void keepObject(void*) {}

namespace {

// Listener pairs of one entry in one raw block, in the order they were added; duplicates stay.
class ListenerArray
{
public:
	ListenerArray() = default;
	ListenerArray(const ListenerArray&) = delete;
	ListenerArray& operator=(const ListenerArray&) = delete;
	~ListenerArray() { std::free(data); }

	void append(const ComponentListener& listener)
	{
		size_t needed = used + sizeof(ComponentListener);
		if(needed > capacity)
		{
			size_t grown = capacity * 2;
			if(grown < needed)
				grown = needed;
			if(grown < 4 * sizeof(ComponentListener))
				grown = 4 * sizeof(ComponentListener);
			auto* block = static_cast<ComponentListener*>(std::malloc(grown));
			if(!block)
				std::abort();
			if(data)
				std::memcpy(block, data, used);
			std::free(data);
			data = block;
			capacity = grown;
		}
		data[used / sizeof(ComponentListener)] = listener;
		used = needed;
	}

	void removeContext(void* context)
	{
		size_t count = size();
		size_t kept = 0;
		for(size_t i = 0; i < count; i++)
			if(data[i].context != context)
				data[kept++] = data[i];
		used = kept * sizeof(ComponentListener);
	}

	size_t size() const { return used / sizeof(ComponentListener); }
	// Read afresh at every step: a callback may add listeners and move the block.
	ComponentListener at(size_t index) const { return data[index]; }

	// Calls every listener present when the call started, in array order.
	void tell(void* object, int32 cleared) const
	{
		size_t count = size();
		for(size_t i = 0; i < count && i < size(); i++)
		{
			ComponentListener listener = at(i);
			if(listener.callback)
				listener.callback(listener.context, object, cleared);
		}
	}

private:
	ComponentListener* data = nullptr;
	size_t used = 0;
	size_t capacity = 0;
};

struct ProviderEntry
{
	ProviderRecord record;
	ListenerArray listeners;
};

void emptyRecord(ProviderRecord& record)
{
	record.name = nullptr;
	record.object = nullptr;
	record.deleter = &keepObject;
}

// Runs the record's deleter on its object and empties the record.
void releaseRecord(ProviderRecord& record)
{
	void* object = record.object;
	ObjectDeleter deleter = record.deleter;
	emptyRecord(record);
	if(object && deleter)
		deleter(object);
}

} // namespace

struct ComponentRegistry::Tables
{
	std::map<StringView, ProviderEntry> providers;
	std::map<StringView, IComponentFactory*> objects;
};

ComponentRegistry::ComponentRegistry() : tables(new Tables) {}

ComponentRegistry::ComponentRegistry(ComponentRegistry&& other) noexcept : tables(other.tables)
{
	other.tables = nullptr;
}

ComponentRegistry& ComponentRegistry::operator=(ComponentRegistry&& other) noexcept
{
	if(this != &other)
	{
		Tables* old = tables;
		tables = other.tables;
		other.tables = nullptr;
		destroyTables(old, false);
	}
	return *this;
}

ComponentRegistry::~ComponentRegistry()
{
	clear();
	delete tables;
}

void ComponentRegistry::destroyTables(Tables* old, bool tellListeners)
{
	if(!old)
		return;
	for(auto& [key, entry] : old->providers)
	{
		releaseRecord(entry.record);
		if(tellListeners)
			entry.listeners.tell(nullptr, 1);
	}
	for(auto& [key, object] : old->objects)
	{
		IComponentFactory* doomed = object;
		object = nullptr;
		delete doomed;
	}
	delete old;
}

FoundComponent ComponentRegistry::find(StringView name)
{
	if(!tables)
		return {};
	auto it = tables->providers.find(name);
	if(it == tables->providers.end() || !it->second.record.object)
		return {};
	return {it->second.record.name, it->second.record.object};
}

FoundComponent ComponentRegistry::findAndListen(StringView name, ComponentListener listener)
{
	if(!tables)
		tables = new Tables;
	ProviderEntry& entry = tables->providers[name];
	entry.listeners.append(listener);
	if(!entry.record.object)
		return {};
	return {entry.record.name, entry.record.object};
}

IComponentFactory* ComponentRegistry::findObject(StringView name)
{
	if(!tables)
		return nullptr;
	auto it = tables->objects.find(name);
	return it == tables->objects.end() ? nullptr : it->second;
}

void ComponentRegistry::removeListener(StringView name, void* context)
{
	if(!tables)
		return;
	auto it = tables->providers.find(name);
	if(it != tables->providers.end())
		it->second.listeners.removeContext(context);
}

ProviderRecord ComponentRegistry::create(const ComponentRequest& request)
{
	if(IComponentFactory* factory = findObject(StringView(request.name)))
		return factory->create(request);
	return {};
}

void ComponentRegistry::set(ProviderRecord&& record)
{
	if(!tables)
		tables = new Tables;
	ProviderEntry& entry = tables->providers[StringView(record.name)];
	releaseRecord(entry.record);
	entry.record.name = record.name;
	entry.record.object = record.object;
	entry.record.deleter = record.deleter ? record.deleter : &keepObject;
	record.object = nullptr;
	record.deleter = &keepObject;
	entry.listeners.tell(entry.record.object, 0);
}

void ComponentRegistry::remove(StringView name)
{
	if(!tables)
		return;
	auto it = tables->providers.find(name);
	if(it == tables->providers.end() || !it->second.record.object)
		return;
	releaseRecord(it->second.record);
	it->second.listeners.tell(nullptr, 0);
}

void ComponentRegistry::setObject(StringView name, std::unique_ptr<IComponentFactory>& object)
{
	if(!tables)
		tables = new Tables;
	IComponentFactory*& slot = tables->objects[name];
	IComponentFactory* old = slot;
	slot = object.release();
	delete old;
}

bool ComponentRegistry::removeObject(StringView name)
{
	if(!tables)
		return false;
	auto it = tables->objects.find(name);
	if(it == tables->objects.end())
		return false;
	IComponentFactory* doomed = it->second;
	tables->objects.erase(it);
	delete doomed;
	return true;
}

void ComponentRegistry::clear()
{
	if(!tables)
		return;
	// Listeners may look things up while they are told; the map keeps its nodes in place.
	for(auto& [key, entry] : tables->providers)
	{
		releaseRecord(entry.record);
		entry.listeners.tell(nullptr, 1);
	}
	while(!tables->objects.empty())
	{
		auto it = tables->objects.begin();
		IComponentFactory* doomed = it->second;
		tables->objects.erase(it);
		delete doomed;
	}
	tables->providers.clear();
}

bool ComponentRegistry::isEmpty()
{
	return !tables || (tables->providers.empty() && tables->objects.empty());
}

int32 ComponentRegistry::countListeners(StringView name) const
{
	if(!tables)
		return 0;
	auto it = tables->providers.find(name);
	return it == tables->providers.end() ? 0 : static_cast<int32>(it->second.listeners.size());
}

} // namespace Quillmark::Core
