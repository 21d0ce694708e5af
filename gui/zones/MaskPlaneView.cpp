/*
 * Registers the view as a mask with an enclosing plane on attach, adds or withdraws that mask as
 * ancestor sizes change what is visible, and withdraws it on removal. The plane is remembered as a
 * bare pointer beside a guard on the view that owns it, so later code reaches it through
 * getJoinedPlane(), which answers null once the owner is gone.
 */
#include "gui/zones/MaskPlaneView.h"

#include "base/OneTimeProcedure.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/IViewHilitePlane.h"
#include "gui/zones/MaskPlane.h"

namespace Quillmark::ZoneViews {

namespace maskplaneview_detail {

bool registerMaskPlaneView()
{
	return UIWizard::registerViewCreator("MaskPlaneView", &MaskPlaneView::create);
}

OneTimeProcedure registration(&registerMaskPlaneView, "MaskPlaneView", 50);

} // namespace maskplaneview_detail

MaskPlaneView::MaskPlaneView(const Rect& frame) : UView(frame, nullptr) {}

UView* MaskPlaneView::create(FViewNode* node, IController*)
{
	if(!node)
		return nullptr;
	auto* view = new MaskPlaneView(node->getRect());
	view->setFlag(kWantsAncestorSize, true);
	return view;
}

IViewMaskPlane* MaskPlaneView::findPlane() const
{
	UView* owner = nullptr;
	return findPlane(owner);
}

IViewMaskPlane* MaskPlaneView::findPlane(UView*& owner) const
{
	owner = nullptr;
	UView* start = getParent();
	for(UView* ancestor = start ? start->getParent() : nullptr; ancestor; ancestor = ancestor->getParent())
	{
		IViewHilitePlane* hilitePlane = nullptr;
		if(ancestor->queryInterface(IViewHilitePlane::iid, reinterpret_cast<void**>(&hilitePlane)) != ResultOk || !hilitePlane)
			continue;
		hilitePlane->release();
		IViewMaskPlane* plane = nullptr;
		if(ancestor->queryInterface(IViewMaskPlane::iid, reinterpret_cast<void**>(&plane)) != ResultOk || !plane)
			return nullptr;
		// The ancestor holds the plane; the view keeps the ancestor's guard, not a count.
		plane->release();
		owner = ancestor;
		return plane;
	}
	return nullptr;
}

IViewMaskPlane* MaskPlaneView::getJoinedPlane() const
{
	return joinedGuard && joinedGuard->isAlive() ? joined : nullptr;
}

void MaskPlaneView::join()
{
	IViewMaskPlane* plane = getJoinedPlane();
	if(!plane)
	{
		UView* owner = nullptr;
		plane = findPlane(owner);
		if(!plane)
			return;
		joined = plane;
		joinedGuard =
		    Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(owner->Core::WeakGuard::address()));
	}
	// The same cast path is used in leave() and onAncestorSized(), since masks are found by
	// comparing this pointer.
	plane->addMask(static_cast<FUnknown*>(static_cast<CmObject*>(this)));
}

void MaskPlaneView::leave()
{
	if(IViewMaskPlane* plane = getJoinedPlane())
	{
		auto* self = static_cast<FUnknown*>(static_cast<CmObject*>(this));
		// Loops because a plane may hold several entries for one view and removeMask() takes one
		// at a time.
		while(plane->hasMask(self))
			plane->removeMask(self);
	}
	joined = nullptr;
	joinedGuard = nullptr;
}

bool MaskPlaneView::attached(UView* parent)
{
	join();
	return UView::attached(parent);
}

bool MaskPlaneView::removed(UView* parent)
{
	leave();
	return UView::removed(parent);
}

void MaskPlaneView::onAncestorSized()
{
	IViewMaskPlane* plane = getJoinedPlane();
	if(!plane)
		return;
	auto* self = static_cast<FUnknown*>(static_cast<CmObject*>(this));
	Rect visible = getVisibleClientRect();
	// One hidden strip is enough to withdraw: a view 100 wide with 80 visible loses its mask until
	// it shows in full again.
	if(visible == getClientBounds())
	{
		if(!plane->hasMask(self))
			plane->addMask(self);
	}
	else if(plane->hasMask(self))
		plane->removeMask(self);
	// Refreshes the stored rectangle, as the view may have moved while staying wholly visible; for
	// a mask just withdrawn, MaskPlane finds no entry and changes nothing.
	plane->updateMask(self);
}

} // namespace Quillmark::ZoneViews
