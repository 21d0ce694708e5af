#pragma once
// The list of rectangles of a window that need drawing (or that a pass drew): every rectangle
// as it was added (none is merged, split or dropped) and the bounds of all of them. Counted;
// a list made as a local object starts at 1 and is simply never released.

#include "core/ArrayList.h"
#include "ui/platform/IDirtyRectList.h"

#include <algorithm>
#include <atomic>

namespace Quillmark {

template <class RectType>
class DirtyRectListT
{
public:
	void add(const RectType& rect)
	{
		rects.add(rect);
		if(rects.count() == 1)
		{
			bounds = rect;
			return;
		}
		bounds = Geometry::unite(bounds, rect);
	}
	uint32 count() const { return static_cast<uint32>(rects.count()); }
	// The index must be below the count.
	const RectType& at(uint32 index) const { return rects[index]; }
	const RectType& getBounds() const { return bounds; }
	// Leaves the bounds as they are.
	void removeAt(uint32 index) { rects.removeAt(index); }
	void replaceAt(uint32 index, const RectType& rect) { rects[index] = rect; }
	void setBounds(const RectType& rect) { bounds = rect; }
	void removeAll()
	{
		rects.removeAll();
		bounds = {};
	}

private:
	Structures::ArrayList<RectType> rects;
	RectType bounds{};
};

class DirtyRectList : public Graphics::IDirtyRectList, public DirtyRectListT<Geometry::Rect>
{
public:
	DirtyRectList() = default;
	DirtyRectList(const DirtyRectList&) = delete;
	DirtyRectList& operator=(const DirtyRectList&) = delete;
	virtual ~DirtyRectList() = default;

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == Graphics::IDirtyRectList::iid || iid == FUnknown::iid)
		{
			addRef();
			*obj = static_cast<Graphics::IDirtyRectList*>(this);
			return ResultOk;
		}
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return ++references; }
	uint32 release() override
	{
		uint32 now = --references;
		if(now == 0)
			delete this;
		return now;
	}

	void addRect(const Geometry::Rect& rect) override { add(rect); }
	uint32 getCount() const override { return count(); }
	Geometry::Rect getRect(uint32 index) const override { return at(index); }
	Geometry::Rect getBounds() const override { return DirtyRectListT::getBounds(); }

private:
	std::atomic<uint32> references{1};
};

} // namespace Quillmark
