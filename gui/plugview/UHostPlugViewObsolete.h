#pragma once
// Offers one of our own view trees to code that expects a plug view of the older interface:
// attached to a native parent, it puts the view into a child window there and passes sizes,
// keys and focus on to that window.

#include "base/CmObject.h"
#include "ui/platform/IPlugViewObsolete.h"

namespace Quillmark {

class UView;
class UChildWindow;

class UHostPlugViewObsolete : public CmObject, public IPlugView2Obsolete
{
public:
	SW_OBJECT_CLASS(UHostPlugViewObsolete, CmObject)
	SW_CLASS_RECORD

	// Holds a reference to the view.
	explicit UHostPlugViewObsolete(UView* view);
	~UHostPlugViewObsolete() override;
	UHostPlugViewObsolete(const UHostPlugViewObsolete&) = delete;
	UHostPlugViewObsolete& operator=(const UHostPlugViewObsolete&) = delete;

	// Never copied: the view and its window belong to one embedder.
	CmObject* clone() const override { return nullptr; }

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	// Hands the view over (one reference for the caller); the host keeps none. Null while the
	// view is in the child window or when there is none.
	UView* takeView();
	UView* getView() const { return view; }
	// The window the view lives in while attached, else null.
	UChildWindow* getChildWindow() const { return window; }
	IPlugFrameObsolete* getFrame() const { return frame; }

	// ---- IPlugViewObsolete ----
	tresult attached(void* parentWindow) override;
	tresult removed() override;
	tresult idle() override { return ResultOk; }
	tresult onWheel(float) override { return ResultOk; }
	tresult onKeyDown(int32 character, int32 virtualKey, int32 modifiers) override;
	tresult setRect(PlugViewRect* rect) override;

	// ---- IPlugView2Obsolete ----
	tresult onFocus(int32 gained) override;
	tresult getRect(PlugViewRect* rect) override;
	tresult setFrame(IPlugFrameObsolete* frame) override;
	tresult onKeyUp(int32 character, int32 virtualKey, int32 modifiers) override;

private:
	IPtr<UView> view;
	IPtr<UChildWindow> window;
	IPtr<IPlugFrameObsolete> frame;
};

} // namespace Quillmark
