#pragma once
// An invisible skin view ("MaskPlaneView") that registers the area it covers as a mask of the
// nearest enclosing mask plane while it is wholly visible.

#include "core/WeakAddressRef.h"
#include "gui/view/UView.h"

namespace Quillmark {

class FViewNode;
class IController;
class IViewMaskPlane;

namespace ZoneViews {

class MaskPlaneView : public UView
{
public:
	SW_OBJECT_CLASS(MaskPlaneView, UView)

	explicit MaskPlaneView(const Rect& frame);
	// A copy joins no plane until it is attached.
	MaskPlaneView(const MaskPlaneView& other) : UView(other) {}
	CmObject* clone() const override { return new MaskPlaneView(*this); }

	bool attached(UView* parent) override;
	bool removed(UView* parent) override;
	void onAncestorSized() override;

	// The plane among the ancestors of the parent, nearest first: the first that answers the
	// hilite plane, asked for its mask plane. Null when that one has none.
	IViewMaskPlane* findPlane() const;
	IViewMaskPlane* findPlane(UView*& owner) const;
	// The plane it joined while that one lives.
	IViewMaskPlane* getJoinedPlane() const;

	// The skin creator of "MaskPlaneView".
	static UView* create(FViewNode* node, IController* controller);

private:
	void join();
	void leave();

	IViewMaskPlane* joined = nullptr;
	Core::ReferencePtr<Core::WeakAddressRef> joinedGuard;
};

} // namespace ZoneViews
} // namespace Quillmark
