/*
 * Joins a classic view to a composed product: view events come in, are noted as dirty flags on the
 * product, and go on to the behaviour if there is one. Mouse events run through the inherited
 * dispatch, during which a behaviour may store an action; the control runs it once the dispatch
 * has returned. Drawing is left to the product. The behaviour can be absent, so the methods that
 * use it test for it first, and those that may run foreign actions hold a reference to the control
 * until they are done.
 */
#include "gui/appui/controls/UniControl.h"

#include "base/FMessage.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/TipText.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/controls/FocusNavigation.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UMenu.h"
#include "gui/view/UViewCore.h"
#include "gui/view/ViewDrawPortFactory.h"
#include "gui/window/UWindow.h"
#include "platform/flatcanvas/IGraphicsPath.h"
#include "ui/context/IDrawable.h"

namespace Quillmark::AppUI::Controls {

SW_DEFINE_ABSTRACT_CLASS(UniControl, UControl)

namespace UniControlDetail {

void nothing(const IConnect&) {}

// Right alone is left to the view; any mask but none or left is taken without dispatch.
constexpr uint32 kRightButtonOnly = 4;

// Bit n of the view's 16-bit context state word.
bool contextFlag(const UView& view, uint32 index)
{
	return (view.getCore()->stateBits >> index) & 1;
}

} // namespace UniControlDetail

UniControl::UniControl(Binding::Value* value)
: UViewDrawable<UControl>(Rect(), nullptr, value, 0),
  afterPressAction(UniControlDetail::nothing),
  afterReleaseAction(UniControlDetail::nothing)
{
	setFlag(0x8, true);
}

UniControl::~UniControl()
{
	// The stored actions go first, so whatever they captured is freed while the control's other
	// members still exist.
	afterReleaseAction = nullptr;
	afterPressAction = nullptr;
	popupTree.close();
	// Timer states and deferred work may keep the behaviour beyond the control: it must not
	// reach back into a product that is gone.
	if(auto* common = dynamic_cast<Behaviors::BehaviorCommon*>(getBehavior()))
		common->disconnect();
	else if(Behaviors::IBehavior* behavior = getBehavior())
		behavior->connect(nullptr);
}

tresult UniControl::queryInterface(const FUID& iid, void** obj)
{
	// The faces are separate bases at different addresses, so a cast picks the one asked for. The
	// reference taken for the caller is on the view's count, which all faces share. IConnect is
	// answered with the IProduct face.
	if(iid == IProduct::iid || iid == IConnect::iid)
	{
		addRef();
		*obj = static_cast<IProduct*>(this);
		return ResultOk;
	}
	if(iid == DevAzuva::Expose::ITeaExposed::iid)
	{
		addRef();
		*obj = static_cast<DevAzuva::Expose::ITeaExposed*>(this);
		return ResultOk;
	}
	if(iid == IPopupTreeControlOwner::iid)
	{
		addRef();
		*obj = static_cast<IPopupTreeControlOwner*>(this);
		return ResultOk;
	}
	if(iid == Colors::IActor::iid)
	{
		addRef();
		*obj = static_cast<Colors::IActor*>(this);
		return ResultOk;
	}
	return UViewDrawable<UControl>::queryInterface(iid, obj);
}

const DevAzuva::Expose::PropList& UniControl::getExposedProperties()
{
	using namespace DevAzuva::Expose;
	auto part = [](uint8 which) {
		// The part number is captured by value because the getter outlives this call inside the
		// static list.
		return [which](ITeaExposed& exposed) {
			Rect rect;
			static_cast<UniControl&>(exposed).getPartRect(which, rect);
			return rect;
		};
	};
	// Built once and shared by all controls, so the getters take the control from their argument
	// and must not capture this.
	static const PropList list = {
	    StringProp("type", [](ITeaExposed& exposed) { return Core::String(static_cast<UniControl&>(exposed).getTypeName()); }),
	    RectProp("gadget-rect", part(Renderers::kGadgetPart)),
	    RectProp("widget-rect", part(Renderers::kWidgetPart)),
	    RectProp("value-rect", part(Renderers::kValuePart)),
	};
	return list;
}

void UniControl::sceneChanged(uint32)
{
	// Whichever scene colour changed, both setup and colours are marked, and the work waits for
	// the next update.
	addDirtyFlags(kDirtySetup | kDirtyColors);
}

void UniControl::setTitle(const char16* text)
{
	UView::setName(text);
}

void UniControl::setup(const CreatorParams& params)
{
	ProductImpl::setup(params);
	canDefault = params.hasAttribute("can-default");
}

void UniControl::updateState()
{
	ProductImpl::updateState();
	// A selected state forced on or off wins; the view's hilite is copied in when neither is set.
	// The base call comes first, so its result cannot overwrite the copy.
	if(!hasForcedOn(kStateSelected) && !hasForcedOff(kStateSelected))
		setStateDirect(kStateSelected, UniControlDetail::contextFlag(*this, kSelectHilite));
}

void UniControl::setAfterPressAction(Behaviors::ControlAction action)
{
	// A null action becomes the empty function, so the mouse methods can call the member without
	// testing it; calling an empty std::function would throw.
	afterPressAction = action ? std::move(action) : UniControlDetail::nothing;
}

void UniControl::setAfterReleaseAction(Behaviors::ControlAction action)
{
	afterReleaseAction = action ? std::move(action) : UniControlDetail::nothing;
}

Behaviors::IBehavior* UniControl::mouseBehavior()
{
	Behaviors::IBehavior* behavior = getBehavior();
	return behavior && behavior->acceptsMouse() ? behavior : nullptr;
}

// ---- the view ----

void UniControl::update(CmObject* changed, int32 message)
{
	// The null test keeps a control without a value from matching a message without a sender.
	// Other messages, and this one afterwards, go on to the base.
	if(message == 1 && changed && changed == static_cast<CmObject*>(UControl::getValue()))
	{
		fitToLayout();
		addDirtyFlags(kPendingValue);
		updateFromValue();
	}
	UControl::update(changed, message);
}

int32 UniControl::notify(FMessage* message)
{
	// A null message cannot be asked for its name, so it goes straight to the base.
	if(!message)
		return UControl::notify(message);
	if(message->nameEquals("Wheel"))
	{
		// The behaviours edit values from the wheel themselves; the classic path only focuses.
		if(UniControlDetail::contextFlag(*this, 0))
			takeFocus();
		return 0;
	}
	if(message->nameEquals("ContextMenu"))
		if(UWindow* window = getWindow())
		{
			if(window->getStyle() & 0x10000)
				return -1;
			CmObject* menu = message->getObject("Menu");
			// The type is checked before the cast below. A behaviour that answers anything but 1
			// leaves the menu to the base.
			if(menu && menu->isTypeOf("UMenu"))
				if(Behaviors::IBehavior* behavior = getBehavior(); behavior && behavior->onContextMenu(static_cast<UMenu*>(menu)) == 1)
					return 1;
		}
	return UControl::notify(message);
}

void UniControl::setMarked(bool on)
{
	// Flagged ahead of the base call, so an update made during that call already sees the pending
	// change.
	addDirtyFlags(kPendingMarked);
	UViewDrawable<UControl>::setMarked(on);
}

void UniControl::setMouseInside(bool on)
{
	addDirtyFlags(kPendingMouseInside);
	UViewDrawable<UControl>::setMouseInside(on);
}

void UniControl::setVisible(bool visible)
{
	UViewDrawable<UControl>::setVisible(visible);
	visible ? onVisibilityChanged() : onHidden();
}

bool UniControl::onMouseDown(const Point& where)
{
	Behaviors::IBehavior* behavior = mouseBehavior();
	if(!behavior)
		return false;
	const uint32 buttons = UController::instance().getMouseButtons() & 7;
	if(buttons == UniControlDetail::kRightButtonOnly)
		return false;
	// With the low three button bits, masks 2, 3, 5, 6 and 7 end here as handled without reaching
	// the behaviour, while 0 and 1 go on to the dispatch. Mask 4 has already left above.
	if(buttons > 1)
		return true;
	// An action may remove or replace the control.
	IPtr<UniControl> keep(this);
	// Both actions are emptied before the dispatch, so one left from an earlier press cannot run
	// again; the behaviour stores new ones while the press is dispatched.
	afterPressAction = UniControlDetail::nothing;
	afterReleaseAction = UniControlDetail::nothing;
	const bool handled = UViewDrawable<UControl>::onMouseDown(where);
	// Run from a copy, because the action may set a new one and so destroy the function object
	// that is running.
	Behaviors::ControlAction action = afterPressAction;
	action(*this);
	return handled;
}

bool UniControl::onMouseUp(const Point& where)
{
	// Nothing is reset here: an action stored during the press or the drag must still be there
	// when the button comes up. The next dispatched press clears it.
	if(!mouseBehavior())
		return false;
	IPtr<UniControl> keep(this);
	const bool handled = UViewDrawable<UControl>::onMouseUp(where);
	Behaviors::ControlAction action = afterReleaseAction;
	action(*this);
	return handled;
}

bool UniControl::onKeyDown(const UKeyCode& key)
{
	// Behaviours take keys through keyboard hooks: neither the context's key listeners nor the
	// scroll keys are asked here.
	UDesktop* desktop = UDesktop::getInstance();
	// Key commands are tried while this view itself holds the desktop focus; they come before
	// focus navigation and end the handling if one takes the key.
	if(desktop && desktop->getDesktopFocusView() == this && dispatchKeyCommand(this, key))
		return true;
	// A bare Shift, Command, Option or Super press, which has character 0, skips the focus step.
	// Character 0 with another virtual key, or any real character, goes on.
	if(key.character != 0 || (key.virtualKey != UKeyCode::kShiftKey && key.virtualKey != UKeyCode::kCommandKey &&
	                          key.virtualKey != UKeyCode::kOptionKey && key.virtualKey != UKeyCode::kSuperKey))
	{
		UWindow* window = getWindow();
		// In the active window with no focused view, the desktop is asked to find one before the
		// navigation key is handled. Without a desktop or window this is skipped and navigation is
		// still tried.
		if(desktop && window && desktop->getActiveWindow() == window && !desktop->getDesktopFocusView())
			desktop->chaseFocus(window);
		if(UI::handleFocusNavigationKey(this, key, nullptr))
			return true;
	}
	return false;
}

UView* UniControl::getFocusableView()
{
	if(Behaviors::IBehavior* behavior = getBehavior(); behavior && behavior->hasState())
		if(UView* target = behavior->getFocusTarget())
			return target;
	return this;
}

void UniControl::setName(const char16* text)
{
	UViewDrawable<UControl>::setName(text);
	addDirtyFlags(kPendingName);
	fitToLayout();
}

bool UniControl::hasTooltip() const
{
	// The order differs from getTooltip: here either source is enough, there the behaviour's text
	// wins over the tip text.
	if(hasTipText(const_cast<UniControl*>(this)))
		return true;
	Behaviors::IBehavior* behavior = const_cast<UniControl*>(this)->getBehavior();
	return behavior && behavior->hasTooltip();
}

bool UniControl::getTooltip(String& text) const
{
	if(Behaviors::IBehavior* behavior = const_cast<UniControl*>(this)->getBehavior())
	{
		Point where;
		getMouseLocation(where);
		if(behavior->getTooltip(text, where))
			return true;
	}
	// A behaviour that declined may still have written into the text, so it is emptied before the
	// tip text is built.
	text = String();
	buildTipText(const_cast<UniControl*>(this), text);
	return !text.isEmpty();
}

void UniControl::onMoved()
{
	UViewDrawable<UControl>::onMoved();
	addDirtyFlags(kDirtyMoved);
	ProductImpl::onMoved();
}

bool UniControl::onSized(const Rect& oldClient)
{
	addDirtyFlags(kDirtySize);
	return UViewDrawable<UControl>::onSized(oldClient);
}

bool UniControl::removed(UView* parent)
{
	// Mirrors attached in reverse: the product is told first and the behaviour detaches after it,
	// with the base call last in both.
	onRemoved();
	popupTree.close();
	if(Behaviors::IBehavior* behavior = getBehavior())
		behavior->detach();
	return UViewDrawable<UControl>::removed(parent);
}

bool UniControl::attached(UView* parent)
{
	if(Behaviors::IBehavior* behavior = getBehavior())
		behavior->attach();
	onAttached();
	return UViewDrawable<UControl>::attached(parent);
}

void UniControl::onSelectHiliteChanged(bool on)
{
	// An unchanged hilite leaves no pending update behind.
	if(on == ((getState() & kStateSelected) != 0))
		return;
	setStateDirect(kStateSelected, on);
	addDirtyFlags(kPendingSelected);
}

void UniControl::setDefaultControl(bool isDefault)
{
	setState(kStateDefaultButton, isDefault);
	addDirtyFlags(kPendingDefault);
	invalid();
}

bool UniControl::isDefaultControl() const
{
	// The default mark is kept as a forced product state, not as a member of the control.
	return const_cast<UniControl*>(this)->hasForcedOn(kStateDefaultButton);
}

bool UniControl::canBeDefaultControl() const
{
	return canDefault;
}

// ---- drawing and focus ----

void UniControl::draw(const UI::ViewDrawData& data)
{
	// Without a draw port factory or a device behind it there is nothing to draw on.
	if(!data.portFactory || !data.portFactory->getDevice())
		return;
	GTK::ViewDrawPort port = data.portFactory->createDrawPort(data.offset.x, data.offset.y, data.updateRect);
	ProductImpl::draw(port);
}

void UniControl::focusEntered(int32 reason)
{
	addDirtyFlags(kPendingFocus);
	// Updates are applied before the behaviour hears of the focus, so that it acts on current
	// state and layout.
	bringUpToDate();
	if(Behaviors::IBehavior* behavior = getBehavior(); behavior && behavior->hasState())
		behavior->focusGained(reason);
}

void UniControl::focusLeft(int32 reason)
{
	addDirtyFlags(kPendingFocus);
	if(Behaviors::IBehavior* behavior = getBehavior(); behavior && behavior->hasState())
		behavior->focusLost(reason);
}

Structures::UInt32List UniControl::getFocusActions()
{
	Behaviors::IBehavior* behavior = getBehavior();
	return behavior ? behavior->getFocusActions() : Structures::UInt32List();
}

tresult UniControl::handleFocusAction(uint32 action)
{
	Behaviors::IBehavior* behavior = getBehavior();
	// Without a behaviour the answer is 3, which getFocusShape also gives when it has no shape.
	if(!behavior)
		return 3;
	// The action runs at once and may remove the control.
	IPtr<UniControl> keep(this);
	return behavior->performFocusAction(int32(action), 0);
}

tresult UniControl::getFocusShape(Graphics::IGraphicsPathSink* sink)
{
	// The behaviour's own shape comes first; if it returns anything but 0, the rectangle of the
	// chosen layout part is used.
	if(Behaviors::IBehavior* behavior = getBehavior(); behavior && behavior->drawFocus(sink) == 0)
		return 0;
	Rect rect;
	getPartRect(Renderers::kLayoutChosenPart, rect);
	if(rect.isEmpty())
		return 3;
	// A null sink is allowed: the caller then learns from the result that there is a shape,
	// without getting it.
	if(sink)
	{
		sink->beginFigure({double(rect.left), double(rect.top)}, false);
		sink->addLine({double(rect.right), double(rect.top)});
		sink->addLine({double(rect.right), double(rect.bottom)});
		// Three lines are added; the left edge back to the start is left to endFigure.
		sink->addLine({double(rect.left), double(rect.bottom)});
		sink->endFigure(true);
	}
	return 0;
}

} // namespace Quillmark::AppUI::Controls
