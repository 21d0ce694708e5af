#include "core/WeakAddressRef.h"

#include <mutex>
#include <unordered_map>

namespace Quillmark::Core {

namespace {

struct AddressTable
{
	AddressTable() { handles.max_load_factor(1.0f); }
	std::recursive_mutex mutex;
	std::unordered_map<const void*, WeakAddressRef*> handles;
};

// Never destroyed: guards of objects that end during process exit still unlist themselves.
AddressTable& table()
{
	static AddressTable* instance = new AddressTable;
	return *instance;
}

// Built by the static initialiser, before any thread of ours runs.
[[maybe_unused]] AddressTable& builtAtStart = table();

} // namespace

WeakAddressRef* WeakAddressRef::add(const void* address)
{
	AddressTable& t = table();
	std::lock_guard guard(t.mutex);
	auto it = t.handles.find(address);
	if(it != t.handles.end())
	{
		it->second->retain();
		return it->second;
	}
	auto* handle = new WeakAddressRef(address);
	t.handles.emplace(address, handle);
	return handle;
}

bool WeakAddressRef::contains(const void* address)
{
	AddressTable& t = table();
	std::lock_guard guard(t.mutex);
	return t.handles.count(address) != 0;
}

bool WeakAddressRef::remove(const void* address)
{
	AddressTable& t = table();
	std::lock_guard guard(t.mutex);
	auto it = t.handles.find(address);
	if(it == t.handles.end())
		return false;
	it->second->target.store(nullptr);
	t.handles.erase(it);
	return true;
}

int32 WeakAddressRef::retain()
{
	std::lock_guard guard(table().mutex);
	return ReferenceImpl::retain();
}

int32 WeakAddressRef::release()
{
	std::lock_guard guard(table().mutex);
	return ReferenceImpl::release();
}

bool WeakAddressRef::isAlive() const
{
	const void* address = target.load();
	return address && contains(address);
}

int32 WeakAddressRef::getCount() const
{
	std::lock_guard guard(table().mutex);
	return count;
}

WeakAddressRef::~WeakAddressRef()
{
	const void* address = target.load();
	if(!address)
		return;
	AddressTable& t = table();
	std::lock_guard guard(t.mutex);
	auto it = t.handles.find(address);
	if(it != t.handles.end() && it->second == this)
		t.handles.erase(it);
}

} // namespace Quillmark::Core
