// Presses, drags, releases, clicks, wheel turns, modifier states, focus changes, key strokes
// and timer ticks from outside drive a unified control with the display-only behaviour (with
// and without custom params), a value-drag behaviour or the custom behaviour, whose releases
// run the control's custom action. Every sequence must leave the value's
// edit brackets balanced once the behaviour is reset, and the behaviour in a neutral state.
// In a window, the same input drives the popup, text-entry, drag, accordion-header and
// expand-caption behaviours, with platform drags that the input scripts and ends.
// A second path pops option and command menus over ranges and menu values decoded from the
// input, answered by an index from the input, sometimes while the window closes: a range too
// wide for a menu opens nothing, a menu shows one item per integer, a write stays inside the
// range, and the brackets balance.
#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "gui/app/UController.h"
#include "gui/app/IDataPackage.h"
#include "gui/app/UDragPack.h"
#include "gui/appui/controls/AccordionHeaderBehavior.h"
#include "gui/appui/controls/CaptureStateBase.h"
#include "gui/appui/controls/DragBehaviourBase.h"
#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "gui/appui/controls/ExpandCaptionTransitBehavior.h"
#include "gui/appui/controls/PopupBehaviorBase.h"
#include "gui/appui/controls/SearchField.h"
#include "gui/appui/controls/TextEntry.h"
#include "gui/appui/controls/CustomBehavior.h"
#include "gui/appui/controls/EmptyBehavior.h"
#include "gui/appui/controls/ImmediateSwitchBase.h"
#include "gui/appui/controls/MomentarySwitchBase.h"
#include "gui/appui/controls/OnOffHoldSwitch.h"
#include "gui/appui/controls/ReleaseSwitchBase.h"
#include "gui/appui/controls/RepeatSwitch.h"
#include "gui/appui/controls/MouseValueDragStockStateBase.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/Params.h"
#include "gui/appui/popups/MenuPopups.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/controls/ControlTimer.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UMenuValue.h"
#include "gui/values/ValueProxy.h"
#include "gui/window/UWindow.h"
#include "platform/headless/Controller.h"
#include "platform/headless/HeadlessMenus.h"
#include "gui/tests/GadgetLayout.h"
#include "ui/context/UIEvents.h"
#include "ui/platform/IFactory.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI;
using namespace Quillmark::AppUI::Controls;
using namespace Quillmark::AppUI::Controls::Behaviors;

namespace {

void check(bool condition, int line = __builtin_LINE())
{
	if(!condition)
	{
		fprintf(stderr, "check failed at %d\n", line);
		std::abort();
	}
}

// Timers that fire only when the input says so.
class FuzzTimer : public Timer
{
public:
	explicit FuzzTimer(ITimerCallback* callback) : callback(callback) { live().push_back(this); }
	~FuzzTimer() override { stop(); }
	void stop() override
	{
		auto& all = live();
		all.erase(std::remove(all.begin(), all.end(), this), all.end());
		callback = nullptr;
	}
	static std::vector<FuzzTimer*>& live()
	{
		static std::vector<FuzzTimer*> timers;
		return timers;
	}
	static Timer* make(ITimerCallback* callback, uint32) { return callback ? new FuzzTimer(callback) : nullptr; }
	static void tickAll()
	{
		const std::vector<FuzzTimer*> due = live();
		for(FuzzTimer* timer : due)
			if(std::find(live().begin(), live().end(), timer) != live().end() && timer->callback)
			{
				IPtr<Timer> keep(timer);
				timer->callback->onTimer(timer);
			}
	}

private:
	ITimerCallback* callback;
};

class EditCounter : public CmObject
{
public:
	SW_OBJECT_CLASS(EditCounter, CmObject)
	CmObject* clone() const override { return nullptr; }
	void update(FUnknown*, int32) override {}
	int32 notify(FMessage* message) override
	{
		if(message && message->nameEquals("BeginEdit"))
			++begun;
		else if(message && message->nameEquals("EndEdit"))
			++ended;
		return 0;
	}
	int32 begun = 0;
	int32 ended = 0;
};

// The listener of the drag behaviours' value: 0 no data, 1 an empty package, else one object.
class DragDataCounter : public EditCounter, public IDragSource
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IDragSource::iid)
		{
			addRef();
			*obj = static_cast<IDragSource*>(this);
			return ResultOk;
		}
		return EditCounter::queryInterface(iid, obj);
	}
	uint32 addRef() override { return EditCounter::addRef(); }
	uint32 release() override { return EditCounter::release(); }
	IPtr<IDataPackage> createDragData(const DragSourceRequest&) override
	{
		if(dragData == 0)
			return {};
		IPtr<IDataPackage> package = owned(UDragPack::newDataPackage());
		if(dragData > 1)
			package->addObject(owned(new CmString("dragged")));
		return package;
	}
	uint8_t dragData = 2;
};

class OneEntry : public Core::ReferenceImpl<IParams, std::atomic<int>>
{
public:
	bool hasEntries() const override { return true; }
	int32 count() const override { return 1; }
	bool textEquals(uint32, std::string_view) const override { return false; }
	bool hashEquals(uint32, int32) const override { return false; }
	bool numberEquals(uint32, int64) const override { return false; }
	std::string_view getText(uint32) const override { return "x"; }
	int32 getHash(uint32) const override { return 0; }
	int64 getNumber(uint32) const override { return 0; }
};

class DragNeutral : public CaptureStateBase
{
public:
	void mouseDown(Behavior& behavior, Event& event) override
	{
		behavior.changeState(Core::ReferencePtr<MouseValueDragBidirectionalStockState>::adopt(new MouseValueDragBidirectionalStockState), event);
	}
};

class DragBehavior : public BehaviorCommon
{
public:
	bool isInteractive() override { return true; }
	bool usesHoldTimer() override { return true; }
	bool tracksHover() override { return true; }
	void initState() override { setInitialState(Core::ReferencePtr<DragNeutral>::adopt(new DragNeutral)); }
	void resetState() override
	{
		UI::MouseEvent event = makeSyntheticEvent();
		changeState(Core::ReferencePtr<DragNeutral>::adopt(new DragNeutral), event);
	}
};

struct Reader
{
	const uint8_t* data;
	size_t size;
	uint8_t byte() { return size ? (size--, *data++) : 0; }
	int32 coordinate() { return int32(int8_t(byte())) * int32(1 + (byte() & 0x3F)); }
	int32 number()
	{
		uint32 bits = 0;
		for(int i = 0; i < 4; ++i)
			bits = bits << 8 | byte();
		return int32(bits);
	}
};

// An integer value that counts the edits it is given, and says whether one left its range.
class CheckedValue : public Binding::IntValue
{
public:
	using IntValue::IntValue;
	void performEdit(int32 edited) override
	{
		outside |= edited < getMin() || edited > getMax();
		IntValue::performEdit(edited);
	}
	bool outside = false;
};

UI::Platform::Headless::HeadlessMenuFactory& menus()
{
	return *static_cast<UI::Platform::Headless::HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory());
}

// The second path: a control in a window over a plain range, a menu value (tag or index mode),
// the "option" of an aux-value proxy or a proxy of a menu value, with one popup.
void runMenuInput(Reader& in)
{
	const uint8_t flags = in.byte();
	const bool commandMenu = flags & 1;
	const uint8_t valueKind = flags >> 1 & 3;
	const bool closeWhileUp = flags & 8;
	IPtr<EditCounter> edits = owned(new EditCounter);
	const int32 low = in.number();
	// Up to 65,535 wider than the low end, or the whole of int32.
	const int64 width = flags & 16 ? int64(INT32_MAX) - INT32_MIN : int64(in.byte()) << 8 | in.byte();
	IPtr<CheckedValue> plain = owned(new CheckedValue(flags & 16 ? INT32_MIN : low, int32(std::min<int64>(int64(low) + width, INT32_MAX))));
	plain->setValue(in.number());
	IPtr<UMenuValue> menuValue;
	if(valueKind != 0)
	{
		IPtr<UMenu> menu = owned(new UMenu);
		for(int32 count = in.byte() % 12; count > 0; --count)
			menu->addCommandItem(u"item", in.number());
		menuValue = owned(new UMenuValue(menu, in.byte() & 1 ? uint32(UMenuValue::kTagMode) : 0u));
		menuValue->setValue(in.number());
		menuValue->setListener(edits, 0, false);
		menuValue->setSendEditMessages(true);
	}
	plain->setListener(edits, 0, false);
	plain->setSendEditMessages(true);
	IPtr<Binding::Value> bound;
	if(valueKind == 0)
		bound = plain.get();
	else if(valueKind == 1)
		bound = menuValue.get();
	else if(valueKind == 2)
		bound = Values::createAuxValueProxy({plain}, {menuValue, "option"}).get();
	else
		bound = owned(new Binding::ValueProxy(menuValue)).get();

	const int64 range = int64(plain->getMax()) - plain->getMin() + 1;
	const size_t popupsBefore = menus().getPopups().size();
	const uint8_t choice = in.byte();
	size_t shownItems = 0;
	IPtr<UWindow> window = owned(new UWindow(Rect(0, 0, 200, 100), 0, u"menus"));
	menus().setPopupsStayOpen(closeWhileUp);
	menus().answerPopup([&](UI::Platform::Headless::HeadlessMenu& native) {
		shownItems = native.getItems().size();
		if(choice != 0xFF && shownItems > 0)
			native.choose(native.getItems()[choice % shownItems].tag);
		if(closeWhileUp)
		{
			IPtr<UWindow> closing = window;
			UI::Platform::Headless::getController()->postJob([closing] { closing->closeAndRelease(); });
		}
	});
	{
		auto* control = new UniControl(bound);
		control->setRect(Rect(0, 0, 100, 40), false);
		control->createDefaults();
		control->setLayout(Core::ReferencePtr<ControlTesting::GadgetLayout>::adopt(new ControlTesting::GadgetLayout));
		control->setStateDirect(kStateBuilding, false);
		window->addView(control);
		window->open();
		IPtr<UniControl> held(control);
		bound.reset();
		commandMenu ? Popups::runCommandMenuPopup(*control) : Popups::runOptionMenuPopup(*control);
	}
	menus().setPopupsStayOpen(false);
	const bool opened = menus().getPopups().size() > popupsBefore;
	menus().clearPopupAnswers();
	// A plain range shows one item per integer, or opens nothing when too wide.
	if(valueKind == 0)
	{
		check(opened == (range <= UMenuValue::kMaxMenuRange));
		check(!opened || int64(shownItems) == range);
	}
	check(!plain->outside);
	if(window->isWindowLive())
		window->closeAndRelease();
	window.reset();
	UI::Platform::Headless::getController()->processAll();
	check(edits->begun == edits->ended);
	plain->setListener(nullptr, 0, false);
	if(menuValue)
		menuValue->setListener(nullptr, 0, false);
}

// The third path: the behaviours that need a window (popups, text capture, platform drags, the
// view after an expand caption), one of each family per index.
BehaviorCommon* makeWindowBehavior(uint8_t index, uint8_t option)
{
	TextCapture::Params params;
	params.options = option & 0x3F;
	switch(index % 14)
	{
	case 0: return new OptionMenu;
	case 1: return new CommandMenu;
	case 2: return new OptionTree;
	case 3: return new OptionCustom;
	case 4: return new OptionColorSelector;
	case 5: return new OptionColorAdjuster;
	case 6: return new TextEntry(params);
	case 7: return new SearchField(params);
	case 8: return new DragStarter;
	case 9: return new DragToken;
	case 10: return new AccordionHeaderBehavior;
	case 11: return new AccordionHeaderWithResetOnDragBehavior;
	case 12: return new ExpandCaptionTransitBehavior(option & 1 ? "fuzz caption" : "");
	default: return new ExpandCaptionTransitBehavior("");
	}
}

void runWindowInput(Reader& in, uint8_t index)
{
	UI::Platform::Headless::Controller* platform = UI::Platform::Headless::getController();
	const uint8_t option = in.byte();
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1 + in.byte() % 8));
	value->setClientFlagA(option & 0x40);
	IPtr<DragDataCounter> edits = owned(new DragDataCounter);
	edits->dragData = in.byte() % 3;
	value->setListener(static_cast<CmObject*>(edits.get()), 0, false);
	value->setSendEditMessages(true);
	UDragPack::installTracking(true);
	Core::ReferencePtr<BehaviorCommon> behavior = Core::ReferencePtr<BehaviorCommon>::adopt(makeWindowBehavior(index, option));
	IPtr<UWindow> window = owned(new UWindow(Rect(0, 0, 200, 120), 0, u"behaviours"));
	{
		auto* control = new UniControl(value);
		control->setRect(Rect(0, 0, 100, 40), false);
		control->createDefaults();
		control->setLayout(Core::ReferencePtr<ControlTesting::GadgetLayout>::adopt(new ControlTesting::GadgetLayout));
		for(uint8 part : {Renderers::kGadgetPart, Renderers::kValuePart, Renderers::kWidgetPart, Renderers::kSymbolPart})
			control->addRenderer(Core::ReferencePtr<ControlTesting::PartRenderer>::adopt(new ControlTesting::PartRenderer(part)));
		control->setPartRect(Renderers::kGadgetPart, Rect(0, 0, 100, 40));
		control->setPartRect(Renderers::kValuePart, Rect(0, 0, 70, 40));
		control->setPartRect(Renderers::kWidgetPart, Rect(80, 0, 100, 40));
		control->setPartRect(Renderers::kSymbolPart, option & 0x80 ? Rect(0, 0, 20, 40) : Rect(80, 0, 100, 20));
		control->setBehavior(behavior);
		control->setStateDirect(kStateBuilding, false);
		window->addView(control);
		// The view an expand caption opens and closes.
		window->addView(new UView(Rect(0, 40, 100, 80), nullptr));
		window->open();
		IPtr<UniControl> held(control);
		while(in.size && window->isWindowLive())
		{
			const uint8_t op = in.byte();
			UI::MouseEvent event;
			event.viewId = 1;
			event.position = {double(in.coordinate()), double(in.coordinate())};
			event.buttons = op >> 4 & 7;
			event.clickCount = op >> 6;
			switch(op & 0xF)
			{
			case 0: behavior->mouseDown(event); break;
			case 1: behavior->mouseUp(event); break;
			// May run a platform drag, which takes the events posted before.
			case 2: behavior->mouseDragged(event); break;
			case 3: behavior->mouseClicked(event); break;
			case 4: behavior->mouseWheelMoved(event); break;
			case 5: UController::instance().setModifiers(op >> 4); break;
			case 6: held->focusEntered(op >> 4); break;
			case 7: held->focusLeft(op >> 4); break;
			case 8: held->onKeyDown(UKeyCode(char16(in.byte()), in.byte(), op >> 4)); break;
			case 9: behavior->performFocusAction(op >> 4, 0); break;
			case 10: behavior->mouseMoved(event); break;
			case 11: value->setValue(int32(in.byte() % 10)); break;
			case 12:
				// Moves, or a release, for the next platform drag.
				platform->postMouse(platform->findWindow(window->getNativeWindow()), op >> 6 ? 2 : 3, event.position.x,
				                    event.position.y, 1);
				break;
			case 13: platform->postDragEnd(op >> 4 & 3); break;
			case 14:
				if(op & 0x10)
					platform->postJob([window] {
						if(window->isWindowLive())
							window->closeAndRelease();
					});
				else
					platform->processAll();
				break;
			default: behavior->resetState(); break;
			}
		}
		UController::instance().setModifiers(0);
		behavior->resetState();
		check(behavior->hasState());
		// A reset leaves the capture of a press that is still down alone (its event is made up);
		// the press's own release ends it.
		UI::MouseEvent release;
		behavior->mouseUp(release);
		check(!behavior->isCapturing());
	}
	if(window->isWindowLive())
		window->closeAndRelease();
	window.reset();
	platform->processAll();
	behavior.reset();
	UDragPack::installTracking(false);
	if(FDefaults* stored = FGlobalDefaultPool::instance().findDefaults(ExpandCaptionTransitBehavior::kDefaultsGroup))
		stored->removeValue("fuzz caption");
	check(edits->begun == edits->ended);
	value->setListener(nullptr, 0, false);
}

// Every switch, with the neutral state it returns to.
struct SwitchKind
{
	BehaviorCommon* (*make)();
	bool (*isNeutral)(StateBase*);
};

template <class Switch, class Neutral>
constexpr SwitchKind switchKind()
{
	return {[]() -> BehaviorCommon* { return new Switch; }, [](StateBase* state) { return dynamic_cast<Neutral*>(state) != nullptr; }};
}

constexpr SwitchKind kSwitches[] = {
    switchKind<OnOffSwitch, ReleaseSwitchBase::NeutralState>(),
    switchKind<OnSwitch, ReleaseSwitchBase::NeutralState>(),
    switchKind<OffSwitch, ReleaseSwitchBase::NeutralState>(),
    switchKind<PushSwitch, ReleaseSwitchBase::NeutralState>(),
    switchKind<PushSwitchCustom, ReleaseSwitchBase::NeutralState>(),
    switchKind<NotifySwitch, ReleaseSwitchBase::NeutralState>(),
    switchKind<IncrementSwitch, ReleaseSwitchBase::NeutralState>(),
    switchKind<ZoneTabSwitch, ReleaseSwitchBase::NeutralState>(),
    switchKind<OnOffSwitchImmediate, ImmediateSwitchBase::NeutralState>(),
    switchKind<OnSwitchImmediate, ImmediateSwitchBase::NeutralState>(),
    switchKind<OffSwitchImmediate, ImmediateSwitchBase::NeutralState>(),
    switchKind<OnAlwaysSwitchImmediate, ImmediateSwitchBase::NeutralState>(),
    switchKind<PushSwitchImmediate, ImmediateSwitchBase::NeutralState>(),
    switchKind<OnOffSwitchMomentary, MomentarySwitchBase::NeutralState>(),
    switchKind<OnOffHoldSwitch, OnOffHoldSwitch::NeutralState>(),
    switchKind<OnOffImmediateHoldSwitch, OnOffImmediateHoldSwitch::NeutralState>(),
    switchKind<OnOffImmediateHoldLatchSwitch, OnOffImmediateHoldLatchSwitch::NeutralState>(),
    switchKind<RepeatSwitch, RepeatSwitch::NeutralState>(),
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce() || size > 4096)
		return 0;
	ControlTimer::setFactory(&FuzzTimer::make);
	Reader in{data, size};
	// A first byte with the top bit names a switch (with custom params); 0x40..0x7F the menus;
	// 0x08..0x3F the behaviours in a window; else the kinds 0..3.
	const uint8_t first = in.byte();
	if((first & 0xC0) == 0x40)
	{
		runMenuInput(in);
		ControlTimer::setFactory(nullptr);
		return 0;
	}
	if(first >= 0x08 && first < 0x40)
	{
		runWindowInput(in, uint8_t(first - 0x08));
		ControlTimer::setFactory(nullptr);
		return 0;
	}
	const SwitchKind* switchKind = first & 0x80 ? &kSwitches[(first & 0x7F) % std::size(kSwitches)] : nullptr;
	const uint8_t kind = switchKind ? 1 : first % 4;

	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1 + in.byte() * 8));
	value->setClientFlagA(in.byte() & 1);
	IPtr<EditCounter> edits = owned(new EditCounter);
	value->setListener(edits, 0, false);
	value->setSendEditMessages(true);

	Core::ReferencePtr<BehaviorCommon> behavior;
	if(switchKind)
		behavior = Core::ReferencePtr<BehaviorCommon>::adopt(switchKind->make());
	else if(kind == 2)
		behavior = Core::ReferencePtr<BehaviorCommon>::adopt(new DragBehavior);
	else if(kind == 3)
		behavior = Core::ReferencePtr<BehaviorCommon>::adopt(new CustomBehavior);
	else
		behavior = Core::ReferencePtr<BehaviorCommon>::adopt(new EmptyBehavior);
	{
		IPtr<UniControl> control = owned(new UniControl(value));
		control->setRect(Rect(0, 0, 100, 40), false);
		control->createDefaults();
		control->setLayout(Core::ReferencePtr<ControlTesting::GadgetLayout>::adopt(new ControlTesting::GadgetLayout));
		control->addRenderer(Core::ReferencePtr<ControlTesting::PartRenderer>::adopt(new ControlTesting::PartRenderer));
		control->setPartRect(Renderers::kGadgetPart, Rect(0, 0, 100, 40));
		control->setBehavior(behavior);
		if(kind == 1 || kind == 3)
			control->setCustomParams(Core::ReferencePtr<OneEntry>::adopt(new OneEntry));
		control->setStateDirect(kStateBuilding, false);
		behavior->initState();

		while(in.size)
		{
			const uint8_t op = in.byte();
			UI::MouseEvent event;
			event.viewId = 1;
			event.position = {double(in.coordinate()), double(in.coordinate())};
			event.buttons = op >> 4 & 7;
			switch(op & 0xF)
			{
			case 0: behavior->mouseDown(event); break;
			case 1: behavior->mouseUp(event); break;
			case 2: behavior->mouseDragged(event); break;
			case 3: behavior->mouseClicked(event); break;
			case 4: behavior->mouseWheelMoved(event); break;
			case 5: UController::instance().setModifiers(op >> 4); break;
			case 6: control->focusEntered(op >> 4); break;
			case 7: control->focusLeft(op >> 4); break;
			case 8: control->onKeyDown(UKeyCode(char16(in.byte()), in.byte(), op >> 4)); break;
			case 9: FuzzTimer::tickAll(); break;
			case 10: behavior->mouseEntered(event); break;
			case 11: behavior->mouseExited(event); break;
			case 12: behavior->mouseMoved(event); break;
			case 13: control->handleFocusAction(op >> 4); break;
			// The release path of the control runs the deferred action a behaviour left.
			case 14: control->onMouseUp(Point(int32(event.position.x), int32(event.position.y))); break;
			default: behavior->resetState(); break;
			}
		}
		UController::instance().setModifiers(0);
		behavior->resetState();
		check(behavior->hasState());
		StateBase* state = &behavior->getState();
		check(switchKind  ? switchKind->isNeutral(state)
		      : kind == 2 ? dynamic_cast<DragNeutral*>(state) != nullptr
		      : kind == 3 ? dynamic_cast<CustomBehavior::NeutralState*>(state) != nullptr
		                  : dynamic_cast<EmptyBehavior::NeutralState*>(state) != nullptr);
	}
	check(edits->begun == edits->ended);
	value->setListener(nullptr, 0, false);
	ControlTimer::setFactory(nullptr);
	return 0;
}
