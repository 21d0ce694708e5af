#include "gui/plugview/UHostPlugViewListener.h"

#include "graphics/UCursor.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "gui/app/UController.h"
#include "gui/controls/UControl.h"
#include "gui/view/UScheme.h"
#include "base/values/Value.h"
#include "gui/window/UWindow.h"
#include "ui/context/Focusable.h"
#include "ui/context/ViewContext.h"
#include "gui/plugview/PlugViewDrawer.h"
#include "gui/plugview/PluginBoundary.h"

#include <cmath>
#include <limits>
#include <memory>

namespace Quillmark {

namespace HostPlugViewListenerDetail {

constexpr double kNearZero = 2.220446049250313e-16; // 2^-52

int32 clampedInt32(double value)
{
	if(value >= double(std::numeric_limits<int32>::max()))
		return std::numeric_limits<int32>::max();
	if(value <= double(std::numeric_limits<int32>::min()))
		return std::numeric_limits<int32>::min();
	return static_cast<int32>(value);
}

// The focus client's actions, taken up to the cap so that a client cannot grow the set
// without end.
class FocusActionSet final : public PluginHostView::IFocusActionContainer
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(!obj)
			return ResultInvalidArgument;
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	void addAction(uint32 action) override
	{
		for(uint32 known : actions)
			if(known == action)
				return;
		if(int32(actions.size()) < UHostPlugViewListener::kMaxFocusActions)
			actions.push_back(action);
	}

	Structures::UInt32List actions;
};

// The drawer view's focus, answered by the accessor's focus client.
class PlugFocusHandler final : public UI::IFocusable
{
public:
	explicit PlugFocusHandler(PluginHostView::IFocusClient* focusClient) : client(focusClient)
	{
		if(client)
			client->addRef();
	}
	~PlugFocusHandler() override
	{
		if(client)
			PluginBoundary::run([&] { client->release(); });
	}

	void setFocusEnabled(bool) override {}
	bool isFocusEnabled() override { return ask(0); }
	bool acceptsFocus(uint32 request) override
	{
		if(request == 1)
			return ask(1);
		if(request == 4)
			return ask(2);
		return false;
	}
	void focusGained() override {}
	void focusLost() override {}
	void focusEntered(int32 reason) override
	{
		IPtr<PluginHostView::IFocusClient> keep(client);
		PluginBoundary::run([&] { keep->focusEntered(reason); });
	}
	void focusLeft(int32 reason) override
	{
		IPtr<PluginHostView::IFocusClient> keep(client);
		PluginBoundary::run([&] { keep->focusLeft(reason); });
	}
	Structures::UInt32List getFocusActions() override
	{
		FocusActionSet set;
		IPtr<PluginHostView::IFocusClient> keep(client);
		tresult result = PluginBoundary::guarded<tresult>(ResultFalse, [&] { return keep->collectFocusActions(&set); });
		return result == ResultOk ? set.actions : Structures::UInt32List{};
	}
	tresult handleFocusAction(uint32 action) override
	{
		IPtr<PluginHostView::IFocusClient> keep(client);
		return PluginBoundary::guarded<tresult>(ResultFalse, [&] { return keep->focusAction(action); });
	}
	tresult handleFocusCommand(uint32 command) override
	{
		IPtr<PluginHostView::IFocusClient> keep(client);
		return PluginBoundary::guarded<tresult>(ResultFalse, [&] { return keep->focusCommand(command); });
	}
	bool wantsNavigationKeys() override { return false; }

private:
	PluginHostView::IFocusClient* client;

	bool ask(int32 kind)
	{
		IPtr<PluginHostView::IFocusClient> keep(client);
		return PluginBoundary::guarded<tresult>(ResultFalse, [&] { return keep->focusRequest(kind); }) == ResultOk;
	}
};

} // namespace HostPlugViewListenerDetail

// Watches the drawer view: when it goes, the accessor forgets it.
class UHostPlugViewListener::DrawerWatcher final : public UI::ViewAdapter<UI::IViewListener>
{
public:
	explicit DrawerWatcher(UHostPlugViewListener* owner) : owner(owner) {}
	void viewDestroyed(const UI::ViewEvent&) override
	{
		if(owner)
			owner->drawerViewGone();
		delete this;
	}
	UHostPlugViewListener* owner;
};

PluginHostView::IViewAccessor* UHostPlugViewListener::create(UView* view, FUnknown* client)
{
	if(!view)
		return nullptr;
	auto* accessor = new UHostPlugViewListener(view, client);
	return static_cast<PluginHostView::IViewAccessor*>(accessor);
}

UHostPlugViewListener::UHostPlugViewListener(UView* hostView, FUnknown* clientObject) : view(hostView)
{
	client = static_cast<PluginHostView::IViewClient*>(clientObject);
	if(client)
		PluginBoundary::run([&] { client->addRef(); });
	view->addViewListener(this);
	if(IPtr<PluginHostView::IMouseHandler> mouse = PluginBoundary::faceOf<PluginHostView::IMouseHandler>(client))
	{
		mouseHandler = mouse.detach();
		view->addMouseListener(this);
		view->addMouseMotionListener(this);
	}
	if(IPtr<PluginHostView::IKeyHandler> keys = PluginBoundary::faceOf<PluginHostView::IKeyHandler>(client))
	{
		keyHandler = keys.detach();
		view->addKeyListener(this);
		if(UI::IFocusable* focusable = view->getFocusable())
			focusable->setFocusEnabled(true);
	}
	if(IPtr<PluginHostView::IDragHandler> drags = PluginBoundary::faceOf<PluginHostView::IDragHandler>(client))
	{
		dragHandler = drags.detach();
		UI::ViewContext::setDragObserver(*view->getUIView(), this);
	}
}

UHostPlugViewListener::~UHostPlugViewListener()
{
	if(drawerWatcher)
		drawerWatcher->owner = nullptr;
	if(focusClient)
		PluginBoundary::run([&] { focusClient->release(); });
	if(client)
		PluginBoundary::run([&] { client->release(); });
}

tresult UHostPlugViewListener::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	*obj = nullptr;
	if(iid == FUnknown::iid || iid == PluginHostView::IViewAccessor::iid)
		*obj = static_cast<PluginHostView::IViewAccessor*>(this);
	else if(iid == PluginHostView::IViewAccessor2::iid)
		*obj = static_cast<PluginHostView::IViewAccessor2*>(this);
	else if(iid == IDependent::iid)
		*obj = asDependent();
	else
		return ResultNoInterface;
	addRef();
	return ResultOk;
}

uint32 UHostPlugViewListener::addRef()
{
	return uint32(++refCount);
}

uint32 UHostPlugViewListener::release()
{
	int32 now = --refCount;
	if(now != 0)
		return uint32(now);
	// The last reference: nothing of the view may keep pointing at us.
	refCount = -1000;
	if(view)
		detachAll();
	delete this;
	return 0;
}

// ---- questions about the view ----

tresult UHostPlugViewListener::getViewSize(double* width, double* height)
{
	if(!view)
		return 5;
	const Rect& client = view->getClientRect();
	if(width)
		*width = client.getWidth();
	if(height)
		*height = client.getHeight();
	return ResultOk;
}

tresult UHostPlugViewListener::invalidateRect(double x, double y, double width, double height)
{
	if(!view)
		return 5;
	if(!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height))
		return ResultFalse;
	if(std::fabs(width) <= HostPlugViewListenerDetail::kNearZero || std::fabs(height) <= HostPlugViewListenerDetail::kNearZero)
		return view->invalid() ? ResultOk : ResultFalse;
	using HostPlugViewListenerDetail::clampedInt32;
	Rect rect(clampedInt32(x), clampedInt32(y), clampedInt32(x + width), clampedInt32(y + height));
	return view->invalidRect(rect) ? ResultOk : ResultFalse;
}

tresult UHostPlugViewListener::convertPoint(double* point, void (UView::*conversion)(Point&) const)
{
	if(!view)
		return 5;
	if(!point)
		return ResultInvalidArgument;
	using HostPlugViewListenerDetail::clampedInt32;
	Point converted(std::isfinite(point[0]) ? clampedInt32(point[0]) : 0, std::isfinite(point[1]) ? clampedInt32(point[1]) : 0);
	(view->*conversion)(converted);
	point[0] = converted.x;
	point[1] = converted.y;
	return ResultOk;
}

tresult UHostPlugViewListener::localToWindow(double* point)
{
	return convertPoint(point, &UView::localToWindow);
}

tresult UHostPlugViewListener::windowToLocal(double* point)
{
	return convertPoint(point, &UView::windowToLocal);
}

tresult UHostPlugViewListener::localToScreen(double* point)
{
	return convertPoint(point, &UView::localToScreen);
}

tresult UHostPlugViewListener::screenToLocal(double* point)
{
	return convertPoint(point, &UView::screenToLocal);
}

tresult UHostPlugViewListener::setViewCursor(const char8* name)
{
	if(!view)
		return 5;
	if(!name)
	{
		view->resetCursor();
		return ResultOk;
	}
	UCursor* cursor = UCursor::getNamedCursor(name);
	if(!cursor)
		return ResultFalse;
	view->setCursor(cursor);
	return ResultOk;
}

Graphics::IHiDPIBitmapDrawing* UHostPlugViewListener::getHiDPIBitmapDrawing()
{
	return GTK::queryHiDPIBitmapDrawing();
}

tresult UHostPlugViewListener::getSchemeColor(const char8* name, uint32* color)
{
	if(!view)
		return 5;
	UScheme* scheme = view->getScheme();
	if(!scheme)
		return 5;
	if(!name || !color)
		return ResultFalse;
	const int32 index = UScheme::findColorIndex(name);
	if(index >= 0)
	{
		*color = scheme->getColor(index).getColor().toARGB();
		return ResultOk;
	}
	GTK::Color named;
	if(!scheme->findNamedColor(name, named))
		return ResultFalse;
	*color = named.toARGB();
	return ResultOk;
}

tresult UHostPlugViewListener::getSchemeMetric(const char8* name, double* value)
{
	if(!view)
		return 5;
	UScheme* scheme = view->getScheme();
	const int32 index = name ? UScheme::findMetricIndex(name) : -1;
	if(!scheme || index < 0 || !value)
		return ResultFalse;
	*value = scheme->getMetric(index);
	return ResultOk;
}

tresult UHostPlugViewListener::getSchemeFont(const char8* name, Graphics::IFontFace** face, uint32* color)
{
	if(!view)
		return 5;
	UScheme* scheme = view->getScheme();
	const int32 role = name ? UScheme::findFontIndex(name) : -1;
	if(!scheme || role < 0)
		return ResultFalse;
	const GTK::Font& font = scheme->getFont(role);
	if(face)
	{
		*face = font.getFontFace();
		if(*face)
			(*face)->addRef();
	}
	if(color)
		*color = font.getColor().toARGB();
	return ResultOk;
}

// ---- the drawer and the focus client ----

void UHostPlugViewListener::moveMouseListeners(bool toDrawer)
{
	if(!mouseHandler || !drawerView || toDrawer == mouseMovedToDrawer)
		return;
	UView* from = toDrawer ? view : static_cast<UView*>(drawerView);
	UView* to = toDrawer ? static_cast<UView*>(drawerView) : view;
	from->removeMouseListener(this);
	from->removeMouseMotionListener(this);
	to->addMouseListener(this);
	to->addMouseMotionListener(this);
	mouseMovedToDrawer = toDrawer;
}

void UHostPlugViewListener::installFocusHandler()
{
	if(!drawerView || !focusClient)
		return;
	drawerView->setFocusHandler(std::make_unique<HostPlugViewListenerDetail::PlugFocusHandler>(focusClient));
	moveMouseListeners(true);
}

tresult UHostPlugViewListener::setViewDrawer(PluginHostView::IViewDrawer* drawer)
{
	if(!view)
		return 5;
	IPtr<UHostPlugViewListener> keep(this);
	if(drawer)
	{
		if(!drawerView)
		{
			IPtr<PlugViewDrawer> made = owned(new PlugViewDrawer(view->getClientBounds()));
			if(!view->addView(IPtr<UView>(made.get())))
				return 4;
			drawerView = made.get();
			drawerWatcher = new DrawerWatcher(this);
			drawerView->addViewListener(drawerWatcher);
			installFocusHandler();
		}
		drawerView->setDrawer(drawer);
	}
	else if(drawerView)
	{
		moveMouseListeners(false);
		PlugViewDrawer* leaving = drawerView;
		drawerView = nullptr;
		if(drawerWatcher)
		{
			leaving->removeViewListener(drawerWatcher);
			delete drawerWatcher;
			drawerWatcher = nullptr;
		}
		// Taken out, the root's reference comes back to us.
		if(view->removeView(leaving))
			leaving->release();
	}
	return ResultOk;
}

void UHostPlugViewListener::drawerViewGone()
{
	drawerWatcher = nullptr;
	if(mouseMovedToDrawer && view && mouseHandler)
	{
		view->addMouseListener(this);
		view->addMouseMotionListener(this);
	}
	mouseMovedToDrawer = false;
	drawerView = nullptr;
}

tresult UHostPlugViewListener::setFocusClient(PluginHostView::IFocusClient* newClient)
{
	if(focusClient && drawerView)
		drawerView->setFocusHandler(nullptr);
	if(newClient != focusClient)
	{
		if(newClient)
			PluginBoundary::run([&] { newClient->addRef(); });
		PluginHostView::IFocusClient* old = focusClient;
		focusClient = newClient;
		if(old)
			PluginBoundary::run([&] { old->release(); });
	}
	installFocusHandler();
	return ResultOk;
}

// ---- the watched value ----

void UHostPlugViewListener::update(FUnknown* changedUnknown, int32 message)
{
	if(!observedValue || !valueObserver || message != FObject::kChanged)
		return;
	if(changedUnknown != static_cast<IValue2*>(observedValue) &&
	   changedUnknown != static_cast<FUnknown*>(static_cast<IDependent*>(static_cast<FObject*>(observedValue))))
		return;
	IPtr<UHostPlugViewListener> keep(this);
	IPtr<PluginHostView::IValueObserver> observer(valueObserver);
	IPtr<Binding::Value> value(observedValue);
	PluginBoundary::run([&] { observer->valueChanged(value.get()); });
}

void UHostPlugViewListener::stopWatching()
{
	if(Binding::Value* value = observedValue)
	{
		observedValue = nullptr;
		value->removeDependent(asDependent());
		value->release();
	}
	if(PluginHostView::IValueObserver* observer = valueObserver)
	{
		valueObserver = nullptr;
		PluginBoundary::run([&] { observer->release(); });
	}
}

void UHostPlugViewListener::stopListeningToWindow()
{
	if(!windowListening)
		return;
	windowListening = false;
	if(UWindow* window = view ? view->getWindow() : nullptr)
		window->removeWindowListener(this);
}

// ---- view events ----

void UHostPlugViewListener::viewAttached(const UI::ViewEvent&)
{
	IPtr<UHostPlugViewListener> keep(this);
	stopWatching();
	if(IPtr<PluginHostView::IValueObserver> observer = PluginBoundary::faceOf<PluginHostView::IValueObserver>(client))
	{
		valueObserver = observer.detach();
		UControl* control = nullptr;
		if(UView* parent = view->getParent())
		{
			control = castTo<UControl>(parent);
			if(!control)
				if(UView* before = parent->prevView(view))
					control = castTo<UControl>(before);
		}
		if(Binding::Value* value = control ? control->getValue() : nullptr)
		{
			value->addRef();
			observedValue = value;
			value->addDependent(asDependent());
			IPtr<PluginHostView::IValueObserver> call(valueObserver);
			PluginBoundary::run([&] { call->valueChanged(value); });
		}
	}
	if(view && drawerView && drawerView->getDrawer() && !windowListening)
	{
		IPtr<PluginHostView::IViewDrawer> drawer(drawerView->getDrawer());
		bool ignores = PluginBoundary::guarded<bool>(true, [&] { return drawer->ignoresBackingScale(); });
		if(!ignores)
			if(UWindow* window = view->getWindow())
				windowListening = window->addWindowListener(this);
	}
	if(client)
	{
		IPtr<PluginHostView::IViewClient> call(client);
		PluginBoundary::run([&] { call->attached(); });
	}
}

void UHostPlugViewListener::viewRemoving(const UI::ViewEvent&)
{
	IPtr<UHostPlugViewListener> keep(this);
	stopWatching();
	stopListeningToWindow();
	if(client)
	{
		IPtr<PluginHostView::IViewClient> call(client);
		PluginBoundary::run([&] { call->removing(); });
	}
}

void UHostPlugViewListener::viewRemoved(const UI::ViewEvent& event)
{
	if(!client)
		return;
	IPtr<UHostPlugViewListener> keep(this);
	IPtr<PluginHostView::IViewClient> call(client);
	PluginBoundary::run([&] { call->removed(event); });
}

void UHostPlugViewListener::viewSized(const UI::ViewEvent&)
{
	if(!client || !view)
		return;
	IPtr<UHostPlugViewListener> keep(this);
	IPtr<PluginHostView::IViewClient> call(client);
	const Rect frame = view->getFrameRect();
	PluginBoundary::run([&] { call->sized(frame.left, frame.top, frame.getWidth(), frame.getHeight()); });
}

void UHostPlugViewListener::viewDestroyed(const UI::ViewEvent&)
{
	IPtr<UHostPlugViewListener> keep(this);
	detachAll();
	view = nullptr;
	if(PluginHostView::IViewClient* gone = client)
	{
		client = nullptr;
		PluginBoundary::run([&] { gone->destroyed(); });
		PluginBoundary::run([&] { gone->release(); });
	}
}

void UHostPlugViewListener::detachAll()
{
	if(!view)
		return;
	stopWatching();
	stopListeningToWindow();
	moveMouseListeners(false);
	if(drawerView)
	{
		if(drawerWatcher)
		{
			drawerView->removeViewListener(drawerWatcher);
			delete drawerWatcher;
			drawerWatcher = nullptr;
		}
		drawerView->setFocusHandler(nullptr);
		drawerView = nullptr;
	}
	if(PluginHostView::IDragHandler* drags = dragHandler)
	{
		dragHandler = nullptr;
		UI::ViewContext::setDragObserver(*view->getUIView(), nullptr);
		PluginBoundary::run([&] { drags->release(); });
	}
	if(PluginHostView::IKeyHandler* keys = keyHandler)
	{
		keyHandler = nullptr;
		view->removeKeyListener(this);
		PluginBoundary::run([&] { keys->release(); });
	}
	if(PluginHostView::IMouseHandler* mouse = mouseHandler)
	{
		mouseHandler = nullptr;
		view->removeMouseListener(this);
		view->removeMouseMotionListener(this);
		PluginBoundary::run([&] { mouse->release(); });
	}
	view->removeViewListener(this);
}

// ---- mouse ----

PluginHostView::MouseRecord UHostPlugViewListener::mouseRecord(const UI::MouseEvent& event) const
{
	PluginHostView::MouseRecord record;
	record.x = event.position.x;
	record.y = event.position.y;
	record.modifiers = UController::instance().getModifiers();
	record.buttons = event.buttons;
	record.clickCount = event.clickCount;
	return record;
}

tresult UHostPlugViewListener::callMouse(tresult (PluginHostView::IMouseHandler::*operation)(PluginHostView::MouseRecord*),
                                         UI::MouseEvent& event, bool& handled)
{
	handled = false;
	if(!mouseHandler)
		return ResultFalse;
	IPtr<UHostPlugViewListener> keep(this);
	IPtr<PluginHostView::IMouseHandler> handler(mouseHandler);
	PluginHostView::MouseRecord record = mouseRecord(event);
	tresult result = PluginBoundary::guarded<tresult>(ResultFalse, [&] { return (handler.get()->*operation)(&record); });
	handled = result == ResultOk && record.handled != 0;
	return result;
}

void UHostPlugViewListener::mouseEntered(UI::MouseEvent& event)
{
	IPtr<UHostPlugViewListener> keep(this);
	bool handled = false;
	callMouse(&PluginHostView::IMouseHandler::entered, event, handled);
	if(handled)
		event.consumed = event.delivered = 1;
}

void UHostPlugViewListener::mouseExited(UI::MouseEvent& event)
{
	if(!mouseHandler)
		return;
	if(mouseCaptured)
	{
		event.consumed = event.delivered = 1;
		return;
	}
	IPtr<UHostPlugViewListener> keep(this);
	bool handled = false;
	callMouse(&PluginHostView::IMouseHandler::exited, event, handled);
	if(handled)
	{
		event.consumed = 1;
		event.delivered = 0;
	}
}

void UHostPlugViewListener::mouseDown(UI::MouseEvent& event)
{
	IPtr<UHostPlugViewListener> keep(this);
	bool handled = false;
	callMouse(&PluginHostView::IMouseHandler::buttonDown, event, handled);
	if(handled)
	{
		event.consumed = event.delivered = 1;
		mouseCaptured = true;
	}
}

void UHostPlugViewListener::mouseUp(UI::MouseEvent& event)
{
	IPtr<UHostPlugViewListener> keep(this);
	mouseCaptured = false;
	bool handled = false;
	callMouse(&PluginHostView::IMouseHandler::buttonUp, event, handled);
	if(handled)
		event.consumed = 1;
}

void UHostPlugViewListener::mouseClicked(UI::MouseEvent& event)
{
	IPtr<UHostPlugViewListener> keep(this);
	bool handled = false;
	callMouse(&PluginHostView::IMouseHandler::clicked, event, handled);
	if(handled)
		event.consumed = 1;
}

void UHostPlugViewListener::mouseMoved(UI::MouseEvent& event)
{
	IPtr<UHostPlugViewListener> keep(this);
	bool handled = false;
	callMouse(&PluginHostView::IMouseHandler::moved, event, handled);
	if(handled)
		event.consumed = event.delivered = 1;
}

void UHostPlugViewListener::mouseDragged(UI::MouseEvent& event)
{
	IPtr<UHostPlugViewListener> keep(this);
	bool handled = false;
	callMouse(&PluginHostView::IMouseHandler::dragged, event, handled);
	if(handled)
		event.consumed = 1;
}

void UHostPlugViewListener::mouseWheelMoved(UI::MouseEvent& event)
{
	if(!mouseHandler)
		return;
	IPtr<UHostPlugViewListener> keep(this);
	IPtr<PluginHostView::IMouseHandler> handler(mouseHandler);
	PluginHostView::WheelRecord record;
	record.x = event.position.x;
	record.y = event.position.y;
	record.modifiers = UController::instance().getModifiers();
	record.deltaX = event.deltaX;
	record.deltaY = event.deltaY;
	record.preciseDeltaX = event.preciseDeltaX;
	record.preciseDeltaY = event.preciseDeltaY;
	record.flags = event.wheelFlags;
	tresult result = PluginBoundary::guarded<tresult>(ResultFalse, [&] { return handler->wheel(&record); });
	if(result == ResultOk && record.handled)
		event.consumed = 1;
}

void UHostPlugViewListener::backingScaleChanged(const UI::ScaleEvent& event)
{
	if(!windowListening || !drawerView || !drawerView->getDrawer())
		return;
	IPtr<UHostPlugViewListener> keep(this);
	IPtr<PluginHostView::IViewDrawer> drawer(drawerView->getDrawer());
	UI::WindowEvent windowEvent;
	windowEvent.time = event.time;
	windowEvent.window = view ? view->getWindow() : nullptr;
	PluginBoundary::run([&] { drawer->backingScaleChanged(windowEvent, event.newScale); });
}

// ---- keys ----

void UHostPlugViewListener::keyPressed(UI::KeyEvent& event)
{
	if(!keyHandler)
		return;
	IPtr<UHostPlugViewListener> keep(this);
	IPtr<PluginHostView::IKeyHandler> handler(keyHandler);
	PluginHostView::KeyRecord record{event.keyCode, event.callerByte, 0};
	if(PluginBoundary::guarded<tresult>(ResultFalse, [&] { return handler->keyDown(&record); }) == ResultOk && record.handled)
		event.consumed = 1;
}

void UHostPlugViewListener::keyReleased(UI::KeyEvent& event)
{
	if(!keyHandler)
		return;
	IPtr<UHostPlugViewListener> keep(this);
	IPtr<PluginHostView::IKeyHandler> handler(keyHandler);
	PluginHostView::KeyRecord record{event.keyCode, event.callerByte, 0};
	if(PluginBoundary::guarded<tresult>(ResultFalse, [&] { return handler->keyUp(&record); }) == ResultOk && record.handled)
		event.consumed = 1;
}

// ---- drags ----

bool UHostPlugViewListener::callDrag(tresult (PluginHostView::IDragHandler::*operation)(PluginHostView::DragRecord*),
                                     UI::DragEvent& event, uint8& result)
{
	if(!dragHandler || !view)
		return false;
	IPtr<UHostPlugViewListener> keep(this);
	IPtr<PluginHostView::IDragHandler> handler(dragHandler);
	Geometry::Point where = event.details.screenPosition;
	view->screenToLocal(where);
	PluginHostView::DragRecord record;
	record.x = where.x;
	record.y = where.y;
	record.source = uint64(reinterpret_cast<uintptr_t>(event.details.source));
	record.data = uint64(reinterpret_cast<uintptr_t>(event.details.data));
	if(PluginBoundary::guarded<tresult>(ResultFalse, [&] { return (handler.get()->*operation)(&record); }) != ResultOk)
		return false;
	result = record.result;
	return true;
}

bool UHostPlugViewListener::dragEnter(UI::DragEvent& event)
{
	uint8 result = 0;
	if(!callDrag(&PluginHostView::IDragHandler::dragEnter, event, result))
		return false;
	event.details.dropKind = result;
	return true;
}

bool UHostPlugViewListener::dragLeave(UI::DragEvent& event)
{
	uint8 result = 0;
	if(!callDrag(&PluginHostView::IDragHandler::dragLeave, event, result))
		return false;
	event.details.dropKind = result;
	return true;
}

bool UHostPlugViewListener::dragMove(UI::DragEvent& event)
{
	uint8 result = 0;
	if(!callDrag(&PluginHostView::IDragHandler::dragMove, event, result))
		return false;
	event.details.dropKind = result;
	return true;
}

bool UHostPlugViewListener::canAcceptDrop(UI::DragEvent& event)
{
	uint8 result = 0;
	return callDrag(&PluginHostView::IDragHandler::canAcceptDrop, event, result) && result != 0;
}

uint8 UHostPlugViewListener::drop(UI::DragEvent& event)
{
	uint8 result = 0;
	return callDrag(&PluginHostView::IDragHandler::drop, event, result) ? result : uint8(0);
}

} // namespace Quillmark
