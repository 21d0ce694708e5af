/*
 * Binds a control to its value, follows that value's changes and turns wheel and reset input into
 * edits of it. Binding stores a reference and registers the control as a dependent; the value then
 * reports back through update, which refreshes the enabled state and the picture or, when the
 * value dies, puts a placeholder in its place. Input runs the other way, from notify through
 * handleWheel into a bracketed edit. Tool tips and plug values are settled by messages to the
 * window's controller or the value's listener, with the control's own attributes as fallback. A
 * dependent link must be undone before the value pointer is replaced.
 */
#include "gui/controls/UControl.h"

#include "base/CmPoint.h"
#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/OneTimeProcedure.h"
#include "base/values/IntValue.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UController.h"
#include "gui/commands/GCommandManager.h"
#include "gui/skin/IController.h"
#include "gui/undo/GEditModifiers.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cmath>

namespace Quillmark {

SW_DEFINE_CLASS(UControl, UView)

namespace UControlDetail {

// The modifier that UKeyCode names "Command"; the default assignment of the reset action.
constexpr int32 kCommandModifier = 4;
constexpr uint32 kShiftModifier = 1;
// Compared with the whole button word, so a second button held down at the same time spoils the
// match.
constexpr uint32 kLeftButtonAlone = 1;
// A range this narrow is edited one step per wheel notch.
constexpr int32 kWidestSteppedRange = 149;
constexpr int32 kPlainOnOffType = 1;
constexpr int32 kNegatedType = 4;
constexpr int32 kHorizontalAxis = 2;

bool registerControlModifiers()
{
	UControl::registerEditModifiers();
	return true;
}

const OneTimeProcedure gControlModifiersProcedure(&registerControlModifiers, "UControl", 50);

// The attribute's text, whichever width it was stored in; empty when absent.
String attributeText(const UView& view, const char8* key)
{
	String text;
	if(FStringIDAttribute* attribute = view.find(key))
	{
		// The wide form wins; the narrow one is read only when there is no wide text.
		if(const char16* wide = attribute->getString16())
			text = wide;
		else if(const char8* narrow = attribute->getString8())
			text = narrow;
	}
	return text;
}

// Objects hear messages through their notify, other listeners through their message receiver.
int32 sendTo(FUnknown* receiver, FMessage* message)
{
	if(CmObject* object = CmObject::fromUnknown(receiver))
		return object->notify(message);
	void* face = nullptr;
	if(!receiver || receiver->queryInterface(IMessageReceiver::iid, &face) != ResultOk || !face)
		return 0;
	// The query handed out a reference; owned adopts it, so it is given back when this function
	// returns.
	IPtr<IMessageReceiver> messageReceiver = owned(static_cast<IMessageReceiver*>(face));
	return messageReceiver->receiveMessage(message);
}

} // namespace UControlDetail

UControl::UControl() : value(owned<Binding::Value>(new Binding::IntValue(0, 100)))
{
}

UControl::UControl(const Rect& rect, const char16* name, Binding::Value* boundValue, int32 initialStyle)
: UView(rect, name), style(initialStyle)
{
	bind(boundValue);
	// Has to follow bind, which guarantees a value to read the flag from even when the caller
	// passed null.
	setEnabled(value->isEnabled());
}

UControl::UControl(const UControl& other) : UView(other), UI::FocusableAdapter(other), style(other.style)
{
	// The copy shares the other control's value instead of duplicating it, so an edit through
	// either control shows in both.
	bind(other.value.get());
}

UControl::~UControl()
{
	// The value may outlive the control through other references, and would otherwise go on
	// notifying a destroyed dependent.
	if(value)
		value->removeDependent(static_cast<CmObject*>(this));
}

void UControl::bind(Binding::Value* newValue)
{
	// Does not unregister from the previous value: a caller that replaces one must call
	// removeDependent first, because the old pointer is lost here.
	if(newValue)
		value = newValue;
	else
		value = owned<Binding::Value>(new Binding::IntValue(0, 100));
	value->addDependent(static_cast<CmObject*>(this));
}

void UControl::setValue(Binding::Value* newValue)
{
	// Rebinding the same value would only unregister, register again and announce a change that
	// never happened. Null does not stop here; it goes on to bind a fresh value.
	if(newValue && newValue == value.get())
		return;
	value->removeDependent(static_cast<CmObject*>(this));
	bind(newValue);
	if(isWindowLive())
		value->changed(1);
}

void UControl::followEnabledFlag()
{
	const bool enabled = value->isEnabled();
	setEnabled(enabled);
	// A platform control's focus lies on the view that hosts its native widget.
	if(!enabled)
		if(UWindow* window = getWindow(); window && (window->isFocusView(this) || window->isFocusView(getFocusableView())))
			window->setFocusView(nullptr);
}

bool UControl::isEnabled() const
{
	return value->isEnabled() && UView::isEnabled();
}

void UControl::updateFromValue()
{
	followEnabledFlag();
}

void UControl::update(CmObject* changed, int32 message)
{
	if(!changed || changed != static_cast<CmObject*>(value.get()))
		return;
	if(message == 2)
	{
		// detach empties the smart pointer without releasing, so assigning the placeholder below
		// cannot release the dying value once more. The control's own reference is then given back
		// by hand, and only while others exist: a count of 3 drops to 2, a count of 1 is left
		// alone.
		Binding::Value* dying = value.detach();
		dying->removeDependent(static_cast<CmObject*>(this));
		// A value at its last reference is being destroyed already: only drop the pointer.
		if(dying->getRefCount() >= 2)
			dying->release();
		value = owned<Binding::Value>(new Binding::IntValue(0, int32(kPlaceholderMaximum)));
		value->addDependent(static_cast<CmObject*>(this));
		return;
	}
	if(message == 1)
	{
		// The enabled state is settled before the redraw is requested, so the control is painted
		// in its new state.
		followEnabledFlag();
		invalidRect(getClientBounds());
	}
}

void UControl::update(FUnknown* changed, int32 message)
{
	// The handler hands over the value's own key object; every value change passes here, so
	// it is recognised by address instead of by an interface query and class-name tests.
	if(message == 1 && changed && changed == value->asUnknown())
	{
		update(static_cast<CmObject*>(value.get()), message);
		return;
	}
	// Message 2 also takes this way, even from the bound value, since the shortcut above is for
	// message 1 only.
	CmObject::update(changed, message);
}

void UControl::setDefaultControl(bool)
{
	invalid();
}

void UControl::addStyle(int32 bits)
{
	// setStyle is virtual and may do costly work in a subclass, such as redrawing, so it runs only
	// when a bit really changes: adding 1 to style 5 does nothing, adding 2 makes it 7.
	const int32 next = style | bits;
	if(next != style)
		setStyle(next);
}

void UControl::removeStyle(int32 bits)
{
	const int32 next = style & ~bits;
	if(next != style)
		setStyle(next);
}

void UControl::setStdDefControl(bool on)
{
	if(on)
	{
		// Turning the mark on for a control that cannot be default is ignored, and a mark already
		// there stays.
		if(canBeDefaultControl())
			setInt("StdDefControl", 1);
	}
	else if(find("StdDefControl"))
		remove("StdDefControl");
}

bool UControl::isStdDefControl() const
{
	// The presence of the attribute is the mark; its number is not looked at.
	return find("StdDefControl") != nullptr;
}

// ---- wheel ----

int32 UControl::notify(FMessage* message)
{
	if(!message || !message->nameEquals("Wheel"))
		return 0;
	if(!acceptsHorizontalWheel() && message->getInt("Axis") == UControlDetail::kHorizontalAxis)
		return 0;
	return handleWheel(message) ? 1 : 0;
}

bool UControl::handleWheel(FMessage* message)
{
	using namespace UControlDetail;
	// Refused before beginEdit, so a rejected message leaves no empty edit behind.
	if(!message || !value->isEnabled() || value->getType() == kPlainOnOffType)
		return false;
	double distance = message->getFloat("Distance");
	// An endless distance would carry NaN through the clamp into the value's integer.
	if(!std::isfinite(distance))
		return false;
	// Inverted and the negated type flip the sign once between them, even when both apply; the
	// horizontal axis then flips it separately. An inverted horizontal distance of 2 becomes -2
	// and then 2 again.
	if(message->getInt("Inverted") != 0 || value->getType() == kNegatedType)
		distance = -distance;
	if(message->getInt("Axis") == kHorizontalAxis)
		distance = -distance;

	// From here to endEdit there is no early return, so the bracket is closed on both paths.
	value->beginEdit();
	const bool stepped = (value->getFlags() & Binding::Value::kClientFlagA) != 0;
	// The difference is taken in 64 bits because a range from INT32_MIN to INT32_MAX would
	// overflow 32. A range 0..149 is still stepped, 0..150 is edited proportionally unless the
	// flag asks for steps.
	if(stepped || int64(value->getMax()) - int64(value->getMin()) <= kWidestSteppedRange)
	{
		// Only the sign counts: a distance of 3 is one step, and 0 changes nothing although the
		// message still counts as handled.
		if(distance < 0)
			value->decrement();
		else if(distance > 0)
			value->increment();
	}
	else
	{
		// A distance of 3 moves a normalized 0.5 to 0.53, or to 0.506 with Shift held. A wrapping
		// value receives the sum unclamped, so it may lie outside 0..1.
		const float factor = (UController::instance().getModifiers() & kShiftModifier) ? 0.002f : 0.01f;
		float normalized = float(distance) * factor + value->getNormalized();
		if(!value->isWrapping())
			normalized = std::clamp(normalized, 0.0f, 1.0f);
		value->setNormalized(normalized);
		value->commit();
	}
	value->endEdit(false);
	return true;
}

// ---- reset to the default value ----

bool UControl::registerEditModifiers()
{
	GEditModifierPool* pool = GEditModifierPool::instance();
	// Having no pool also counts as success, as does finding the set there already.
	if(!pool || pool->find(kModifierSetName))
		return true;
	auto* set = new GEditModifiers(kModifierSetName);
	set->setModifiers(kResetActionName, UControlDetail::kCommandModifier);
	pool->add(set);
	return true;
}

bool UControl::isResetToDefaultModifier()
{
	GEditModifierPool* pool = GEditModifierPool::instance();
	GEditModifiers* set = pool ? pool->find(kModifierSetName) : nullptr;
	if(!set)
		return false;
	UController& controller = UController::instance();
	// The modifiers must match exactly: with Command (4) assigned, Command and Shift together (5)
	// do not reset.
	return uint32(set->getModifiers(kResetActionName)) == controller.getModifiers() &&
	       controller.getMouseButtons() == UControlDetail::kLeftButtonAlone;
}

bool UControl::handleResetToDefault()
{
	if(!isResetToDefaultModifier())
		return false;
	int32 unused = 0;
	// Asked only whether a default exists; without one the call reports false and the value stays
	// as it is.
	if(!value->getDefault(unused))
		return false;
	value->resetToDefault();
	return true;
}

// ---- tool tips and commands ----

CmObject* UControl::windowController() const
{
	UWindow* window = getWindow();
	return window ? CmObject::fromUnknown(window->getController()) : nullptr;
}

bool UControl::hasTooltip() const
{
	if(UView::hasTooltip())
		return true;
	return !UControlDetail::attributeText(*this, "commandCategory").isEmpty() &&
	       !UControlDetail::attributeText(*this, "commandName").isEmpty();
}

bool UControl::getTooltip(String& text) const
{
	return getTooltip(Point(0, 0), text);
}

bool UControl::getTooltip(const Point& where, String& text) const
{
	// The window's controller takes precedence; the value's listener is asked only when no
	// controller object is found.
	CmObject* receiver = windowController();
	if(!receiver)
		receiver = CmObject::fromUnknown(value->getListener());
	if(receiver)
	{
		IPtr<FMessage> message = owned(new FMessage("GetToolTip"));
		IPtr<CmString> result = owned(new CmString);
		message->setObject("control", const_cast<UControl*>(this), 0);
		message->setObject("result", result.get(), 2);
		message->getAttributes().setCmPoint("where", where);
		// The receiver answers by filling the result string and returning 1. With any other answer
		// the string is ignored and the assigned command is tried.
		if(receiver->notify(message) == 1)
		{
			text = result->text16();
			return true;
		}
	}
	String category = UControlDetail::attributeText(*this, "commandCategory");
	String name = UControlDetail::attributeText(*this, "commandName");
	if(!category.isEmpty() && !name.isEmpty())
	{
		std::string category8 = category.text8();
		std::string name8 = name.text8();
		String tip;
		// The tip goes into a string of its own, so text is not touched when the command has none.
		if(GCommandManager::instance().getCommandTooltip(category8.c_str(), name8.c_str(), getTooltipText(), tip))
		{
			text = tip;
			return true;
		}
	}
	return UView::getTooltip(text);
}

bool UControl::getAssignedCommand(String& category, String& commandName) const
{
	// Both strings are overwritten even when the result is false, for example when only the
	// category is set.
	category = UControlDetail::attributeText(*this, "commandCategory");
	commandName = UControlDetail::attributeText(*this, "commandName");
	return !category.isEmpty() && !commandName.isEmpty();
}

// ---- plug values ----

bool UControl::getPlugValue(const Point& where, bool candidatesOnly, Binding::Value** out, String& name)
{
	// Controls that merely show their value drop out only when the host wants candidates;
	// otherwise they are reported too.
	if(candidatesOnly && !isPluggable())
		return false;
	IPtr<Binding::Value> found(value.get());
	CmObject* windowReceiver = windowController();
	FUnknown* listener = found->getListener();
	bool mapped = true;
	if(listener)
	{
		IPtr<IMessageReceiver> plugTarget;
		{
			void* face = nullptr;
			if(listener->queryInterface(IMessageReceiver::iid, &face) == ResultOk && face)
				plugTarget = owned(static_cast<IMessageReceiver*>(face));
		}
		if(plugTarget)
		{
			// A listener must answer 1 to this question before anyone is asked to map the value;
			// if it does not, the control's own value is reported.
			IPtr<FMessage> question = owned(new FMessage("IsPlugTarget"));
			if(plugTarget->receiveMessage(question) == 1)
			{
				IController* enclosing = nullptr;
				// Climbs to the nearest base view that has a controller of its own. The climb also
				// ends at a view that is its own parent, which would otherwise loop forever.
				for(UView* walk = getParent(); walk && !enclosing; walk = walk->getParent() == walk ? nullptr : walk->getParent())
					if(UBaseView* base = castTo<UBaseView>(walk))
						enclosing = base->getOwnController();
				if(windowReceiver || enclosing)
				{
					IPtr<FMessage> map = owned(new FMessage("MapPlugValue"));
					map->setObject("Value", found.get(), 2);
					// The window's controller is asked first and the enclosing one only if that
					// did not answer 1. If neither maps the value, the original stands and the
					// call can still succeed.
					int32 answer = windowReceiver ? windowReceiver->notify(map) : 0;
					if(answer != 1 && enclosing)
						answer = enclosing->notify(map);
					if(answer == 1)
						if(Binding::Value* mappedValue = castTo<Binding::Value>(map->getObject("MappedValue")))
							found = mappedValue;
				}
			}
		}
	}
	else if(windowReceiver)
	{
		IPtr<FMessage> map = owned(new FMessage("MapPlugValue"));
		map->setObject("Value", found.get(), 2);
		// For a value without a listener the controller can only veto, by answering -1; a mapped
		// value is not read here.
		mapped = windowReceiver->notify(map) != -1;
	}

	name = getName();
	// The name comes from the view, then from the listener of the value found (which may be the
	// mapped one), then from the tool tip at the given point.
	if(name.isEmpty() && found->getListener())
	{
		IPtr<FMessage> ask = owned(new FMessage("Get Value Name"));
		ask->setObject("Value", found.get(), 2);
		ask->setString16("String", name.text16());
		UControlDetail::sendTo(found->getListener(), ask);
		if(const char16* answered = ask->getString16("String"))
			name = answered;
	}
	if(name.isEmpty())
		getTooltip(where, name);
	// No reference is handed over: found releases its own on return, so a caller that keeps the
	// pointer must take one. It is written even when a veto makes the result false.
	if(out)
		*out = found.get();
	return mapped && found;
}

} // namespace Quillmark
