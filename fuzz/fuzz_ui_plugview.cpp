// A plug view from outside code whose sizes, focus-action counts, exception texts and scales come
// from the input, embedded in a window of the headless platform and driven through resize
// requests, scale changes, focus, wheel and keys; and an older plug view resizing its window.
// Nothing may crash, read outside what the plug view wrote, or hang.

#include "base/FMessage.h"
#include "components/FComponentDescription.h"
#include "core/ComponentContext.h"
#include "fuzz/FuzzGraphics.h"
#include "graphics/gtk/Color.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UKeyCode.h"
#include "gui/plugview/UPlugView.h"
#include "gui/plugview/UPlugViewObsolete.h"
#include "gui/window/UWindow.h"
#include "platform/headless/Controller.h"
#include "platform/headless/Headless.h"
#include "ui/context/Context.h"
#include "ui/platform/IControlFactory.h"
#include "ui/platform/IWindowPeer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI::Platform;

namespace {

// Decodes the input into sizes, scales, texts and choices, and uses them to exercise two fake plug
// views inside one window. A single PlugReader is shared: the newer view reads from the same
// stream as drive, so a callback in the middle of a step uses up bytes and shifts what later steps
// decode. The entry point sets up the platform once, fixes the views' sizes and flags, wraps them
// in host views, opens the window and only then sends requests. Those requests travel through the
// frame each view was given or straight to the host view.
struct PlugReader
{
	const uint8_t* data;
	size_t size;

	bool more() const { return size > 0; }
	uint8_t byte()
	{
		// An exhausted input reads as zeros, so the decoders need no length check of their own.
		if(!size)
			return 0;
		size--;
		return *data++;
	}
	int32 integer()
	{
		// Small values mostly, the extremes sometimes.
		const uint8_t kind = byte();
		// Gives multiples of 4 from -4096 to 4064. For example, kind 10 and byte 255 give -1 * 3 *
		// 4 = -12.
		if(kind < 160)
			return int32(int8_t(byte())) * (kind % 8 + 1) * 4;
		// The byte is at most 255 and moves away from the limit, so neither sum can overflow.
		if(kind < 200)
			return kind & 1 ? INT32_MAX - byte() : INT32_MIN + byte();
		uint32 raw = 0;
		for(int i = 0; i < 4; ++i)
			raw = (raw << 8) | byte();
		return int32(raw);
	}
	double number()
	{
		const uint8_t kind = byte();
		// Steps of 1/32 from 0 to 7.96875; a byte of 32 gives exactly 1.0.
		if(kind < 200)
			return double(byte()) / 32.0;
		double value = 0;
		uint8_t raw[sizeof(double)] = {};
		for(uint8_t& part : raw)
			part = byte();
		// Any bit pattern may come out, so callers can get NaN, infinities, negative or huge
		// values.
		std::memcpy(&value, raw, sizeof value);
		return value;
	}
	// The braces fix the reading order from left to right. Nothing orders the edges, so a rect may
	// be inverted or empty.
	PlugViewRect rect() { return {integer(), integer(), integer(), integer()}; }
	// Up to 255 bytes of text, taken as they come.
	std::vector<char8> text()
	{
		// Clipping to the remaining size keeps the copy inside the input. The result may be empty
		// and has no terminator.
		const size_t count = std::min<size_t>(byte(), size);
		std::vector<char8> bytes(data, data + count);
		data += count;
		size -= count;
		return bytes;
	}
};

class FuzzedPlugView : public CountedPlatformObject<IPlugView, IPlugViewRenderScaleSupport, IFocusSupport>
{
public:
	explicit FuzzedPlugView(PlugReader& input) : input(input) {}

	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == IPlugView::iid || iid == FUnknown::iid)
			return answer(static_cast<IPlugView*>(this), object);
		// The answer depends on a flag, which has to be set before a host view is created around
		// this object.
		if(iid == IPlugViewRenderScaleSupport::iid && renderScaleSupport)
			return answer(static_cast<IPlugViewRenderScaleSupport*>(this), object);
		if(iid == IFocusSupport::iid)
			return answer(static_cast<IFocusSupport*>(this), object);
		return refuse(object);
	}
	tresult supportsPlatformType(const char8*) override { return ResultOk; }
	// The choice byte is read only when a frame is set. An odd byte sends a resize request from
	// inside the attach call, before the host has its result.
	tresult attachToParent(void*, const char8*) override
	{
		// Some plug views ask for a size while they are being attached.
		if(frame && input.byte() & 1)
		{
			PlugViewRect wanted = input.rect();
			frame->requestViewResize(this, &wanted);
		}
		return ResultOk;
	}
	tresult detachFromParent() override { return ResultOk; }
	tresult handleWheel(float) override { return ResultOk; }
	tresult handleKeyDown(char16, int16, int16) override { return tresult(input.byte() & 1); }
	tresult handleKeyUp(char16, int16, int16) override { return ResultFalse; }
	tresult querySize(PlugViewRect* rect) override
	{
		*rect = size;
		return ResultOk;
	}
	// Accepts the size without storing it, so querySize keeps reporting the size given at the
	// start, whatever the host applied.
	tresult applySize(PlugViewRect*) override { return ResultOk; }
	tresult focusChanged(bool) override { return ResultOk; }
	tresult assignFrame(IPlugFrame* newFrame) override
	{
		// Kept as a plain pointer without a reference. It may be null, so users of it check first.
		frame = newFrame;
		return ResultOk;
	}
	tresult allowsResize() override { return resizable ? ResultOk : ResultFalse; }
	tresult constrainSize(PlugViewRect* rect) override
	{
		// An odd byte replaces the proposal with an arbitrary rect, an even one accepts it
		// unchanged; both report success.
		if(input.byte() & 1)
			*rect = input.rect();
		return ResultOk;
	}
	tresult applyRenderScale(double) override { return ResultOk; }
	tresult getFocusActions(uint32* actions, uint32& count) override
	{
		if(!actions)
		{
			// Without a buffer this is the size query. A negative number wraps to a huge count: -4
			// becomes 4294967292.
			count = uint32(input.integer());
			return ResultOk;
		}
		// Writes what it may, then claims any count.
		const uint32 written = std::min<uint32>(count, input.byte());
		// Stays within the capacity passed in: with a count of 10 and a byte of 3, three actions
		// are written, each from 0 to 4.
		for(uint32 i = 0; i < written; ++i)
			actions[i] = input.byte() % 5;
		// This claim is read afresh, so it need not match the earlier answer or the number of
		// entries written.
		count = uint32(input.integer());
		return ResultOk;
	}
	tresult performFocusAction(uint32) override { return ResultOk; }

	PlugViewRect size;
	bool resizable = true;
	bool renderScaleSupport = true;
	IPlugFrame* frame = nullptr;

private:
	// The reader is not owned and must outlive the view.
	PlugReader& input;
};

// Unlike the newer view, this one reads nothing from the input itself. Its size is set once from
// outside, setRect does not change it, and its frame stays null until setFrame is called.
class FuzzedObsoleteView : public CountedPlatformObject<IPlugView2Obsolete>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == FUnknown::iid || iid == IPlugViewObsolete::iid || iid == IPlugView2Obsolete::iid)
			return answer(static_cast<IPlugView2Obsolete*>(this), object);
		return refuse(object);
	}
	tresult attached(void*) override { return ResultOk; }
	tresult removed() override { return ResultOk; }
	tresult idle() override { return ResultOk; }
	tresult onWheel(float) override { return ResultOk; }
	tresult onKeyDown(int32, int32, int32) override { return ResultOk; }
	tresult setRect(PlugViewRect*) override { return ResultOk; }
	tresult onFocus(int32) override { return ResultOk; }
	tresult getRect(PlugViewRect* rect) override
	{
		*rect = size;
		return ResultOk;
	}
	tresult setFrame(IPlugFrameObsolete* newFrame) override
	{
		frame = newFrame;
		return ResultOk;
	}
	tresult onKeyUp(int32, int32, int32) override { return ResultOk; }

	PlugViewRect size;
	IPlugFrameObsolete* frame = nullptr;
};

bool plugViewPlatform()
{
	// Runs on the first input only; a failed setup is remembered too, and every later run then
	// returns early.
	static const bool ready = [] {
		if(!FuzzGraphics::installFactory())
			return false;
		UI::Platform::Headless::Options options;
		options.loopGuard = std::chrono::milliseconds(10000);
		options.onFailure = [](const std::string& text) {
			std::fprintf(stderr, "%s\n", text.c_str());
			// Aborting turns a failure reported by the headless platform into a crash that the
			// fuzzer records with its input.
			std::abort();
		};
		if(!UI::Platform::Headless::install(options))
			return false;
		static UI::Config config;
		UI::registerContext(Core::createAppContext()->registry(), config);
		new UDesktop;
		return true;
	}();
	return ready;
}

void drive(PlugReader& input, UWindow& window, UPlugView& host, FuzzedPlugView& plug)
{
	// The step limit bounds the work for long inputs. Each step takes one byte for the choice, so
	// 14 selects case 2, and then whatever that case and its callbacks read.
	for(int32 step = 0; step < 64 && input.more(); ++step)
	{
		switch(input.byte() % 12)
		{
		case 0:
		{
			PlugViewRect wanted = input.rect();
			if(plug.frame)
				plug.frame->requestViewResize(&plug, &wanted);
			break;
		}
		case 1:
		{
			PlugViewRect wanted = input.rect();
			// Makes the request on the host directly, so it works even when the plug view has no
			// frame.
			host.resizeView(&plug, &wanted);
			break;
		}
		case 2:
		{
			// Scales that are not finite or not above 0 are refused; finite huge ones would only
			// measure the back buffer's allocation.
			const double scale = input.number();
			// Only finite values above 8 are dropped: 7.5, NaN and infinity reach the window, 9.0
			// does not.
			if(!(std::isfinite(scale) && scale > 8))
				window.setRenderScaleFactor(scale);
			break;
		}
		case 3:
			host.setRodaridScale(input.number());
			break;
		case 4:
			for(uint32 action : host.getFocusActions())
				host.handleFocusAction(action);
			break;
		case 5:
		{
			std::vector<char8> text = input.text();
			// The length is passed along because the bytes have no terminator.
			host.reportException(text.data(), int32(text.size()));
			break;
		}
		case 6:
		{
			IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
			wheel->setFloat("Distance", input.number());
			host.notify(wheel);
			break;
		}
		case 7:
			host.onKeyDown(UKeyCode(char16(input.integer()), input.byte(), input.byte()));
			break;
		case 8:
		{
			Rect proposal(input.integer(), input.integer(), input.integer(), input.integer());
			host.constrainRect(proposal);
			break;
		}
		case 9:
			host.convertWrapperSize(input.number(), input.number());
			break;
		case 10:
			host.setPlugHandlesRedraw(input.byte() & 1);
			break;
		default:
			host.requestFocus();
			break;
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!plugViewPlatform())
		return 0;
	PlugReader input{data, size};
	// Static, so the pointer handed to the host view stays valid across runs.
	static FComponentDescription info("Plugin", u"Fuzzed", nullptr, 1, nullptr);

	IPtr<FuzzedPlugView> plug = owned(new FuzzedPlugView(input));
	plug->size = input.rect();
	const uint8_t flags = input.byte();
	// Bit 1 allows resizing, bit 2 offers render scale support and bit 4 later turns off redraw
	// handling. Flags of 5 give a resizable view without scale support and with redraw handling
	// off.
	plug->resizable = flags & 1;
	plug->renderScaleSupport = flags & 2;
	UController::instance().setUserInterfaceScale(input.number());
	UView* view = UPlugView::createForPlatformView(plug, input.number());
	// The scale belongs to a shared controller. Resetting it keeps this input's value away from
	// the older view and from the next run.
	UController::instance().setUserInterfaceScale(1.0);

	IPtr<FuzzedObsoleteView> old = owned(new FuzzedObsoleteView);
	old->size = input.rect();
	UView* oldView = UPlugViewObsolete::create(old);

	IPtr<UWindow> window = owned(new UWindow(Rect(20, 30, 420, 330), 0, u"fuzz"));
	if(view)
	{
		if(flags & 4)
			castTo<UPlugView>(view)->setPlugHandlesRedraw(false);
		castTo<UPlugView>(view)->setPluginInfo(&info);
		window->addView(view);
	}
	if(oldView)
		window->addView(oldView);
	window->open();
	if(UPlugView* host = castTo<UPlugView>(view))
		drive(input, *window, *host, *plug);
	// Uses only the bytes that drive left over, so a short input may send no requests here.
	if(oldView && old->frame)
		for(int32 step = 0; step < 8 && input.more(); ++step)
		{
			PlugViewRect wanted = input.rect();
			old->frame->resizeView(old, &wanted);
		}
	// Lets the headless controller process pending work while the window is still open.
	if(UI::Platform::Headless::Controller* controller = UI::Platform::Headless::getController())
		controller->flush();
	window->closeAndRelease();
	// The views leave the window while the plug objects and the reader are still alive; these
	// locals are destroyed only after the return.
	window->removeAllViews();
	return 0;
}
