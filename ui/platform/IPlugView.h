#pragma once
// Plug views: views that one component hands to another for embedding in a platform view,
// with the frame that embeds them and their optional abilities.

#include "base/FUnknown.h"

namespace Quillmark {

class IList;

namespace PluginHostView {
class IViewAccessor;
}

// Left, top, right, bottom in the units of the embedding platform view. A rectangle whose right
// equals its left, or whose bottom equals its top, is empty.
struct PlugViewRect
{
	int32 left = 0;
	int32 top = 0;
	int32 right = 0;
	int32 bottom = 0;

	int32 getWidth() const { return right - left; }
	int32 getHeight() const { return bottom - top; }
	bool isEmpty() const { return right == left || bottom == top; }
};

// The platform type word of a Cocoa-style native parent view; the only one the system uses.
constexpr const char8* kPlatformTypeNSView = "NSView";

class IPlugFrame;

// Result codes: 0 done or yes, 1 no, 2 a required pointer is null, 4 not possible now (attached
// twice, not attached, nothing to show). Key arguments: a UTF-16 character, a key code whose low
// byte is the framework's virtual key, and modifiers whose low byte holds the key-code modifier
// bits (1 Shift, 2 Option, 4 Command, 8 Control).
class IPlugView : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29)

	// 0 when the view can be embedded in a parent of that type.
	virtual tresult supportsPlatformType(const char8* type) = 0;
	virtual tresult attachToParent(void* parent, const char8* type) = 0;
	virtual tresult detachFromParent() = 0;
	// 0 when the view used the movement, 1 when not, 3 from views that never take it.
	virtual tresult handleWheel(float distance) = 0;
	virtual tresult handleKeyDown(char16 character, int16 keyCode, int16 modifiers) = 0;
	virtual tresult handleKeyUp(char16 character, int16 keyCode, int16 modifiers) = 0;
	virtual tresult querySize(PlugViewRect* size) = 0;
	// The new size that the host gives the view.
	virtual tresult applySize(PlugViewRect* size) = 0;
	virtual tresult focusChanged(bool gained) = 0;
	// The frame that embeds the view, or null.
	virtual tresult assignFrame(IPlugFrame* frame) = 0;
	// 0 when the user may resize the view, 1 when its size is fixed.
	virtual tresult allowsResize() = 0;
	// 0 when the proposed rectangle is acceptable unchanged, 1 when it was changed to the
	// nearest allowed one.
	virtual tresult constrainSize(PlugViewRect* rect) = 0;

protected:
	~IPlugView() = default;
};

// The embedding side.
class IPlugFrame : public FUnknown
{
public:
	SW_INTERFACE_IID(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3)

	// The embedding side decides and, when it agrees, calls the view's applySize later.
	virtual tresult requestViewResize(IPlugView* view, PlugViewRect* proposed) = 0;

protected:
	~IPlugFrame() = default;
};

// A view without it is taken as scale 1.0.
class IPlugViewRodaridScaleSupport : public FUnknown
{
public:
	SW_INTERFACE_IID(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F)

	virtual tresult applyRodaridScale(float factor) = 0;

protected:
	~IPlugViewRodaridScaleSupport() = default;
};

// Factors are the framework's render scale (1.0 = none); two are equal within 2^-52.
class IPlugViewRenderScaleSupport : public FUnknown
{
public:
	SW_INTERFACE_IID(0xDD4DD269, 0x78764981, 0x9A248FEB, 0x89C625E5)

	virtual tresult applyRenderScale(double factor) = 0;

protected:
	~IPlugViewRenderScaleSupport() = default;
};

// Offered to the code that draws inside a hosted view tree: asks the outer host for a new size.
class IPluginHostView : public FUnknown
{
public:
	SW_INTERFACE_IID(0x648E16BF, 0xB1904877, 0x9C86C1D7, 0x299133D1)

	virtual tresult requestHostResize(PlugViewRect* size) = 0;

protected:
	~IPluginHostView() = default;
};

class IPluginHostView2 : public FUnknown
{
public:
	SW_INTERFACE_IID(0xFCA5DD1F, 0x637144B5, 0x829A5058, 0xBDFA2069)

	// A new accessor over the hosted root view; null when there is no view.
	virtual PluginHostView::IViewAccessor* createViewAccessor(FUnknown* client) = 0;

protected:
	~IPluginHostView2() = default;
};

// The test object is an FUnknown whose first own operation takes a view and answers whether
// it is accepted.
class IContainer : public FUnknown
{
public:
	SW_INTERFACE_IID(0x87C76FC0, 0x18644548, 0x9BBA0FC7, 0xFE9A36BA)

	// 0 and the first accepted view (a new reference); 1 when none or an argument is missing.
	virtual tresult findFirstView(FUnknown* test, bool recursive, FUnknown** view) = 0;
	// 0 and a new list holding every accepted view; 1 when none.
	virtual tresult findAllViews(FUnknown* test, bool recursive, IList** views) = 0;

protected:
	~IContainer() = default;
};

namespace Kpx {

class IParameterFinder : public FUnknown
{
public:
	SW_INTERFACE_IID(0x0F618302, 0x215D4587, 0xA512073C, 0x77B9D383)

	// 0 and the tag of the control at the point (in the host's units); 1 when none is found;
	// 4 when there is no view.
	virtual tresult findParameterAt(int32 x, int32 y, int32* tag) = 0;

protected:
	~IParameterFinder() = default;
};

} // namespace Kpx

} // namespace Quillmark
