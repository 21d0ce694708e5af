/*
 * Works out a control's posture from the neighbours whose edges touch its own. The cache walks up
 * to the enclosing row, collects the row's product views if it is not the row already held, then
 * searches the entries on both sides of the control. Listener events empty the cache, and the next
 * query for a control in a row fills it again.
 */
#include "gui/appui/core/LegacyPosture.h"

#include "base/ConstString.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/Posture.h"
#include "gui/view/UView.h"
#include "gui/view/UViewCore.h"

#include <algorithm>

namespace Quillmark::AppUI::Postures::Legacy {

namespace LegacyDetail {

bool gCacheEnded = false;

constexpr uint32 kClassHashTableSize = 996;
constexpr const char8* kRowClass = "PostureRowLegacy";

// The product face of a view, borrowed; null for other views.
IProduct* productOf(UView* view)
{
	void* face = nullptr;
	if(view->queryInterface(IProduct::iid, &face) != ResultOk || !face)
		return nullptr;
	auto* product = static_cast<IProduct*>(face);
	// Released at once, so the pointer is good only while the view keeps its product.
	product->release();
	return product;
}

Rect moved(const Rect& rect, int32 dx, int32 dy)
{
	return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

uint32 classHash(const UView* view)
{
	return ConstString::hashString8(view->isA(), kClassHashTableSize);
}

} // namespace LegacyDetail

uint16 computePosture(UView* view)
{
	PosturePrevNextCache* cache = PosturePrevNextCache::instance();
	return cache ? cache->computePosture(view) : 0;
}

PosturePrevNextCache* PosturePrevNextCache::instance()
{
	// The flag is a plain bool and stays readable after the static cache has been destroyed at
	// exit.
	if(LegacyDetail::gCacheEnded)
		return nullptr;
	static PosturePrevNextCache cache;
	return &cache;
}

PosturePrevNextCache::~PosturePrevNextCache()
{
	// Every view still listened to is alive (one that went would have emptied the cache); views
	// that outlive the cache at exit must not tell it anything.
	clear();
	LegacyDetail::gCacheEnded = true;
}

void PosturePrevNextCache::clear()
{
	std::vector<UView*> listenedTo;
	// Swapped out first, so that a nested clear finds no views left to unregister.
	listenedTo.swap(watched);
	for(UView* view : listenedTo)
		view->removeViewListener(this);
	entries.clear();
	row = nullptr;
}

void PosturePrevNextCache::heard(const UI::ViewEvent& event)
{
	if(row && row->getCore() && event.viewId == row->getCore()->id)
		clear();
}

void PosturePrevNextCache::collect(UView* parent, int32 dx, int32 dy)
{
	for(int32 index = 0, count = parent->getChildCount(); index < count; ++index)
	{
		UView* child = parent->getChild(index);
		if(!child || child->getFrameRect().isEmpty())
			continue;
		const Rect frame = child->getFrameRect();
		// A view with children only adds its offset and is never an entry: a child at 5 in a
		// container at 40 is stored at 45.
		if(child->hasChildren())
		{
			collect(child, dx + frame.left, dy + frame.top);
			continue;
		}
		IProduct* product = LegacyDetail::productOf(child);
		if(!product)
			continue;
		entries.push_back({child, LegacyDetail::moved(frame, dx, dy), LegacyDetail::classHash(child),
		                   product->hasState(kStateLegacySpacer)});
		child->addViewListener(this);
		watched.push_back(child);
	}
}

uint16 PosturePrevNextCache::computePosture(UView* view)
{
	using namespace LegacyDetail;
	if(!view)
		return 0;
	UView* found = view->getParent();
	int32 dx = 0, dy = 0;
	{
		const Rect frame = view->getFrameRect();
		dx = frame.left;
		dy = frame.top;
	}
	// The row's own position is not added, which keeps the sums in the same coordinates as the
	// entries.
	for(; found && !found->isTypeOf(kRowClass); found = found->getParent())
	{
		dx += found->getFrameRect().left;
		dy += found->getFrameRect().top;
	}
	if(found != row)
	{
		clear();
		if(!found)
			return 0;
		row = found;
		row->addViewListener(this);
		watched.push_back(row);
		collect(row, 0, 0);
	}
	if(!row)
		return 0;

	const Rect frame = view->getFrameRect();
	const Rect own = {dx, dy, dx + frame.getWidth(), dy + frame.getHeight()};
	const uint32 ownHash = classHash(view);
	auto at = std::find_if(entries.begin(), entries.end(), [view](const Entry& entry) { return entry.view == view; });
	// Happens for a view that was empty, had children or was no product when the row was
	// collected.
	if(at == entries.end())
		return 0;

	const Entry* left = nullptr;
	for(auto it = at; it != entries.begin();)
	{
		--it;
		// Openness is asked now, not at collection, so a closed neighbour is passed over and the
		// search goes on. Only horizontal edges are compared, and they must match exactly.
		if(it->view->isOpen() && it->rect.right == own.left)
		{
			left = &*it;
			break;
		}
	}
	const Entry* right = nullptr;
	for(auto it = at + 1; it != entries.end(); ++it)
		if(it->view->isOpen() && it->rect.left == own.right)
		{
			right = &*it;
			break;
		}

	if(!left && !right)
		return 0;
	if(!right)
		return left->spacer ? kPostureRow | kPostureFence : kPostureRow | kPostureRight;
	// Three touching 20 by 20 controls of one class get row and left, row alone, then row and
	// right. A spacer counts as the end of a group, like a missing neighbour.
	uint16 posture = kPostureRow;
	if(!left || left->spacer)
		posture = right->spacer ? kPostureRow : kPostureRow | kPostureLeft;
	else if(right->spacer)
		return kPostureRow | kPostureRight;
	// The fence marks a group's end, a change of class to the right, or a control more than twice
	// as wide as high: 60 by 20 gets it (40 < 60), 40 by 20 does not.
	if(right->spacer || right->classHash != ownHash || 2 * int64(own.getHeight()) < own.getWidth())
		posture |= kPostureFence;
	return posture;
}

} // namespace Quillmark::AppUI::Postures::Legacy
