/*
 * Passes a view's drawing, input, size and focus events to an outside client, and answers that
 * client's questions about the view, its cursor and its scheme. The client is held as one counted
 * reference; clientInterface asks it for a newer or older interface at each event, so nothing
 * about its abilities is cached. Where both plug-view generations are served, key and wheel events
 * stop at the first that returns ResultOk, while size, attachment and focus go to both. Mouse, key
 * and wheel calls report as handled when the client answers ResultOk.
 */
#include "ui/plugin/UHostView.h"

#include "base/ClassFactory.h"
#include "base/FMessage.h"
#include "graphics/UCursor.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IPlugViewObsolete.h"
#include "ui/plugin/UDrawContext.h"
#include "ui/plugin/UHostPolygon.h"

namespace Quillmark {

namespace UHostViewDetail {

FUnknown* makeHostView()
{
	// The object has several interface bases, so the cast settles which one supplies the FUnknown
	// pointer.
	return static_cast<IHostView*>(new UHostView);
}

const FUID kHostViewClassId = IHostView::iid;

MetaClass gHostViewClass(nullptr, makeHostView, &kHostViewClassId);

// The platform type a host view attaches its plug-view client with.
constexpr const char8* kPlatformType = "HIView";

// The buttons of every mouse call: what the controller last read, not the event's.
int32 inputState()
{
	return int32(UController::instance().getInputState());
}

// The older plug views take the character's low byte, sign-extended.
int32 lowByte(const UKeyCode& key)
{
	// Character 0x41 gives 65, but 0xE9 gives -23, and 0x20AC keeps just 0xAC and gives -84.
	return int32(int8(uint8(key.character & 0xFF)));
}

} // namespace UHostViewDetail

void UHostView::linkClassRecords()
{
	UHostPolygon::linkClassRecords();
}

UHostView::UHostView(const Rect& frame) : UView(frame, nullptr)
{
	focusEnabled = true;
	setFlag(kWantsRightMouse, true);
}

UHostView::UHostView(const UHostView& other) : UView(other), UI::FocusableAdapter(other), client(other.client)
{
	// The destructor of each copy releases the client once, so each copy needs its own reference.
	if(client)
		client->addRef();
}

UHostView::~UHostView()
{
	if(IHostViewClient* old = client)
	{
		// Cleared before the release, so that a call coming back into the view from the client's
		// teardown finds no client.
		client = nullptr;
		old->release();
	}
}

tresult UHostView::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IHostView)
	SW_QUERY_INTERFACE(iid, obj, IHostView2)
	SW_QUERY_INTERFACE(iid, obj, IHostView3)
	SW_QUERY_INTERFACE(iid, obj, IHostView4)
	SW_QUERY_INTERFACE(iid, obj, IScheme)
	return UView::queryInterface(iid, obj);
}

template <class I>
IPtr<I> UHostView::clientInterface() const
{
	void* answer = nullptr;
	if(!client || client->queryInterface(I::iid, &answer) != ResultOk || !answer)
		return {};
	// queryInterface has already counted a reference for us; owned takes it over without adding
	// another.
	return owned(static_cast<I*>(answer));
}

PlugViewRect UHostView::sizeRect() const
{
	return {0, 0, getWidth(), getHeight()};
}

void UHostView::takePlugViewSize(const PlugViewRect& size)
{
	// The client's left and top become the frame's position too, not just its size: (10, 20, 410,
	// 320) places a 400 by 300 view at (10, 20).
	setFrameRect(Rect(size.left, size.top, size.right, size.bottom));
	updateClientRect();
}

// ---- IHostView ----

void UHostView::setClient(IHostViewClient* newClient)
{
	// Setting the same client again changes no reference count and does not ask for its size
	// again.
	if(newClient == client)
		return;
	IHostViewClient* old = client;
	client = newClient;
	// The new client is referenced before the old one is released, in case the old one holds the
	// last other reference to it.
	if(client)
		client->addRef();
	if(old)
		old->release();
	if(!client)
		return;
	if(IPtr<IPlugView2Obsolete> older = clientInterface<IPlugView2Obsolete>())
	{
		// Once on the idle list, the view stays there until it is destroyed.
		captureMouse(true);
		PlugViewRect size;
		older->getRect(&size);
		takePlugViewSize(size);
	}
	// A client that answers both generations is asked twice, and the size from this later question
	// stands.
	if(IPtr<IPlugView> plugView = clientInterface<IPlugView>())
	{
		PlugViewRect size;
		plugView->querySize(&size);
		takePlugViewSize(size);
	}
}

void UHostView::invalidateRect(const Rect* rect)
{
	if(!rect)
	{
		invalid();
		return;
	}
	Rect copy = *rect;
	invalidRect(copy);
}

void UHostView::redrawRect(const Rect* rect)
{
	// Without a rectangle the whole client area is redrawn. The call below passes a Rect, not a
	// pointer, and so reaches UView's overload instead of this method again.
	Rect copy = rect ? *rect : getClientBounds();
	redrawRect(copy);
}

void UHostView::getMouseButtons(int32* buttons)
{
	// The low 16 bits are kept and sign-extended: 0x8001 is reported as -32767.
	if(buttons)
		*buttons = int32(int16(uint16(getMouseButtons())));
}

void UHostView::getMouseLocation(int32* x, int32* y)
{
	Point where;
	getMouseLocation(where);
	if(x)
		*x = where.x;
	if(y)
		*y = where.y;
}

void UHostView::getScheme(IScheme** scheme)
{
	// The view is its own scheme object, and no reference is added for the caller.
	if(scheme)
		*scheme = static_cast<IScheme*>(this);
}

// ---- IHostView2, IHostView4 ----

tresult UHostView::localToWindow(Point* point)
{
	if(!point)
		return ResultInvalidArgument;
	localToWindow(*point);
	return ResultOk;
}

tresult UHostView::localToScreen(Point* point)
{
	if(!point)
		return ResultInvalidArgument;
	localToScreen(*point);
	return ResultOk;
}

tresult UHostView::setCursor(const char8* name)
{
	if(!name)
	{
		resetCursor();
		return ResultOk;
	}
	UCursor* cursor = UCursor::getNamedCursor(name);
	if(!cursor)
		return ResultFalse;
	setCursor(cursor);
	UDesktop* desktop = UDesktop::getInstance();
	// Success means that the desktop now shows this very cursor; a known name can still end in
	// ResultFalse if the desktop kept another.
	return desktop && desktop->getCursor() == cursor ? ResultOk : ResultFalse;
}

// ---- IScheme ----

tresult UHostView::getColor(const char8* name, uint32* color)
{
	GTK::Color found;
	UScheme* scheme = getScheme();
	// The arguments are checked before the lookup, and on failure the caller's colour is left
	// untouched.
	if(!color || !name || !scheme || !scheme->findNamedColor(name, found))
		return ResultFalse;
	*color = found.toARGB();
	return ResultOk;
}

tresult UHostView::getMetric(const char8* name, int32* value)
{
	int32 index = name ? UScheme::findMetricIndex(name) : -1;
	UScheme* scheme = getScheme();
	if(index < 0 || !scheme || !value)
		return ResultFalse;
	*value = scheme->getMetric(index);
	return ResultOk;
}

tresult UHostView::getFont(const char8* role, FUnknown** font)
{
	if(!font)
		return ResultInvalidArgument;
	*font = nullptr;
	int32 index = role ? UScheme::findFontIndex(role) : -1;
	UScheme* scheme = getScheme();
	// An unknown role has index -1 and must not reach getFontObject.
	UFont* object = index >= 0 && scheme ? scheme->getFontObject(index) : nullptr;
	if(!object)
		return ResultFalse;
	*font = static_cast<IDependent*>(object);
	return ResultOk;
}

// ---- drawing ----

int32 UHostView::draw(const Rect& updateRect)
{
	if(client)
	{
		// The client may replace itself through setClient while drawing; this reference keeps it
		// alive until draw returns.
		IPtr<IHostViewClient> keep(client);
		auto* port = new GTK::PortDevice(this);
		{
			UDrawContext context(port);
			// The client gets a pointer to a copy, so whatever it writes there does not alter the
			// rectangle the base class draws with below.
			Rect update = updateRect;
			keep->draw(&context, &update);
			port->release();
		}
	}
	return UView::draw(updateRect);
}

// ---- input ----

bool UHostView::onMouseDown(const Point& where)
{
	// The base class has the first say; the client hears of the press only if the base did not
	// handle it.
	if(UView::onMouseDown(where))
		return true;
	if(!client)
		return false;
	IPtr<IHostViewClient> keep(client);
	return keep->onMouseDown(where.x, where.y, UHostViewDetail::inputState()) == ResultOk;
}

bool UHostView::onMouseUp(const Point& where)
{
	if(UView::onMouseUp(where))
		return true;
	// Releases need IHostViewClient3, whereas presses work with the basic client interface. A
	// client without it leaves the event unhandled.
	IPtr<IHostViewClient3> third = clientInterface<IHostViewClient3>();
	return third && third->onMouseUp(where.x, where.y, UHostViewDetail::inputState()) == ResultOk;
}

bool UHostView::onMouseEnter(const Point& where)
{
	if(UView::onMouseEnter(where))
		return true;
	IPtr<IHostViewClient4> fourth = clientInterface<IHostViewClient4>();
	return fourth && fourth->onMouseEnter(where.x, where.y, UHostViewDetail::inputState()) == ResultOk;
}

bool UHostView::onMouseMoved(const Point& where)
{
	// Unlike press, release and enter, a move goes past the base class entirely once a client is
	// set, even if that client lacks IHostViewClient4. Exit works the same way.
	if(!client)
		return UView::onMouseMoved(where);
	IPtr<IHostViewClient4> fourth = clientInterface<IHostViewClient4>();
	return fourth && fourth->onMouseMove(where.x, where.y, UHostViewDetail::inputState()) == ResultOk;
}

bool UHostView::onMouseExit(const Point& where)
{
	if(!client)
		return UView::onMouseExit(where);
	IPtr<IHostViewClient4> fourth = clientInterface<IHostViewClient4>();
	return fourth && fourth->onMouseExit(where.x, where.y, UHostViewDetail::inputState()) == ResultOk;
}

bool UHostView::onKeyDown(const UKeyCode& key)
{
	if(!client)
		return UView::onKeyDown(key);
	// The older interface gets the low byte alone, the current one below the full character. If
	// the older one accepts the key, the current one is not asked.
	if(IPtr<IPlugViewObsolete> older = clientInterface<IPlugViewObsolete>();
	   older && older->onKeyDown(UHostViewDetail::lowByte(key), key.virtualKey, key.modifiers) == ResultOk)
		return true;
	IPtr<IPlugView> plugView = clientInterface<IPlugView>();
	return plugView && plugView->handleKeyDown(key.character, key.virtualKey, key.modifiers) == ResultOk;
}

bool UHostView::onKeyUp(const UKeyCode& key)
{
	if(!client)
		return UView::onKeyUp(key);
	if(IPtr<IPlugView2Obsolete> older = clientInterface<IPlugView2Obsolete>();
	   older && older->onKeyUp(UHostViewDetail::lowByte(key), key.virtualKey, key.modifiers) == ResultOk)
		return true;
	IPtr<IPlugView> plugView = clientInterface<IPlugView>();
	return plugView && plugView->handleKeyUp(key.character, key.virtualKey, key.modifiers) == ResultOk;
}

int32 UHostView::notify(FMessage* message)
{
	if(!message)
		return UView::notify(message);
	if(message->nameEquals("GetIHostViewClient2"))
	{
		IPtr<IHostViewClient2> second = clientInterface<IHostViewClient2>();
		if(!second)
			return 0;
		// The message carries the interface back to the sender under "Client"; the return value 1
		// tells it that the entry is there.
		message->setUnknown("Client", second);
		return 1;
	}
	if(client && message->nameEquals("Wheel"))
	{
		double distance = 0;
		message->getFloat("Distance", distance);
		float narrowed = float(distance);
		IPtr<IPlugViewObsolete> older = clientInterface<IPlugViewObsolete>();
		if(older && older->onWheel(narrowed) == ResultOk)
			return 1;
		IPtr<IPlugView> plugView = clientInterface<IPlugView>();
		if(plugView && plugView->handleWheel(narrowed) == ResultOk)
			return 1;
	}
	// A wheel message that neither generation accepted also ends here, so the base class can still
	// act on it.
	return UView::notify(message);
}

void UHostView::onIdle()
{
	if(IPtr<IPlugViewObsolete> older = clientInterface<IPlugViewObsolete>())
		older->idle();
}

// ---- size, attachment, focus ----

bool UHostView::onSized(const Rect& oldClient)
{
	UView::onSized(oldClient);
	PlugViewRect size = sizeRect();
	if(IPtr<IPlugViewObsolete> older = clientInterface<IPlugViewObsolete>())
		older->setRect(&size);
	// Built afresh because setRect received a writable pointer and may have changed the rectangle,
	// or the view's size, during the call.
	size = sizeRect();
	if(IPtr<IPlugView> plugView = clientInterface<IPlugView>())
		plugView->applySize(&size);
	return true;
}

bool UHostView::attached(UView* parent)
{
	// Without a parent or window the client is still told, with a null handle.
	UWindow* window = parent ? parent->getWindow() : nullptr;
	if(IPtr<IPlugViewObsolete> older = clientInterface<IPlugViewObsolete>())
		older->attached(window ? window->getNativeWindow() : nullptr);
	if(IPtr<IPlugView> plugView = clientInterface<IPlugView>())
		plugView->attachToParent(window ? window->getPlatformWindow() : nullptr, UHostViewDetail::kPlatformType);
	return UView::attached(parent);
}

bool UHostView::removed(UView* parent)
{
	// The reverse of attached: there the client is told before the base class, here after it.
	UView::removed(parent);
	if(IPtr<IPlugViewObsolete> older = clientInterface<IPlugViewObsolete>())
		older->removed();
	if(IPtr<IPlugView> plugView = clientInterface<IPlugView>())
		plugView->detachFromParent();
	return true;
}

void UHostView::focusGained()
{
	// Both generations are told of a focus change, the older first, with 1 and 0 standing for
	// gained and lost.
	if(IPtr<IPlugView2Obsolete> older = clientInterface<IPlugView2Obsolete>())
		older->onFocus(1);
	if(IPtr<IPlugView> plugView = clientInterface<IPlugView>())
		plugView->focusChanged(true);
}

void UHostView::focusLost()
{
	if(IPtr<IPlugView2Obsolete> older = clientInterface<IPlugView2Obsolete>())
		older->onFocus(0);
	if(IPtr<IPlugView> plugView = clientInterface<IPlugView>())
		plugView->focusChanged(false);
}

} // namespace Quillmark
