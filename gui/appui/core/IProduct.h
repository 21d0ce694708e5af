#pragma once
// The common part of every AppUI control and view as the parts of a control see it: the view,
// its value and behaviour, its rectangles by renderer part, and the product's 32-bit state word
// and 16-bit dirty word. A control's view answers both interface ids with its product.
//
// State bits: 0x1 building (no updates), 0x2 visible, 0x4 open, 0x8 value enabled, 0x10 mouse
// inside, 0x20 mouse inside a view with flag 0x10, 0x80 the scene's alternative colours, 0x200
// value not 0, 0x400 value at its minimum, 0x800 at its maximum, 0x1000 and 0x2000 forced by
// creators, 0x4000 posture given by the skin, 0x8000 counts as a spacer in a legacy row,
// 0x20000 inside a scrollable view, 0x40000 and 0x80000 width and height follow the layout.
// Dirty bits: 0x1 set up, 0x2 attached, 0x4 visibility, 0x100 posture, 0x200 size, 0x400 moved,
// 0x800 colours used or changed; layouts and renderers name the bits they react to.

#include "base/FUnknown.h"
#include "base/Point.h"
#include "base/Rect.h"
#include "base/Types.h"

namespace Quillmark {

class UView;
class UViewCore;

namespace Binding {
class Value;
}

namespace AppUI {

class CreatorParams;
class IProperties;
class ISymbolAccessor;
class ITextAccessor;
class IWidgetAccessor;

namespace Controls {
class IParams;
namespace Behaviors {
class IBehavior;
}
} // namespace Controls

namespace Layouts {
class ILayout;
}

namespace Renderers {
class IRenderer;
}

enum ProductState : uint32
{
	kStateBuilding = 0x1,
	kStateVisible = 0x2,
	kStateOpen = 0x4,
	kStateEnabled = 0x8,
	kStateMouseInside = 0x10,
	kStatePressed = 0x20,
	kStateAlternativeColors = 0x80,
	kStateValueOn = 0x200,
	kStateAtMinimum = 0x400,
	kStateAtMaximum = 0x800,
	kStateForced1 = 0x1000,
	kStateForced2 = 0x2000,
	kStateSkinPosture = 0x4000,
	kStateLegacySpacer = 0x8000,
	kStateInScrollView = 0x20000,
	kStateAutoWidth = 0x40000,
	kStateAutoHeight = 0x80000,
};

enum ProductDirty : uint16
{
	kDirtySetup = 0x1,
	kDirtyAttached = 0x2,
	kDirtyVisibility = 0x4,
	kDirtyPosture = 0x100,
	kDirtySize = 0x200,
	kDirtyMoved = 0x400,
	kDirtyColors = 0x800,
};

// What behaviours and renderers reach of their control.
class IConnect : public FUnknown
{
public:
	SW_INTERFACE_IID(0x7019EC2D, 0x8136C352, 0xCFCF97B6, 0x8D27BF4B)

	// The view that is this product.
	virtual UView* getView() = 0;
	// The core of the view, by which view-listener events name it.
	virtual UViewCore* getViewCore() = 0;
	virtual const char8* getTypeName() = 0;
	// The bound value, or null; no reference added.
	virtual Binding::Value* getValue() = 0;
	// No reference added; null when none.
	virtual Controls::Behaviors::IBehavior* getBehavior() = 0;
	virtual IProperties* getProperties() = 0;
	virtual Controls::IParams* getCustomParams() = 0;
	// The view's frame rectangle, and its size.
	virtual Rect getRect() = 0;
	virtual Point getSize() = 0;
	// Part 2 stands for the layout's primary part; all zeros for a part no renderer has.
	virtual void getPartRect(uint8 part, Rect& rect) = 0;

protected:
	~IConnect() = default;
};

class IProduct : public IConnect
{
public:
	SW_INTERFACE_IID(0xF097B5B3, 0xFFD69467, 0x1B934B5F, 0x85BA0434)

	// 0 without a behaviour.
	virtual int32 getBehaviorState() = 0;
	// The product's own position when set, else the behaviour's default.
	virtual int32 getToastPosition() = 0;
	virtual void getToastUnitSize(double& width, double& height) = 0;
	virtual uint16 getPosture() = 0;
	virtual uint32 getState() = 0;
	// Each true when any bit of the mask is set.
	virtual bool hasState(uint32 mask) = 0;
	virtual bool hasForcedOn(uint32 mask) = 0;
	virtual bool hasForcedOff(uint32 mask) = 0;
	virtual bool isDirty(uint16 mask) = 0;
	virtual uint16 getDirty() = 0;
	virtual ITextAccessor* getTitleAccessor() = 0;
	virtual ITextAccessor* getValueAccessor() = 0;
	virtual ISymbolAccessor* getSymbolAccessor() = 0;
	virtual IWidgetAccessor* getWidgetAccessor() = 0;
	virtual Layouts::ILayout* getLayout() = 0;

	// The null layout, a new renderer root, dirty bit 0x1 and the building state.
	virtual void createDefaults() = 0;
	// Each takes a reference of its own; null is ignored.
	virtual void setBehavior(Controls::Behaviors::IBehavior* behavior) = 0;
	virtual void setLayout(Layouts::ILayout* layout) = 0;
	virtual void addRenderer(Renderers::IRenderer* renderer) = 0;
	// The state word itself, without the forced masks.
	virtual void setStateDirect(uint32 mask, bool on) = 0;
	// The forced-on mask, respectively the forced-off mask; then updateState.
	virtual void setState(uint32 mask, bool on) = 0;
	virtual void setClearedState(uint32 mask, bool on) = 0;
	virtual void updateState() = 0;
	virtual void setPosture(uint16 flags) = 0;
	virtual void updatePosture() = 0;
	virtual void setCommand(const char8* text) = 0;
	virtual void setToastPosition(int32 position) = 0;
	virtual void setToastUnitSize(double width, double height) = 0;
	virtual void setAuxCommand(const char8* text) = 0;
	// Keeps a reference of its own.
	virtual void setProperties(IProperties* properties) = 0;
	virtual void setCustomParams(Controls::IParams* params) = 0;
	virtual void setTitle(const char16* text) = 0;
	// Not owned: the renderers that register them live as long as the product.
	virtual void setTitleAccessor(ITextAccessor* accessor) = 0;
	virtual void setValueAccessor(ITextAccessor* accessor) = 0;
	virtual void setSymbolAccessor(ISymbolAccessor* accessor) = 0;
	virtual void setWidgetAccessor(IWidgetAccessor* accessor) = 0;
	virtual void setup(const CreatorParams& params) = 0;
	// The first bits after a draw invalidate the view's frame once.
	virtual void addDirtyFlags(uint16 bits) = 0;
	virtual void setPartRect(uint8 part, const Rect& rect) = 0;

protected:
	~IProduct() = default;
};

} // namespace AppUI
} // namespace Quillmark
