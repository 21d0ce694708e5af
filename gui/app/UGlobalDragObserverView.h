#pragma once
// A view that turns drag events into named messages for its controller, so that a skin
// controller can react to drags without a view class of its own: the drags over the view itself
// and, while the view is attached, every drag that enters any of the application's windows.

#include "gui/app/UDragPack.h"
#include "gui/view/UView.h"

namespace Quillmark {

class IController;

class UGlobalDragObserverView : public UView, public IGlobalDragObserver
{
public:
	SW_OBJECT_CLASS(UGlobalDragObserverView, UView)

	// Holds a reference to the controller (which may be null).
	UGlobalDragObserverView(const Rect& frame, const char16* name, IController* controller);
	UGlobalDragObserverView(const UGlobalDragObserverView& other);
	~UGlobalDragObserverView() override;
	CmObject* clone() const override { return new UGlobalDragObserverView(*this); }

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }

	IController* getObserverController() const { return controller.get(); }

	// "GDOVOnDragEnter", "GDOVOnDragLeave", "GDOVOnDragInside" and "GDOVOnDrop": true (the
	// drop 2) when the controller answers 1.
	bool onDragEnter(UI::IDragInfo* data) override;
	bool onDragLeave(UI::IDragInfo* data) override;
	bool onDragMove(UI::IDragInfo* data) override;
	uint8 onDrop(UI::IDragInfo* data) override;

	// Of every drag over the application's windows: "GDOVDragStarted", "GDOVDragFinished" and
	// "GDOVDragPackChanged"; a move says nothing.
	void dragStarted(UDragPack* pack) override;
	void dragFinished(UDragPack* pack) override;
	void dragMoved(UDragPack*) override {}
	void dragPackChanged(UDragPack* pack) override;

	bool attached(UView* parent) override;
	bool removed(UView* parent) override;

private:
	// The controller's answer, 0 without a controller.
	int32 tell(const char8* name, UDragPack* pack, UI::IDragInfo* data);
	IGlobalDragObserver* asObserver() { return static_cast<IGlobalDragObserver*>(this); }

	IPtr<IController> controller;
};

} // namespace Quillmark
