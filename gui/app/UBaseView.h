#pragma once
// The view at the top of a skin template: it carries the template's window properties (title,
// template name, help text, focus identifier, window style, size limits, scheme, background)
// and the controller the template was built for. Showing it in a window of its own comes with
// the windows.

#include "base/String.h"
#include "gui/view/UView.h"

#include <string>

namespace Quillmark {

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

	// The template the view was made from (also the name under which it keeps its window state).
	const std::string& getTemplateName() const { return templateName; }
	void setTemplateName(const char8* name) { templateName = name ? name : ""; }
	const std::string& getFocusId() const { return focusId; }
	void setFocusId(const char8* id) { focusId = id ? id : ""; }
	const std::string& getHelpText() const { return helpText; }
	virtual void setHelpText(const char8* text) { helpText = text ? text : ""; }
	const String& getTitle() const { return getName(); }

	// Minimum width and height (-1 none), maximum width and height (10000 none).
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

	// Holds a reference; a controller that is itself a view is not kept.
	void setController(IController* newController);
	// The own controller, else the parent's.
	IController* getController() const override;
	IController* getOwnController() const { return controller; }

	// The own window when the view is the only content of a window, else null.
	UWindow* getOwnWindow() const;
	// A window whose only content the view is hands its agreed close here. The window ends for
	// good (notifications, defaults written, self-reference given up); a view may close in a
	// way of its own instead.
	virtual void closeWindow();

	// A collapsible view without limits, scheme or window of its own and with exactly one child
	// at (0, 0).
	bool isCollapsible() const;

private:
	int32 windowStyle;
	int32 baseFlags = 0;
	std::string templateName;
	std::string focusId;
	std::string helpText;
	int32 sizeLimits[4] = {kNoMinimum, kNoMinimum, kNoMaximum, kNoMaximum};
	UScheme* scheme = nullptr;
	GTK::Color background;
	IController* controller = nullptr;
};

} // namespace Quillmark
