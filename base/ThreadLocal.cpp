#include "base/ThreadLocal.h"

namespace Quillmark::Base::Thread {

namespace {

void releaseAtThreadEnd(void* object)
{
	static_cast<FUnknown*>(object)->release();
}

} // namespace

ThreadLocal::ThreadLocal() : slot(releaseAtThreadEnd) {}

ThreadLocal* ThreadLocal::create()
{
	auto* local = new ThreadLocal;
	if(!local->slot.isValid())
	{
		delete local;
		return nullptr;
	}
	return local;
}

bool ThreadLocal::setObject(FUnknown* object)
{
	if(FUnknown* old = static_cast<FUnknown*>(slot.get()))
		old->release();
	if(object)
		object->addRef();
	if(slot.set(object))
		return true;
	// Not stored: the reference just taken would never be given back.
	if(object)
		object->release();
	slot.set(nullptr);
	return false;
}

FUnknown* ThreadLocal::get() const
{
	return static_cast<FUnknown*>(slot.get());
}

} // namespace Quillmark::Base::Thread
