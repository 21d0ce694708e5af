/*
 * Hosts a plug view inside a window's view tree through a platform wrapper that exists only
 * between attaching and removal. Attaching creates the wrapper, hands it the plug view and starts
 * listening to the window's scales; from then on size, position and scale changes lead to
 * synchronizeFrame, which gives the wrapper the view's place in the window. Requests travel the
 * other way through resizeView, which resizes the view and its window under guard flags so that
 * the nested notifications do not start another resize. Two scales run through all of it: frames
 * go to the wrapper times render scale / content scale and sizes come back by the inverse. Calls
 * that can run outside code hold references to the wrapper, and often to the view, since either
 * may be dropped meanwhile.
 */
#include "gui/plugview/UPlugView.h"

#include "gui/plugview/UHostPlugView.h"
#include "gui/plugview/UPluginController.h"

#include "base/FMessage.h"
#include "components/FComponentDescription.h"
#include "core/AlertDialog.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UKeyCode.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/skin/IController.h"
#include "gui/window/UWindow.h"
#include "ui/context/WindowContext.h"
#include "ui/platform/IControlFactory.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IWindow.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(UPlugView, UView)

namespace UPlugViewDetail {

constexpr double kInt32Max = 2147483647.0;
constexpr double kInt32Min = -2147483648.0;

// An extent that outside code gave as two edges: computed in 64 bits and scaled; a negative
// one is 0, one beyond int32 (or not finite) is refused.
bool plugExtent(int32 low, int32 high, double scale, int32& extent)
{
	const double value = double(int64(high) - int64(low)) * scale;
	if(!std::isfinite(value) || value > kInt32Max)
		return false;
	extent = value <= 0 ? 0 : int32(value);
	return true;
}

int32 saturatedInt32(double value)
{
	// NaN passes through std::clamp unchanged and has no defined conversion to an integer, so it
	// is answered first. Infinities end at the int32 limits.
	if(std::isnan(value))
		return 0;
	return int32(std::clamp(value, kInt32Min, kInt32Max));
}

// Scales equal within the double epsilon count as equal.
bool scalesDiffer(double a, double b)
{
	return std::fabs(a - b) > DBL_EPSILON;
}

// contentScale and renderScale start at 1 and are assigned only values that passed this check, so
// dividing one by the other needs no further test. Keep that rule when adding an assignment.
bool isUsableScale(double scale)
{
	return std::isfinite(scale) && scale > 0;
}

Geometry::Rect scaledBy(const Geometry::Rect& rect, double factor)
{
	return Geometry::Rect{{rect.origin.x * factor, rect.origin.y * factor},
	                      {rect.size.width * factor, rect.size.height * factor}};
}

template <class I>
IPtr<I> faceOf(FUnknown* object)
{
	void* face = nullptr;
	if(!object || object->queryInterface(I::iid, &face) != ResultOk || !face)
		return {};
	return owned(static_cast<I*>(face));
}

template <class I>
bool answers(FUnknown* object)
{
	return faceOf<I>(object).get() != nullptr;
}

std::vector<IPlugViewAttachedRemovedListener*>& attachedRemovedListeners()
{
	// Allocated once and never deleted, so objects destroyed late at exit can still remove their
	// listener from a live list.
	static auto* listeners = new std::vector<IPlugViewAttachedRemovedListener*>;
	return *listeners;
}

void tellAttachedRemoved(UPlugView* view, bool attached)
{
	// A listener may add or remove listeners while it is told.
	const std::vector<IPlugViewAttachedRemovedListener*> listeners = attachedRemovedListeners();
	for(IPlugViewAttachedRemovedListener* listener : listeners)
	{
		const auto& current = attachedRemovedListeners();
		// The loop runs over a copy, so each entry is looked up in the live list before the call:
		// a listener removed by an earlier one may already be destroyed. One added during the loop
		// is not told this time.
		if(std::find(current.begin(), current.end(), listener) == current.end())
			continue;
		if(attached)
			listener->attached(view);
		else
			listener->removed(view);
	}
}

// UTF-8 from outside code to UTF-16: at most `limit` bytes are read, and every byte that does
// not start a valid sequence (overlong forms, surrogates and values beyond U+10FFFF included)
// becomes U+FFFD.
std::u16string lenientUtf8(const char8* text, size_t length)
{
	std::u16string result;
	const auto* bytes = reinterpret_cast<const unsigned char*>(text);
	size_t index = 0;
	while(index < length)
	{
		const unsigned char lead = bytes[index];
		if(lead < 0x80)
		{
			result.push_back(char16(lead));
			++index;
			continue;
		}
		// `minimum` is the smallest code that needs this many bytes, which exposes overlong forms:
		// C0 80 decodes to 0, below 0x80. A valid case is E2 82 AC: code starts at 2, becomes
		// 0x82, then 0x20AC.
		size_t count = 0;
		uint32 code = 0;
		uint32 minimum = 0;
		if((lead & 0xE0) == 0xC0)
			count = 1, code = lead & 0x1F, minimum = 0x80;
		else if((lead & 0xF0) == 0xE0)
			count = 2, code = lead & 0x0F, minimum = 0x800;
		else if((lead & 0xF8) == 0xF0)
			count = 3, code = lead & 0x07, minimum = 0x10000;
		bool valid = count > 0;
		for(size_t next = 1; valid && next <= count; ++next)
		{
			// A sequence cut off by the end of the text is invalid too, and nothing past `length`
			// is read.
			if(index + next >= length || (bytes[index + next] & 0xC0) != 0x80)
				valid = false;
			else
				code = (code << 6) | (bytes[index + next] & 0x3F);
		}
		if(!valid || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
		{
			result.push_back(char16(0xFFFD));
			// Only the lead byte is consumed, so decoding resumes at the very next byte: C0 80
			// yields two U+FFFD, and a valid character after a broken lead is not swallowed.
			++index;
			continue;
		}
		if(code >= 0x10000)
		{
			// Codes above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
			// splits into 0xD83D and 0xDE00.
			code -= 0x10000;
			result.push_back(char16(0xD800 + (code >> 10)));
			result.push_back(char16(0xDC00 + (code & 0x3FF)));
		}
		else
			result.push_back(char16(code));
		index += count + 1;
	}
	return result;
}

// Indexed by the integer value of the preference, so the order matters. The bounds 3 and 4 in
// preferenceValueChanged must follow the lengths of these two arrays.
const char8* const kKnobModes[] = {"Circular", "Relative Circular", "Linear"};
const char8* const kSliderModes[] = {"Jump", "Touch", "Ramp", "Relative"};

} // namespace UPlugViewDetail

using namespace UPlugViewDetail;

// Hears the knob and slider preferences and passes them to the plug view as texts. The
// manager tells a new listener the current value at once.
class UPlugView::PreferenceForwarder final : public Preferences::IPreferenceValueChangedListener
{
public:
	explicit PreferenceForwarder(UPlugView& owner) : owner(owner)
	{
		// Registering calls preferenceValueChanged at once, while the UPlugView constructor is
		// still running. That works because the forwarder touches only owner.plugView, which is
		// initialised before the constructor's body.
		if(Preferences::IManager* manager = Preferences::getManager())
		{
			manager->addValueChangedListener(Preferences::dialModePath(), this);
			manager->addValueChangedListener(Preferences::sliderModePath(), this);
		}
	}
	~PreferenceForwarder()
	{
		// The manager may already be gone at exit; then there is nobody left to tell us.
		if(Preferences::IManager* manager = Preferences::getManager())
		{
			manager->removeValueChangedListener(Preferences::dialModePath(), this);
			manager->removeValueChangedListener(Preferences::sliderModePath(), this);
		}
	}
	PreferenceForwarder(const PreferenceForwarder&) = delete;
	PreferenceForwarder& operator=(const PreferenceForwarder&) = delete;

	void preferenceValueChanged(std::u16string_view name, const Preferences::Value& value) override
	{
		// The interface is asked for on each change and held during the call. A value that is not
		// an int32, or an index outside the table, leaves the plug view's setting as it was.
		IPtr<IPlugViewPreferences> target = faceOf<IPlugViewPreferences>(owner.plugView);
		const int32* index = value.getIf<int32>();
		if(!target || !index)
			return;
		if(name == Preferences::dialModePath().getName())
		{
			if(*index >= 0 && *index < 3)
				target->setPreference("KnobMode", kKnobModes[*index]);
		}
		else if(name == Preferences::sliderModePath().getName())
		{
			if(*index >= 0 && *index < 4)
				target->setPreference("SliderMode", kSliderModes[*index]);
		}
	}

private:
	UPlugView& owner;
};

UPlugView::UPlugView(const Rect& rect, const char16* name, IPlugView* view) : UView(rect, name), plugView(view)
{
	// Created only when the plug view takes preferences and a manager exists at this moment; a
	// manager that appears later is not picked up by this view.
	if(view && answers<IPlugViewPreferences>(view) && Preferences::getManager())
		preferences = std::make_unique<PreferenceForwarder>(*this);
	focusEnabled = !answers<UI::Platform::IControlNoKeyboardFocusTag>(view);
	setFlag(0x20000 | 0x80000, true);
}

UPlugView::~UPlugView()
{
	// The forwarder refers back to this view, so it unregisters before any member it uses is gone.
	// The wrapper is released next, while plugView is still held.
	preferences.reset();
	wrapper.reset();
}

const String& UPlugView::getExceptionMessage()
{
	// Ends in a blank line because showException appends the plug-in's name directly. The string
	// is never deleted, so the returned reference stays valid through exit.
	static const auto* message = new String(u"An exception occurred. Save your work and restart the application.\n"
	                                        u"The exception was thrown because of the plug-in :\n\n");
	return *message;
}

void UPlugView::addAttachedRemovedListener(IPlugViewAttachedRemovedListener* listener)
{
	auto& listeners = attachedRemovedListeners();
	if(listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
		listeners.push_back(listener);
}

void UPlugView::removeAttachedRemovedListener(IPlugViewAttachedRemovedListener* listener)
{
	// Removing an unknown listener does nothing. The list holds plain pointers, so a listener has
	// to be removed before it is destroyed.
	auto& listeners = attachedRemovedListeners();
	listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

// Takes one of two routes: a UHostPlugView without render scale support gives up its own view
// tree, which is returned directly; anything else must support an NSView and gets a new UPlugView
// around it.
UView* UPlugView::createForPlatformView(IPlugView* view, double scale)
{
	if(!view)
		return nullptr;
	const bool resizable = view->allowsResize() == ResultOk;
	// One of our own view trees is inserted as it is, unless it follows the render scale itself.
	if(UHostPlugView* own = objectCast<UHostPlugView>(view); own && !answers<IPlugViewRenderScaleSupport>(view))
	{
		UView* tree = own->takeView();
		if(tree && resizable)
			tree->setInt("CanResize", 1);
		return tree;
	}
	if(view->supportsPlatformType(kPlatformTypeNSView) != ResultOk)
		return nullptr;
	// A content scale of 0 or not finite is 1.
	if(!isUsableScale(scale))
		scale = 1.0;
	// Applied before the size is asked, since the factor below does the scaling of the answer.
	if(IPtr<IPlugViewRodaridScaleSupport> support = faceOf<IPlugViewRodaridScaleSupport>(view))
		support->applyRodaridScale(1.0f);
	PlugViewRect size;
	if(view->querySize(&size) != ResultOk)
		size = {};
	// The user interface scale is divided out of the host's size: at content scale 2 and interface
	// scale 1.25 the factor is 1.6, so a plug view 500 wide gets a host 800 wide.
	double factor = scale;
	const double interfaceScale = UController::instance().getUserInterfaceScale();
	if(interfaceScale != 1.0)
		factor /= interfaceScale;
	int32 width = 0;
	int32 height = 0;
	if(!plugExtent(size.left, size.right, factor, width) || !plugExtent(size.top, size.bottom, factor, height))
		return nullptr;
	auto* host = new UPlugView(Rect(0, 0, width, height), nullptr, view);
	host->contentScale = scale;
	host->resizable = resizable;
	if(resizable)
		host->setInt("CanResize", 1);
	return host;
}

// Follows the chain from plug view to host, root view and controller; the first link of another
// type ends it with false and changes nothing.
bool UPlugView::setFallbackController(IController* controller)
{
	UHostPlugView* own = objectCast<UHostPlugView>(plugView.get());
	UBaseView* base = own ? castTo<UBaseView>(own->getView()) : nullptr;
	IController* current = base ? base->getController() : nullptr;
	UPluginController* pluginController = objectCast<UPluginController>(current);
	if(!pluginController)
		return false;
	pluginController->setFallbackController(controller);
	return true;
}

tresult UPlugView::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == UI::Platform::IFramePlugView::iid)
	{
		// The caller receives a counted reference. The cast matters because the class has several
		// bases, and the pointer handed out must be the one to the IFramePlugView part.
		addRef();
		*object = static_cast<UI::Platform::IFramePlugView*>(this);
		return ResultOk;
	}
	return UView::queryInterface(iid, object);
}

// ---- setters and queries ----

bool UPlugView::setResizing(bool on)
{
	// The previous value is returned so that a caller can restore it, which keeps nested use from
	// clearing an outer guard.
	const bool previous = resizing;
	resizing = on;
	return previous;
}

void UPlugView::setBackgroundColor(const GTK::Color& color)
{
	background = color;
	applyBackground();
}

void UPlugView::applyBackground()
{
	// A colour set before attaching finds no wrapper and stays in `background`; attached() calls
	// this again once there is one. Each channel is reduced to its upper byte, so 0x80FF is passed
	// as 0x80.
	if(IPtr<IPlugViewBackground> target = faceOf<IPlugViewBackground>(wrapper))
		target->setBackgroundColor(uint8(background.red >> 8), uint8(background.green >> 8),
		                           uint8(background.blue >> 8), uint8(background.alpha >> 8));
}

uint32 UPlugView::getWindowStyle() const
{
	// Without a plug view the answer is 0 even if the extra style is set. A resizable one with the
	// extra style gives 0x80005.
	if(!plugView)
		return 0;
	return (resizable ? 5u : 0u) | (extraWindowStyle ? 0x80000u : 0u);
}

bool UPlugView::hasRenderScaleSupport()
{
	if(!plugView)
		return false;
	// Asked once and remembered, which holds because plugView is set only in the constructor. A
	// call without a plug view stores nothing.
	if(!renderScaleSupportAsked)
	{
		renderScaleSupport = answers<IPlugViewRenderScaleSupport>(plugView);
		renderScaleSupportAsked = true;
	}
	return renderScaleSupport;
}

Geometry::Size UPlugView::convertWrapperSize(double width, double height)
{
	if(!wrapper)
		return {};
	IPtr<UI::Platform::IPlugViewWrapperView> keep(wrapper.get());
	Geometry::Size size = keep->convertSize(width, height);
	if(scalesDiffer(contentScale, renderScale))
	{
		// With content scale 2 and render scale 1 a wrapper size of 100 comes back as 200.
		size.width *= contentScale / renderScale;
		size.height *= contentScale / renderScale;
	}
	return size;
}

tresult UPlugView::setRodaridScale(double scale)
{
	if(!wrapper)
		return ResultNotInitialized;
	if(!isUsableScale(scale))
		return ResultInvalidArgument;
	IPtr<UPlugView> keepView(this);
	IPtr<UI::Platform::IPlugViewWrapperView> keep(wrapper.get());
	// Stored before the wrapper is told, so a call back into this view during the notification
	// already computes with the new scale.
	contentScale = scale;
	keep->onRenderScaleChanged(scale);
	return ResultOk;
}

tresult UPlugView::queryPlatformInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	*object = nullptr;
	if(wrapper && wrapper->queryInterface(iid, object) == ResultOk)
		return ResultOk;
	if(plugView)
		return plugView->queryInterface(iid, object);
	return ResultNoInterface;
}

// ---- attachment ----

bool UPlugView::attached(UView* parentView)
{
	IPtr<UPlugView> keep(this);
	UWindow* window = getWindow();
	UI::Platform::IWindow* platformWindow = window ? window->getPlatformWindow() : nullptr;
	if(platformWindow && plugView)
	{
		const double windowRenderScale = window->getRenderScaleFactor();
		renderScale = isUsableScale(windowRenderScale) ? windowRenderScale : 1.0;
		// The wrapper gets the part of the pixel scale that the render scale does not cover: pixel
		// scale 3 with render scale 1.5 gives 2.
		double wrapperScale = window->getPixelScaleFactor() / renderScale;
		if(!isUsableScale(wrapperScale))
			wrapperScale = 1.0;
		Geometry::Rect rect = getPreciseClientRect();
		rect.origin = {0, 0};
		localRectToWindow(rect);
		if(scalesDiffer(renderScale, contentScale))
			rect = scaledBy(rect, renderScale / contentScale);
		UI::Platform::PlugViewHostDescription description;
		description.frame = this;
		description.plugView = plugView;
		description.window = platformWindow;
		description.rect = rect;
		// Ends any earlier registration before a new wrapper is made, because listenedWindow can
		// remember only one window.
		stopListening();
		wrapper = owned(UI::Platform::getFactory()->createPlugViewWrapper(description));
		if(IPtr<UI::Platform::IPlugViewWrapperView> current{wrapper.get()})
		{
			applyBackground();
			hasPendingResize = false;
			// Plug views may ask for a size from inside attach. While this flag is set, resizeView
			// only stores the request, and a later one replaces an earlier one.
			attaching = true;
			// ResultNotImplemented means the wrapper leaves the attaching to us: the plug view is
			// then put into the wrapper's native view directly, and the wrapper learns its scale
			// afterwards. removed() mirrors this with detach.
			if(current->attach(wrapperScale) == ResultNotImplemented)
			{
				plugView->attachToParent(current->getNativeView(), current->getPlatformType());
				current->onBackingScaleChanged(wrapperScale);
			}
			if(UI::View* windowView = window->getUIView())
				if(UI::WindowContext::addWindowListener(*windowView, this))
					listenedWindow = window;
			attaching = false;
			if(hasPendingResize)
			{
				// The flag `attaching` is already off here, so the stored request now runs through
				// resizeView's normal path instead of being stored again.
				hasPendingResize = false;
				PlugViewRect request{0, 0, saturatedInt32(pendingResize.size.width),
				                     saturatedInt32(pendingResize.size.height)};
				resizeView(plugView, &request);
			}
			synchronizeFrame();
		}
	}
	tellAttachedRemoved(this, true);
	return UView::attached(parentView);
}

bool UPlugView::removed(UView* parentView)
{
	IPtr<UPlugView> keep(this);
	// Told first, while the wrapper is still in place, so listeners can still reach it through the
	// view.
	tellAttachedRemoved(this, false);
	if(IPtr<UI::Platform::IPlugViewWrapperView> current{wrapper.get()})
	{
		// Scale events must stop before detaching, or one could reach a wrapper that is being
		// taken down.
		stopListening();
		if(current->detach() == ResultNotImplemented && plugView)
			plugView->detachFromParent();
	}
	else if(plugView)
		plugView->detachFromParent();
	wrapper.reset();
	return UView::removed(parentView);
}

void UPlugView::stopListening()
{
	if(!listenedWindow)
		return;
	// Uses the window remembered at registration rather than getWindow(), which may answer
	// differently by now. The pointer is not held, so it is cleared in either case.
	if(UI::View* windowView = listenedWindow->getUIView())
		UI::WindowContext::removeWindowListener(*windowView, this);
	listenedWindow = nullptr;
}

// ---- frame ----

void UPlugView::synchronizeFrame()
{
	if(!wrapper)
		return;
	IPtr<UPlugView> keepView(this);
	IPtr<UI::Platform::IPlugViewWrapperView> keep(wrapper.get());
	Geometry::Rect rect = getPreciseClientRect();
	rect.origin = {0, 0};
	localRectToWindow(rect);
	Geometry::Rect visible = rect;
	if(isClosedInPlace())
	{
		// Out of sight, as when scrolled away, until the closed line that holds it opens again.
		visible.size = {0, 0};
	}
	else if(!rectOverride)
	{
		visible = getPreciseVisibleClientRect();
		localRectToWindow(visible);
	}
	if(scalesDiffer(renderScale, contentScale))
	{
		rect = scaledBy(rect, renderScale / contentScale);
		visible = scaledBy(visible, renderScale / contentScale);
	}
	keep->setFrame(rect, visible);
}

bool UPlugView::onSized(const Rect& oldClient)
{
	const bool result = UView::onSized(oldClient);
	synchronizeFrame();
	return result;
}

void UPlugView::onMoved()
{
	UView::onMoved();
	synchronizeFrame();
}

void UPlugView::onAncestorSized()
{
	UView::onAncestorSized();
	synchronizeFrame();
}

// True means the proposal stands as given, false that `rect` was replaced by the plug view's
// answer. While `resizing` is set the size is our own doing and the plug view is not asked again.
bool UPlugView::constrainRect(Rect& rect)
{
	if(resizing || !plugHandlesSizing || !wrapper || rect.right < rect.left || rect.bottom < rect.top)
		return true;
	IPtr<UI::Platform::IPlugViewWrapperView> keep(wrapper.get());
	// Widths are taken in 64 bits, since right minus left can exceed int32 for extreme rectangles.
	Geometry::Rect proposal{{double(rect.left), double(rect.top)},
	                        {double(int64(rect.right) - rect.left), double(int64(rect.bottom) - rect.top)}};
	const bool scaled = scalesDiffer(renderScale, contentScale);
	if(scaled)
		proposal = scaledBy(proposal, renderScale / contentScale);
	if(keep->constrainSize(proposal) != ResultOk)
		return true;
	if(scaled)
		proposal = scaledBy(proposal, contentScale / renderScale);
	// Right and bottom are converted from the unrounded sums, and fractions are dropped towards
	// zero: an origin of 10.6 with width 100.2 gives edges 10 and 110.
	const Rect answer(saturatedInt32(proposal.origin.x), saturatedInt32(proposal.origin.y),
	                  saturatedInt32(proposal.origin.x + proposal.size.width),
	                  saturatedInt32(proposal.origin.y + proposal.size.height));
	const bool unchanged = answer == rect;
	rect = answer;
	return unchanged;
}

// Only the extent of the request counts, not its position. Depending on state the request is
// stored, given to the handler, refused, or carried out by resizing the view and then its window.
tresult UPlugView::resizeView(IPlugView* view, PlugViewRect* requested)
{
	if(!isHosting(view) || !requested)
		return ResultInvalidArgument;
	IPtr<UPlugView> keepView(this);
	IPtr<UI::Platform::IPlugViewWrapperView> keep(wrapper.get());
	int32 width = 0;
	int32 height = 0;
	if(!plugExtent(requested->left, requested->right, 1.0, width) ||
	   !plugExtent(requested->top, requested->bottom, 1.0, height))
		return ResultFalse;
	if(attaching)
	{
		Geometry::Rect adjusted{{0, 0}, {double(width), double(height)}};
		if(keep)
			keep->constrainSize(adjusted);
		pendingResize = adjusted;
		hasPendingResize = true;
		return ResultOk;
	}
	hasPendingResize = false;
	// A handler replaces the built-in resizing altogether: after its 0 only the wrapper's frame is
	// brought up to date, from whatever frame the view has then.
	if(resizeHandler)
	{
		if(const tresult answer = resizeHandler->resizePlugView(this, width, height, getFrameRect()))
			return answer;
		synchronizeFrame();
		return ResultOk;
	}
	if(!plugHandlesSizing)
	{
		// The request is refused, but the frame is sent again so that the wrapper matches the
		// unchanged view. The guard keeps constrainRect from consulting the plug view in between.
		const bool previous = setResizing(true);
		synchronizeFrame();
		resizing = previous;
		return ResultFalse;
	}
	// Refuses requests the plug view makes in reaction to our own setRect below, which would
	// otherwise recurse.
	if(resizing || !keep)
		return ResultFalse;
	double newWidth = width;
	double newHeight = height;
	if(scalesDiffer(contentScale, renderScale))
	{
		// The inverse of the factor in synchronizeFrame: at render scale 2 and content scale 1, a
		// requested width of 300 becomes 150 in the view.
		newWidth *= contentScale / renderScale;
		newHeight *= contentScale / renderScale;
	}
	const Geometry::Rect& frame = getPreciseFrameRect();
	// Rounded outwards so the plug view is not clipped by a fraction: an origin of 10.5 with width
	// 100 gives edges 10 and 111.
	const double left = std::floor(frame.origin.x);
	const double top = std::floor(frame.origin.y);
	const double right = std::ceil(frame.origin.x + newWidth);
	const double bottom = std::ceil(frame.origin.y + newHeight);
	if(!std::isfinite(right) || !std::isfinite(bottom) || right > kInt32Max || bottom > kInt32Max ||
	   left < kInt32Min || top < kInt32Min)
		return ResultFalse;
	const Rect newFrame{int32(left), int32(top), int32(right), int32(bottom)};
	const Rect& current = getFrameRect();
	if(newFrame == current)
	{
		resizing = true;
		synchronizeFrame();
		resizing = false;
		return ResultOk;
	}
	// Worked out before setRect, because `current` is a reference and may follow the view's frame.
	// Doubles avoid overflow in the differences.
	const double deltaX = (double(newFrame.right) - newFrame.left) - (double(current.right) - current.left);
	const double deltaY = (double(newFrame.bottom) - newFrame.top) - (double(current.bottom) - current.top);
	const bool previousOverride = rectOverride;
	resizing = true;
	rectOverride = true;
	setRect(newFrame, true);
	if(UWindow* window = getWindow())
	{
		IPtr<UWindow> keepWindow(window);
		const Rect& windowFrame = window->getFrameRect();
		// The window grows by what the view gained, in render scale: a view going from 100 to 150
		// wide at render scale 2 widens it by 100. Its left and top edges stay.
		const int32 growX = saturatedInt32(deltaX * renderScale);
		const int32 growY = saturatedInt32(deltaY * renderScale);
		const Rect grown(windowFrame.left, windowFrame.top,
		                 saturatedInt32(double(windowFrame.right) + growX),
		                 saturatedInt32(double(windowFrame.bottom) + growY));
		if(grown != windowFrame)
			window->setRect(grown, true);
	}
	rectOverride = previousOverride;
	resizing = false;
	return ResultOk;
}

// ---- focus ----

tresult UPlugView::requestFocus()
{
	// endEditing and moveToFront can run code that drops this view or its window, hence the
	// references.
	IPtr<UPlugView> keep(this);
	if(isFocusView())
		return ResultOk;
	UWindow* window = getWindow();
	if(UDesktop* desktop = UDesktop::getInstance(); desktop && window)
	{
		IPtr<UWindow> keepWindow(window);
		desktop->endEditing(window);
		if(window->getWindowType() == UWindow::kPanelWindow)
			desktop->moveToFront(window);
	}
	// A plug view tagged as taking no keyboard focus still ends editing and raises a panel window,
	// and the request still answers ResultOk.
	if(focusEnabled)
		takeFocus();
	return ResultOk;
}

void UPlugView::focusGained()
{
	if(IPtr<UI::Platform::IPlugViewWrapperView> keep{wrapper.get()})
		keep->setFocus(true);
}

void UPlugView::focusLost()
{
	if(IPtr<UI::Platform::IPlugViewWrapperView> keep{wrapper.get()})
		keep->setFocus(false);
}

Structures::UInt32List UPlugView::getFocusActions()
{
	Structures::UInt32List actions;
	IPtr<UI::Platform::IFocusSupport> focus = faceOf<UI::Platform::IFocusSupport>(plugView);
	if(!focus)
		return actions;
	// Asked twice: with no list for the count, then with room for the entries.
	uint32 count = 0;
	if(focus->getFocusActions(nullptr, count) != ResultOk)
		return actions;
	// Counts from outside code are capped, and only the entries written are read.
	constexpr uint32 kMaxFocusActions = 64;
	uint32 list[kMaxFocusActions] = {};
	uint32 written = std::min(count, kMaxFocusActions);
	if(focus->getFocusActions(list, written) != ResultOk)
		return actions;
	// The second call may change `written`, so it is limited again before the loop trusts it.
	written = std::min({written, count, kMaxFocusActions});
	for(uint32 i = 0; i < written; ++i)
		if(list[i] >= 1 && list[i] <= 3)
			actions.push_back(list[i] == 1 ? 3 : list[i] == 2 ? 5 : 6);
	return actions;
}

tresult UPlugView::handleFocusAction(uint32 action)
{
	IPtr<UI::Platform::IFocusSupport> focus = faceOf<UI::Platform::IFocusSupport>(plugView);
	if(!focus)
		return ResultNotImplemented;
	if(action == 3 || action == 5 || action == 6)
		return focus->performFocusAction(action == 3 ? 1 : action == 5 ? 2 : 3);
	return ResultFalse;
}

// ---- scales ----

void UPlugView::backingScaleChanged(const UI::ScaleEvent& event)
{
	IPtr<UPlugView> keepView(this);
	if(IPtr<UI::Platform::IPlugViewWrapperView> keep{wrapper.get()})
		keep->onBackingScaleChanged(event.newScale);
	if(!plugHandlesSizing)
		synchronizeFrame();
}

void UPlugView::renderScaleChanged(const UI::ScaleEvent& event)
{
	if(!isUsableScale(event.newScale))
		return;
	IPtr<UPlugView> keepView(this);
	renderScale = event.newScale;
	// With the content scale kept, only the ratio used for later frames changes. Otherwise both
	// scales become equal and frames pass to the wrapper unscaled.
	if(keepContentScale)
		return;
	contentScale = event.newScale;
	if(IPtr<UI::Platform::IPlugViewWrapperView> keep{wrapper.get()})
		keep->onRenderScaleChanged(event.newScale);
	if(!plugHandlesSizing)
		synchronizeFrame();
}

// ---- input ----

int32 UPlugView::notify(FMessage* message)
{
	if(message && message->nameEquals("Wheel"))
	{
		if(IPtr<UI::Platform::IPlugViewWrapperView> keep{wrapper.get()})
		{
			double distance = 0;
			message->getFloat("Distance", distance);
			// A double beyond the float range would not convert.
			const float clamped = std::isnan(distance) ? 0.0f : float(std::clamp(distance, -double(FLT_MAX), double(FLT_MAX)));
			// The message counts as handled once a wrapper exists, whatever the wrapper does with
			// it; without one the answer is 0.
			keep->onWheel(clamped);
			return 1;
		}
		return 0;
	}
	return UView::notify(message);
}

bool UPlugView::onKeyDown(const UKeyCode& key)
{
	IPtr<UI::Platform::IPlugViewWrapperView> keep(wrapper.get());
	// Only ResultOk counts as handled; a missing wrapper or any other answer reports the key as
	// unused.
	return keep && keep->onKeyDown(key.character, key.virtualKey, key.modifiers) == ResultOk;
}

bool UPlugView::onKeyUp(const UKeyCode& key)
{
	IPtr<UI::Platform::IPlugViewWrapperView> keep(wrapper.get());
	return keep && keep->onKeyUp(key.character, key.virtualKey, key.modifiers) == ResultOk;
}

// ---- exceptions and values ----

tresult UPlugView::reportException(const char8* detail, int32 length)
{
	showException(detail, length);
	return ResultOk;
}

void UPlugView::showException(const char8* detail, int64 length)
{
	// Without plug-in info there is no name to show, so no alert appears at all.
	if(!pluginInfo)
		return;
	std::u16string text = toStdU16String(getExceptionMessage());
	text.append(pluginInfo->getName());
	if(detail && length != 0)
	{
		// A negative length stands for a terminated text; either way at most 4 KB are read.
		const size_t bytes = length < 0 ? strnlen(detail, kMaxExceptionDetail)
		                                : size_t(std::min<int64>(length, kMaxExceptionDetail));
		if(bytes > 0)
		{
			text.push_back(u'\n');
			text.append(lenientUtf8(detail, bytes));
		}
	}
	Alert::showError(text.c_str());
}

bool UPlugView::getPlugValue(const Point& where, bool candidatesOnly, Binding::Value** value, String& name)
{
	UWindow* window = getWindow();
	const double scale = window && isUsableScale(window->getRenderScaleFactor()) ? window->getRenderScaleFactor() : 1.0;
	// Finders expect window pixels: a coordinate of 15 at render scale 1.5 is 22.5 and rounds to
	// 23.
	const int32 x = saturatedInt32(std::round(where.x * scale));
	const int32 y = saturatedInt32(std::round(where.y * scale));
	IPtr<UPlugView> keepView(this);
	IController* asked = nullptr;
	// Walks outwards from the parent, so the nearest controller that finds a value wins. A view
	// that is its own parent ends the walk instead of looping forever.
	for(UView* walk = getParent(); walk; walk = walk->getParent() == walk ? nullptr : walk->getParent())
	{
		IController* controller = nullptr;
		if(UBaseView* base = castTo<UBaseView>(walk))
			controller = base->getOwnController();
		else if(castTo<UWindow>(walk))
			controller = walk->getController();
		// Neighbouring ancestors can share a controller; one just asked is not asked again.
		if(!controller || controller == asked)
			continue;
		asked = controller;
		IPtr<IPlugViewValueFinder> finder = faceOf<IPlugViewValueFinder>(controller);
		if(!finder)
			continue;
		try
		{
			if(finder->findValueAt(wrapper, x, y, candidatesOnly ? 1 : 0, value, &name))
				return true;
		}
		catch(...)
		{
			// Controllers may come from plug-ins: a failing one is reported and the walk goes on.
			showException(nullptr, 0);
		}
	}
	return false;
}

} // namespace Quillmark
