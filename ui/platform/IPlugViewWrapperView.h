#pragma once
// Embedding a plug view in a window: the platform's wrapper that puts the plug view's native
// view into the window, the description it is made from, and the frame the toolkit's hosting
// view offers the embedded view.

#include "core/Geometry.h"
#include "ui/platform/IPlugView.h"

namespace Quillmark::UI::Platform {

class IFramePlugView;
class IWindow;

struct PlugViewHostDescription
{
	IFramePlugView* frame = nullptr; // the hosting view
	IPlugView* plugView = nullptr;
	IWindow* window = nullptr; // the window's platform window
	Geometry::Rect rect; // in window coordinates
	uint8 flags = 0;
	bool reserved = false;
	double scale = 1.0;
};

// Made by the platform factory (createPlugViewWrapper); result codes as IPlugView's.
class IPlugViewWrapperView : public FUnknown
{
public:
	// A resize request of the plug view, converted by the content scale and passed to the
	// hosting view's resizeView; 2 for a null rectangle.
	virtual tresult resizeView(PlugViewRect* rect) = 0;
	// The native parent view that the wrapper made.
	virtual void* getNativeView() = 0;
	virtual void setFrame(const Geometry::Rect& rect, const Geometry::Rect& visible) = 0;
	// kPlatformTypeNSView on this platform family.
	virtual const char8* getPlatformType() = 0;
	// 3: the hosting view calls the plug view's attachToParent itself.
	virtual tresult attach(double contentScale) = 0;
	// 3: the hosting view calls the plug view's detachFromParent itself.
	virtual tresult detach() = 0;
	virtual void setFocus(bool focus) = 0;
	virtual void onWheel(float distance) = 0;
	// 0 when handled.
	virtual tresult onKeyDown(char16 character, int16 virtualKey, int16 modifiers) = 0;
	virtual tresult onKeyUp(char16 character, int16 virtualKey, int16 modifiers) = 0;
	virtual tresult constrainSize(Geometry::Rect& rect) = 0;
	// The size divided by the content scale.
	virtual Geometry::Size convertSize(double width, double height) = 0;
	virtual void onBackingScaleChanged(double scale) = 0;
	virtual void onRenderScaleChanged(double scale) = 0;

protected:
	~IPlugViewWrapperView() = default;
};

// What an embedded plug view calls back on the view that hosts it.
class IFramePlugView : public FUnknown
{
public:
	SW_INTERFACE_IID(0xDE243CCB, 0x669345A9, 0x9E760573, 0x96BC467A)

	virtual tresult resizeView(IPlugView* view, PlugViewRect* requested) = 0;
	// Answers 0.
	virtual tresult reserved() = 0;
	// The hosting view takes the keyboard focus.
	virtual tresult requestFocus() = 0;
	// Shows the plug-in's exception to the user; the detail is UTF-8.
	virtual tresult reportException(const char8* detail, int32 length) = 0;

protected:
	~IFramePlugView() = default;
};

} // namespace Quillmark::UI::Platform
