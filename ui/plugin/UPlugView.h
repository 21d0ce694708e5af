#pragma once
// The view that embeds a plug view (a native control, or a view another component hands over)
// in a window's view tree: the platform's wrapper puts the plug view's native view into the
// window, and the view keeps the wrapper's frame in step with its own, passes focus, wheel and
// keys on and answers the plug view's requests to resize and to take the focus.

#include "gui/view/UView.h"
#include "ui/context/Focusable.h"
#include "ui/platform/IPlugViewWrapperView.h"

namespace Quillmark {

class UPlugView : public UView, public UI::Platform::IFramePlugView, public UI::FocusableAdapter
{
public:
	SW_OBJECT_CLASS(UPlugView, UView)
	SW_CLASS_RECORD

	// Retains the plug view.
	UPlugView(const Rect& rect, const char16* name, IPlugView* plugView);
	~UPlugView() override;

	// A new host view sized from the plug view (sizes meant at the content scale), or null when
	// the plug view cannot be embedded in a platform view.
	static UView* createForPlatformView(IPlugView* plugView, double contentScale);

	CmObject* clone() const override { return nullptr; }

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }

	// Off for native controls: the toolkit decides their size, requests of the plug view are
	// refused.
	void setPlugHandlesRedraw(bool on) { plugHandlesSizing = on; }
	bool isHosting(IPlugView* view) const { return view && view == plugView.get(); }
	IPlugView* getPlugView() const { return plugView; }
	UI::Platform::IPlugViewWrapperView* getWrapper() const { return wrapper; }

	// ---- UView ----
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;
	bool onSized(const Rect& oldClient) override;
	void onMoved() override;
	UI::IFocusable* getFocusable() override { return this; }

	// ---- IFramePlugView ----
	tresult resizeView(IPlugView* view, PlugViewRect* requested) override;
	tresult reserved() override { return ResultOk; }
	tresult requestFocus() override;
	tresult reportException(const char8* detail, int32 length) override { return ResultOk; }

	// ---- IFocusable ----
	void focusGained() override;
	void focusLost() override;
	Structures::UInt32List getFocusActions() override;
	tresult handleFocusAction(uint32 action) override;
	tresult handleFocusCommand(uint32) override { return ResultFalse; }

private:
	IPtr<IPlugView> plugView;
	IPtr<UI::Platform::IPlugViewWrapperView> wrapper;
	double contentScale = 1.0;
	bool plugHandlesSizing = true;
	bool resizing = false;

	void synchronizeFrame();
};

} // namespace Quillmark
