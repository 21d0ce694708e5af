#pragma once
// The view at the top of a skin template: it carries the template's window properties (title,
// template name, help text, focus identifier, window style, size limits, scheme, background)
// and the controller the template was built for. It can live embedded in another view or in a
// window of its own (document window, panel, popup, modal dialog, full screen) and move between
// these states; while it is its window's only content, what concerns the window (position,
// size, limits, title, help text, name, stored attributes, opening and closing) goes to the
// window. The state is remembered in the settings so that it can be restored.

#include "base/String.h"
#include "gui/view/UView.h"

#include <string>

namespace Quillmark {

class FDefaults;
class UWindow;

class UBaseView : public UView
{
public:
	SW_OBJECT_CLASS(UBaseView, UView)

	// Bits of the view's own flags.
	enum BaseFlags : int32
	{
		kRememberState = 0x1,
		kStoredPosition = 0x2,
		kOwnBackground = 0x4,
		kFocusController = 0x8,
		kAlwaysResizeToRodarid = 0x10,
		kFullScreenOffered = 0x20,
		kCollapsible = 0x40
	};

	// The window states.
	enum WindowState : int32
	{
		kEmbedded = 0,
		kDocument = 1,
		kPanel = 2,
		kPopup = 3,
		kRestore = 4,
		kModalDialog = 5,
		kFullScreen = 6,
		kFullScreenExclusive = 7
	};

	// Tags of the context-menu items: "Always on Top", then one per monitor (at most 10).
	static constexpr int32 kAlwaysOnTopTag = 111000;
	static constexpr int32 kFirstMonitorTag = 111001;
	static constexpr int32 kMaxMonitorItems = 10;

	static constexpr int32 kNoMinimum = -1;
	static constexpr int32 kNoMaximum = 10000;

	UBaseView(const Rect& rect = Rect(), int32 windowStyle = 0, const char16* name = nullptr);
	UBaseView(const UBaseView&) = delete;
	UBaseView& operator=(const UBaseView&) = delete;
	~UBaseView() override;

	CmObject* clone() const override { return nullptr; }

	int32 getWindowStyle() const { return windowStyle; }
	void setWindowStyle(int32 style) { windowStyle = style; }
	int32 getBaseFlags() const { return baseFlags; }
	void setFlags(int32 flags) { baseFlags = flags; }
	bool hasBaseFlag(int32 bits) const { return (baseFlags & bits) != 0; }
	void setBaseFlag(int32 bits, bool on) { baseFlags = on ? baseFlags | bits : baseFlags & ~bits; }
	void setControllerFocus(bool on) { setBaseFlag(kFocusController, on); }
	// Makes the controller the window's focus controller when flag kFocusController is set and
	// there is a controller.
	bool activateControllerFocus();

	// The template the view was made from (also the name under which it keeps its window state).
	const std::string& getTemplateName() const { return templateName; }
	void setTemplateName(const char8* name) { templateName = name ? name : ""; }
	const std::string& getFocusId() const { return focusId; }
	void setFocusId(const char8* id) { focusId = id ? id : ""; }
	// A root view is named by its focus identifier, when it has one.
	const char8* getViewID() const override { return focusId.empty() ? nullptr : focusId.c_str(); }
	const std::string& getHelpText() const { return helpText; }
	// Also the window's, while the view is its only content.
	virtual void setHelpText(const char8* text);
	const String& getTitle() const { return getName(); }
	// Also the window's, while the view is its only content.
	void setName(const char16* name) override;

	// Minimum width and height (-1 none), maximum width and height (10000 none); also the
	// window's size constraints while the view is its only content.
	void setSizeLimits(int32 minWidth, int32 minHeight, int32 maxWidth, int32 maxHeight);
	void getSizeLimits(int32 limits[4]) const;
	bool hasSizeLimits() const;

	// Not owned; null falls back to the inherited scheme.
	void setScheme(UScheme* newScheme) { scheme = newScheme; }
	UScheme* getScheme() const override;
	UScheme* getLocalScheme() const override { return scheme; }

	// Copies the colour and marks the view as having its own background.
	void setBackgroundBrush(const GTK::Color& color);
	const GTK::Color& getBackgroundBrush() const { return background; }
	GTK::Color getBackgroundColor() const override;

	// Holds a reference; a controller that is itself a view is not kept. A plain root view
	// without a settings name takes the controller's class name as its settings name.
	void setController(IController* newController);
	// The own controller, else the parent's.
	IController* getController() const override;
	IController* getOwnController() const { return controller; }
	// Kept with a reference and released with the view.
	void setAttachedObject(FUnknown* object);
	FUnknown* getAttachedObject() const { return attachedObject.get(); }

	// ---- the window of its own ----
	// The own window when the view is the only content of a window, else null.
	UWindow* getOwnWindow() const;
	// A window whose only content the view is hands its agreed close here. The window ends for
	// good (notifications, defaults written, self-reference given up); a view may close in a
	// way of its own instead.
	virtual void closeWindow();
	int32 getWindowState() const { return windowState; }
	// Puts the view into a window of the state (or takes it out, state 0). Center 1 centres
	// the window; open 1 opens it; the owner adopts it; a stored state other than -1 stands for
	// the settings' "State" when restoring (state 4). The window made (for state 0 the one the
	// view left), null when none can be made.
	IPtr<UWindow> setWindowState(int32 state, int32 center = 1, int32 open = 1, UWindow* owner = nullptr,
	                             int32 storedState = -1);
	// The window's size and position while the view is its only content, else the view's.
	void setSize(const Point& size);
	Point getSize() const;
	Point getPosition() const;
	void bringWindowToFront();
	// Window flag kDefaultsApplied of the window the view fills.
	void setWindowFlag(bool on);
	// The size and position of the last window the view left (0 when none).
	const Point& getStoredWindowSize() const { return storedWindowSize; }
	const Point& getStoredWindowPosition() const { return storedWindowPosition; }

	// Makes full-screen windows (states 6 and 7) for a monitor (-1: the one under the rectangle's
	// centre); null while none is installed.
	using FullScreenMaker = IPtr<UWindow> (*)(const Rect& rect, int32 style, const char16* name, int32 monitor);
	static void setFullScreenMaker(FullScreenMaker maker);

	// ---- settings ----
	// The group's name: the settings name, else the class name of a derived view.
	void setSettingsName(const char8* name) { settingsName = name ? name : ""; }
	std::string getSettingsName() const;
	void setAttributeVersion(int32 version) { attributeVersion = version; }
	int32 getAttributeVersion() const { return attributeVersion; }
	// "State" of the settings group; 0 without a group or (unless forced) without a value. A
	// stored value outside the states one may restore counts as 1.
	int32 readStoredState(int32 defaultState, bool force);
	// The group, made on demand; null without a name.
	FDefaults* getSettings();
	void removeSettings();

	// A collapsible view without limits, scheme or window of its own and with exactly one child
	// at (0, 0).
	bool isCollapsible() const;
	// A root view marked (with mark) as collapsible lets the skin put its single child in its
	// place; other views come back unchanged.
	static UView* collapseForSkin(UView* view, bool mark);

	// ---- view operations ----
	int32 notify(FMessage* message) override;
	bool open() override;
	bool close() override;
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;
	bool onMouseDown(const Point& where) override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	int32 checkSizeRequest(Geometry::Rect& rect, bool invalidate) override;
	// With a parent and a single child (or flag kAlwaysResizeToRodarid) the view fits its
	// children after one is placed, and asks its parent to place it so.
	bool setChildViewRect(UView* child, const Rect& rect, bool invalidate) override;
	bool rectRequestDone(bool ok, Rect& rect, bool invalidate) override;

private:
	// Answers the controller's answer (0 when it has none or may not be asked).
	int32 tellController(FMessage* message, bool notWindowsOwn);
	bool addContextMenuItems(FMessage* message);
	int32 selectMenuItem(int32 tag);
	void clearFocusController();
	// Clamps the rectangle's size to the limits; true when it had to.
	bool limitSize(Geometry::Rect& rect) const;

	int32 windowStyle;
	int32 baseFlags = 0;
	int32 windowState = kEmbedded;
	std::string templateName;
	std::string focusId;
	std::string helpText;
	std::string settingsName;
	int32 attributeVersion = 0;
	int32 sizeLimits[4] = {kNoMinimum, kNoMinimum, kNoMaximum, kNoMaximum};
	Point storedWindowSize;
	Point storedWindowPosition;
	UScheme* scheme = nullptr;
	GTK::Color background;
	IController* controller = nullptr;
	IPtr<FUnknown> attachedObject;
	bool sizeLimited = false;
};

} // namespace Quillmark
