#pragma once
// The view that embeds a plug view of the older plug-view interface. It asks the plug view for
// its size once, passes idle calls, wheel, keys and focus on, keeps the plug view's rectangle in
// step with its own and lets the plug view resize it (and its window) through the older frame
// interface.

#include "gui/view/UView.h"
#include "ui/context/Focusable.h"
#include "ui/platform/IPlugViewObsolete.h"

namespace Quillmark {

class UPlugViewObsolete : public UView, public IPlugFrameObsolete, public UI::FocusableAdapter
{
public:
	SW_OBJECT_CLASS(UPlugViewObsolete, UView)
	SW_CLASS_RECORD

	// Takes over the caller's reference to the plug view.
	UPlugViewObsolete(const Rect& rect, const char16* name, IPlugViewObsolete* plugView);
	~UPlugViewObsolete() override;

	// A new view sized from the plug view's rectangle (0 x 0 without the second interface);
	// null without a plug view or for a size beyond the integer range. The caller keeps its
	// reference. A host of one of our own views hands that view out instead (null when it has
	// none to give).
	static UView* create(IPlugViewObsolete* plugView);

	CmObject* clone() const override { return nullptr; }

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }

	IPlugViewObsolete* getPlugView() const { return plugView; }

	// ---- UView ----
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;
	bool onSized(const Rect& oldClient) override;
	int32 notify(FMessage* message) override;
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode& key) override;
	UI::IFocusable* getFocusable() override { return this; }

	// ---- IFocusable ----
	void focusGained() override;
	void focusLost() override;

	// ---- IPlugFrameObsolete ----
	tresult resizeView(IPlugViewObsolete* view, PlugViewRect* rect) override;

private:
	IPtr<IPlugViewObsolete> plugView;
	IPtr<IPlugView2Obsolete> plugView2;
	bool resizing = false;
	bool listening = false;
};

} // namespace Quillmark
