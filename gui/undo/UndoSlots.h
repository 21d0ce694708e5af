#pragma once
// Recycled memory for the objects an undo history makes and drops by the hundred thousand:
// a per-thread list of freed slots of one size, kept short. Builds with the address sanitizer
// use the ordinary heap, so that it still sees every use of a freed object.

#include <cstddef>
#include <new>

namespace Quillmark::UndoSlots {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SW_UNDO_SLOTS_PLAIN_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SW_UNDO_SLOTS_PLAIN_HEAP 1
#endif

template <size_t Size>
class FreeList
{
public:
	static void* take()
	{
#ifndef SW_UNDO_SLOTS_PLAIN_HEAP
		Slots& slots = local();
		if(!slots.closed && slots.head)
		{
			Link* link = slots.head;
			slots.head = link->next;
			--slots.count;
			return link;
		}
#endif
		return ::operator new(Size);
	}

	static void give(void* memory)
	{
#ifndef SW_UNDO_SLOTS_PLAIN_HEAP
		Slots& slots = local();
		if(!slots.closed && slots.count < kKept)
		{
			auto* link = static_cast<Link*>(memory);
			link->next = slots.head;
			slots.head = link;
			++slots.count;
			return;
		}
#endif
		::operator delete(memory);
	}

private:
	static_assert(Size >= sizeof(void*), "a slot holds the link to the next free one");
	static constexpr size_t kKept = 4096;

	struct Link
	{
		Link* next;
	};
	struct Slots
	{
		Link* head = nullptr;
		size_t count = 0;
		// Objects freed while the thread ends, after the list went, go to the heap directly.
		bool closed = false;
		~Slots()
		{
			closed = true;
			while(Link* link = head)
			{
				head = link->next;
				::operator delete(link);
			}
		}
	};
	static Slots& local()
	{
		thread_local Slots slots;
		return slots;
	}
};

} // namespace Quillmark::UndoSlots
