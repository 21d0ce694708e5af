#pragma once
// The controller of the Windows browser: the tree of open windows and the commands that bring
// one to front, minimize, restore, close them or reset a window's layout.

#include "gui/controls/UValueContainer.h"
#include "gui/trees/GWindowsInformer.h"

namespace Quillmark {

class UView;

class WindowsBrowserController : public UValueContainer, public IWindowsInformerSelectionListener
{
public:
	SW_OBJECT_CLASS(WindowsBrowserController, FController)

	enum Tags : int32
	{
		kModeTag = 0,
		kMinimizeTag = 1,
		kRestoreTag = 2,
		kCloseTag = 3,
		kActivateTag = 4,
		kResetTag = 5,
		kOkTag = 6
	};
	// Which windows the commands act on.
	enum Mode : int32
	{
		kSelected = 0,
		kCascaded = 1,
		kAll = 2
	};

	WindowsBrowserController();
	WindowsBrowserController(const WindowsBrowserController&) = delete;
	WindowsBrowserController& operator=(const WindowsBrowserController&) = delete;
	~WindowsBrowserController() override;

	GWindowsInformer* getInformer() const { return informer; }
	void updateEnables();
	void windowsSelectionChanged() override;

	using UValueContainer::update;
	void update(CmObject* changed, int32 message) override;
	// "windowTree": the tree of windows.
	UView* createView(FViewNode* node, UIDescription* description) override;
	// From the template "WindowsBrowser", else the built-in layout.
	UView* makeView();
	UView* buildDefaultView();

private:
	FUnknown* self() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
	void runCommand(int32 tag);

	GWindowsInformer* informer = nullptr; // one reference
};

// Brings the open browser to front, else opens one.
void openWindowsBrowser();

} // namespace Quillmark
