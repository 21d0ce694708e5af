#pragma once
// Reference counting and interface queries for the library's objects. The library links nothing
// of the framework: its objects implement the interfaces themselves.

#include "base/FUnknown.h"

#include <atomic>
#include <tuple>

namespace Quillmark::Graphics::FlatCanvas {

// An object answering FUnknown and each listed interface; the count starts at 1.
template <class... Interfaces>
class Counted : public Interfaces...
{
public:
	Counted() = default;
	Counted(const Counted&) = delete;
	Counted& operator=(const Counted&) = delete;
	virtual ~Counted() = default;

	uint32 addRef() override { return ++count; }
	uint32 release() override
	{
		uint32 now = --count;
		if(now == 0)
			delete this;
		return now;
	}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(!obj)
			return 2;
		*obj = nullptr;
		using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
		if(iid == FUnknown::iid)
			*obj = static_cast<FUnknown*>(static_cast<First*>(this));
		else
			(void)((iid == Interfaces::iid ? (*obj = static_cast<Interfaces*>(this), true) : false) || ...);
		if(!*obj)
			return ResultNoInterface;
		addRef();
		return ResultOk;
	}

private:
	std::atomic<uint32> count{1};
};

// Asks an object for an interface; the answer holds the reference the query added.
template <class I>
IPtr<I> queryAs(FUnknown* object)
{
	void* result = nullptr;
	if(object && object->queryInterface(I::iid, &result) == ResultOk && result)
		return owned(static_cast<I*>(result));
	return {};
}

} // namespace Quillmark::Graphics::FlatCanvas
