/*
 * Turns the events of a classic view into pending flags and leaves the drawing to the product. The
 * setters for name, mark and mouse, the move and size callbacks and the scene callback add a flag
 * beside what else they do; draw later hands a port to ProductImpl::draw, where the flags are
 * worked off. The select hilite takes a second path: it is copied straight into the product's
 * state bit, both when it changes and in updateState.
 */
#include "gui/appui/views/UniView.h"

#include "gui/appui/core/TipText.h"
#include "gui/view/UViewCore.h"
#include "gui/view/ViewDrawPortFactory.h"
#include "ui/context/IDrawable.h"

namespace Quillmark::AppUI::Views {

UniView::UniView() : UViewDrawable<UView>(Rect(), nullptr) {}

tresult UniView::queryInterface(const FUID& iid, void** obj)
{
	// Each interface is a base with its own address inside the object, so the pointer is cast to
	// that base before it is stored as void*. The reference added here belongs to the caller.
	if(iid == IProduct::iid || iid == IConnect::iid)
	{
		addRef();
		*obj = static_cast<IProduct*>(this);
		return ResultOk;
	}
	if(iid == Colors::IActor::iid)
	{
		addRef();
		*obj = static_cast<Colors::IActor*>(this);
		return ResultOk;
	}
	if(iid == DevAzuva::Expose::ITeaExposed::iid)
	{
		addRef();
		*obj = static_cast<DevAzuva::Expose::ITeaExposed*>(this);
		return ResultOk;
	}
	return UViewDrawable<UView>::queryInterface(iid, obj);
}

const DevAzuva::Expose::PropList& UniView::createTeaExposer()
{
	using namespace DevAzuva::Expose;
	// Built once and shared by the class; the getter's cast is unchecked, so the list fits UniView
	// objects only.
	static const PropList list = {
	    StringProp("type", [](ITeaExposed& exposed) { return Core::String(static_cast<UniView&>(exposed).getTypeName()); }),
	};
	return list;
}

const DevAzuva::Expose::PropList& UniView::getExposedProperties() { return createTeaExposer(); }

void UniView::setTitle(const char16* text) { UView::setName(text); }

void UniView::updateState()
{
	ProductImpl::updateState();
	// A forced state wins; otherwise the core's hilite bit, shifted down to 0 or 1, is copied
	// after the product has computed its state.
	if(!hasForcedOn(kStateSelected) && !hasForcedOff(kStateSelected))
		setStateDirect(kStateSelected, (getCore()->stateBits >> kSelectHilite) & 1);
}

void UniView::sceneChanged(uint32)
{
	addDirtyFlags(kDirtyColors);
	invalid();
}

void UniView::setMarked(bool on)
{
	addDirtyFlags(kPendingMarked);
	UViewDrawable<UView>::setMarked(on);
}

void UniView::setMouseInside(bool on)
{
	addDirtyFlags(kPendingMouseInside);
	UViewDrawable<UView>::setMouseInside(on);
}

void UniView::setVisible(bool visible)
{
	UViewDrawable<UView>::setVisible(visible);
	visible ? onVisibilityChanged() : onHidden();
}

void UniView::setName(const char16* text)
{
	UViewDrawable<UView>::setName(text);
	addDirtyFlags(kPendingName);
	// A text block follows its text's height.
	fitToLayout();
}

bool UniView::hasTooltip() const { return hasTipText(const_cast<UniView*>(this)); }

bool UniView::getTooltip(String& text) const
{
	// Emptied first, so that text left by the caller cannot count as a tooltip.
	text = String();
	buildTipText(const_cast<UniView*>(this), text);
	return !text.isEmpty();
}

void UniView::onMoved()
{
	UViewDrawable<UView>::onMoved();
	addDirtyFlags(kDirtyMoved);
	ProductImpl::onMoved();
}

bool UniView::onSized(const Rect& oldClient)
{
	addDirtyFlags(kDirtySize);
	return UViewDrawable<UView>::onSized(oldClient);
}

bool UniView::removed(UView* parent)
{
	// A view taken out under the mouse hears of no exit.
	if(hasFlag(kMouseInside))
		setMouseInside(false);
	// The product hears of the removal before the base class handles it.
	onRemoved();
	return UViewDrawable<UView>::removed(parent);
}

bool UniView::attached(UView* parent)
{
	onAttached();
	return UViewDrawable<UView>::attached(parent);
}

void UniView::onSelectHiliteChanged(bool on)
{
	if(on == ((getState() & kStateSelected) != 0))
		return;
	setStateDirect(kStateSelected, on);
	addDirtyFlags(kPendingSelected);
}

void UniView::draw(const UI::ViewDrawData& data)
{
	if(!data.portFactory || !data.portFactory->getDevice())
		return;
	GTK::ViewDrawPort port = data.portFactory->createDrawPort(data.offset.x, data.offset.y, data.updateRect);
	ProductImpl::draw(port);
}

} // namespace Quillmark::AppUI::Views
