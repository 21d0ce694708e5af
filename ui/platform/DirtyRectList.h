#pragma once
// The list of rectangles of a window that need drawing (or that a pass drew): every rectangle
// as it was added (none is merged, split or dropped) and the bounds of all of them. Counted;
// a list made as a local object starts at 1 and is simply never released.

#include "core/ArrayList.h"
#include "ui/platform/IDirtyRectList.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <type_traits>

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
		bounds = uniteHolding(bounds, rect);
	}
	// The union, widened where its size, taken from the far edges less the near ones, rounds
	// down so far that the origin plus the size falls short of an edge of either rectangle.
	// That size is inexact only when it is at least half the far edge, so a unit in its last
	// place moves the edge by about one of its own, and a step or two reach it.
	static RectType uniteHolding(const RectType& a, const RectType& b)
	{
		RectType joined = Geometry::unite(a, b);
		if constexpr(std::is_floating_point_v<decltype(joined.size.width)>)
		{
			using T = decltype(joined.size.width);
			constexpr T kUp = std::numeric_limits<T>::infinity();
			const T right = std::max(a.right(), b.right());
			const T bottom = std::max(a.bottom(), b.bottom());
			while(joined.right() < right && std::isfinite(joined.size.width))
				joined.size.width = std::nextafter(joined.size.width, kUp);
			while(joined.bottom() < bottom && std::isfinite(joined.size.height))
				joined.size.height = std::nextafter(joined.size.height, kUp);
		}
		return joined;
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
