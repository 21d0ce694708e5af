#pragma once
// The process-wide shower of tool tips. It hears the mouse, wheel, window and activation events
// through the event-handler registry, finds the view under the mouse that has a tip, waits the
// show delay and opens the tip as a popup near the mouse; presses, leaving the view and window
// changes hide it. Plain tips come from a view's tool-tip text, extended tips from the tip table
// read from "tipex.xml", which the handler owns. "Show Tooltips" switches it all on and off.

#include "base/CmHashTable.h"
#include "base/FObject.h"
#include "base/Rect.h"
#include "base/String.h"
#include "base/Timer.h"
#include "gui/app/IEventHandler.h"
#include "gui/preferences/StandardController.h"
#include "gui/window/GuardedPtr.h"

#include <atomic>

namespace Quillmark {

class UPopupWindow;
class UTipExItem;
class UView;

namespace Preferences {
class Path;
}

class UToolTipHandler : public FObject,
                        public IEventHandler,
                        public ITimerCallback,
                        public Preferences::IPreferenceValueChangedListener
{
public:
	SW_OBJECT_CLASS(UToolTipHandler, FObject)

	static constexpr int32 kShowDelay = 500;
	static constexpr int32 kAutoCloseDelay = 30000;
	// Below the mouse, and the slack around an extended tip the mouse may cross onto it.
	static constexpr int32 kMouseGap = 10;
	static constexpr int32 kTipSlack = 20;
	static constexpr int32 kShortViewHeight = 30;
	static constexpr int32 kAboveMouseGap = 3;

	// Registers with the event-handler registry.
	UToolTipHandler();
	UToolTipHandler(const UToolTipHandler&) = delete;
	~UToolTipHandler() override;

	// The single handler; made on first use when asked, null once the process ends.
	static UToolTipHandler* instance(bool create = true);
	// Tells the single handler (when there is one) that a view closes or goes.
	static void notifyViewRemoved(UView* view);
	// The preference "General - Show Tips"; the single handler listens to it.
	static void registerPreference();
	static const Preferences::Path& showTipsPath();
	static void setShowTooltips(bool on);
	// A backslash and "n" becomes a line break, a backslash and "t" a tab.
	static void unescapeText(String& text);
	// The bracketed modifier and click words of a tip text as the user sees them.
	static void expandMarkup(String& text);
	// With the word a click is called by.
	static void expandMarkup(String& text, const String& clickWord);

	bool isEnabled() const { return enabled; }
	// The application's start and end: the handler hears events only while an application
	// runs (and tips are on).
	void attachToEvents();
	void detachFromEvents();
	void viewRemoved(UView* view);
	void hideTip(bool reset);
	bool isMouseOverTip() const;
	UPopupWindow* getTipWindow() const { return tipWindow.get(); }
	UView* getCurrentView() const { return currentView.get(); }
	UTipExItem* getCurrentItem() const { return currentItem.get(); }
	const String& getCurrentText() const { return currentText; }
	bool isPending() const { return delayTimer != nullptr; }
	void setShowDelay(int32 milliseconds) { showDelay = milliseconds; }

	// ---- extended tips ----
	// The tips of the current language of a help folder; true when a file was read.
	bool loadTipEx(const char8* folder);
	UTipExItem* findTipExItem(UView* view);
	bool openLink(UTipExItem* item);
	CmHashTable& getTipTable() { return tipTable; }
	const String& getLinkBase() const { return linkBase; }

	// ---- IEventHandler ----
	bool onMouseDown(UWindow* window, uint16 buttons) override;
	bool onMouseUp(UWindow* window, uint16 buttons) override { return false; }
	bool onMouseMoved(UWindow* window) override;
	void onMouseExit(UWindow* window) override;
	bool onMouseWheel(UWindow* window, int32 x, int32 y, int32 deltaX, int32 deltaY) override;
	bool onKeyDown(const UKeyCode& key) override { return false; }
	bool onKeyUp(const UKeyCode& key) override { return false; }
	void onWindowMoved(UWindow* window) override;
	void onWindowSized(UWindow* window) override {}
	void onWindowOpen(UWindow* window, bool isOpen) override;
	void onApplicationActivate(bool active) override;

	void onTimer(Timer* timer) override;
	void preferenceValueChanged(std::u16string_view name, const Preferences::Value& value) override;

	// The view under the point (window coordinates) decides the tip.
	void trackMouse(UWindow* window, const Point& where);
	// At a screen point.
	void showTip(const Point& where);

private:
	bool isTipWindow(const UWindow* window) const;
	bool isExtendedTipShown() const;
	void dropTimer();
	void closeTipWindow();
	UView* createTipView(UTipExItem* item, UView* view);

	bool enabled = true;
	bool registered = false;
	GuardedPtr<UView> currentView;
	String currentText;
	Rect hotRect;
	IPtr<UTipExItem> currentItem;
	GuardedPtr<UPopupWindow> tipWindow;
	CmHashTable tipTable{10};
	Timer* delayTimer = nullptr;
	int32 showDelay = kShowDelay;
	int32 autoCloseDelay = kAutoCloseDelay;
	bool busy = false;
	String linkBase;

	static std::atomic<UToolTipHandler*> single;
};

} // namespace Quillmark
