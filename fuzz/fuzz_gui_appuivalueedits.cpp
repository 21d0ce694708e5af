// Texts typed from outside (any UTF-16 units: lone surrogates, huge and non-numeric numbers)
// into in-place captures over integer, float, string and string-list values, ended by Return,
// focus loss or Escape, and wheel turns with any deltas, flags and modifiers. Every committed
// value must end equal to what it shows, and no wheel turn may run away.
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "gui/app/UController.h"
#include "gui/appui/controls/MouseWheelEditCapture.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/textcapture/Agent.h"
#include "gui/appui/textcapture/ControlAdaptor.h"
#include "gui/values/FloatValue.h"
#include "gui/values/StringListValue.h"
#include "gui/window/UWindow.h"
#include "gui/tests/GadgetLayout.h"
#include "ui/context/UIEvents.h"
#include "ui/platform/IPlugView.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Quillmark;
using namespace Quillmark::AppUI;
using namespace Quillmark::AppUI::Controls;
using namespace Quillmark::AppUI::Controls::Behaviors;

namespace {

void check(bool condition, int line = __builtin_LINE())
{
	// Aborts through the process and not through an exception, so the fuzzer records the input
	// that led here.
	if(!condition)
	{
		fprintf(stderr, "check failed at %d\n", line);
		std::abort();
	}
}

// Pointer and size move together, one byte at a time. Reads past the end give 0, so an operation
// cut short by the end of the input still gets all its operands.
struct Reader
{
	const uint8_t* data;
	size_t size;
	uint8_t byte() { return size ? (size--, *data++) : 0; }
	char16 unit() { return char16(byte() | byte() << 8); }
	double number()
	{
		// The eight bytes are taken as the bits of a double, so wheel deltas can be NaN, infinite
		// or of any magnitude.
		uint8_t bytes[8] = {};
		for(uint8_t& b : bytes)
			b = byte();
		double made = 0;
		std::memcpy(&made, bytes, sizeof(made));
		return made;
	}
};

IPtr<Binding::Value> makeValue(uint8_t kind)
{
	// The null entry marks the end of the list, as no count is passed along.
	static const char16* const texts[] = {u"one", u"two", u"three", nullptr};
	Binding::Value* made = nullptr;
	switch(kind % 4)
	{
	case 0: made = new Binding::IntValue(-1000, 1000); break;
	case 1: made = new Binding::FloatValue(-5, 5); break;
	case 2: made = new Binding::StringValue(u"text"); break;
	default: made = new Binding::StringListValue(texts); break;
	}
	return owned(made);
}

std::u16string textOf(Binding::Value& value)
{
	String text;
	value.toString(text);
	// A null text becomes an empty string, since a std::u16string must not be built from a null
	// pointer.
	return text.text16() ? std::u16string(text.text16()) : std::u16string();
}

// Parsing what the value shows changes nothing more.
void checkSettled(Binding::Value& value)
{
	// A copy is needed because fromString may change the value while its argument is still in use.
	// Texts are compared, not numbers, so a float that shows fewer digits than it holds may still
	// move to the shown number.
	const std::u16string shown = textOf(value);
	value.fromString(shown.c_str());
	check(textOf(value) == shown);
}

void press(TextCapture::Agent& agent, char16 character, uint8 virtualKey)
{
	if(!agent.getField())
		return;
	// The cast goes from void* straight to the interface that was asked for. The owned pointer
	// then releases the reference that the query handed out.
	void* object = nullptr;
	if(agent.getField()->queryInterface(IPlugView::iid, &object) != ResultOk || !object)
		return;
	IPtr<IPlugView> plugView = owned(static_cast<IPlugView*>(object));
	plugView->handleKeyDown(character, virtualKey, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce() || size > 4096)
		return 0;
	Reader in{data, size};
	IPtr<Binding::Value> value = makeValue(in.byte());
	value->setClientFlagA(in.byte() & 1);
	IPtr<UWindow> window = owned(new UWindow(Rect(0, 0, 300, 200), 0, u"fuzz"));
	auto* control = new UniControl(value);
	control->setRect(Rect(10, 10, 210, 50), false);
	control->createDefaults();
	control->setLayout(Core::ReferencePtr<ControlTesting::GadgetLayout>::adopt(new ControlTesting::GadgetLayout));
	control->addRenderer(Core::ReferencePtr<ControlTesting::PartRenderer>::adopt(new ControlTesting::PartRenderer));
	control->setPartRect(Renderers::kGadgetPart, Rect(0, 0, 200, 40));
	control->setStateDirect(kStateBuilding, false);
	window->addView(control);
	window->open();

	auto agent = Core::ReferencePtr<TextCapture::Agent>::adopt(new TextCapture::Agent);
	// Read once, before the loop, so each restart of the capture uses the same options. The mask
	// drops all other bits.
	const uint8 options = in.byte() & (TextCapture::Params::kImmediateUpdate | TextCapture::Params::kAlwaysUpdate);
	auto start = [&] {
		TextCapture::Params params;
		params.rect = Rect(0, 0, 200, 40);
		params.options = options;
		params.adaptor = Core::ReferencePtr<TextCapture::Adaptor>::adopt(new TextCapture::ControlAdaptor(control, value));
		agent->start(params);
	};
	start();
	// Ends for any input, as each turn takes at least the operation byte.
	while(in.size)
	{
		const uint8_t op = in.byte();
		switch(op % 8)
		{
		case 0:
		case 1:
		case 2: press(*agent, in.unit(), 0); break;
		case 3: press(*agent, 0, 4); break;
		case 4: press(*agent, 0, 6); break;
		case 5: agent->finished(TextCapture::kOk, TextCapture::kOtherMethod); break;
		case 6: start(); break;
		default:
		{
			UI::MouseEvent event;
			// The casts to int8_t make the bytes signed: x runs from -512 to 508 in steps of 4, y
			// from -128 to 127, so many positions lie outside the control.
			event.position = {double(int8_t(in.byte())) * 4, double(int8_t(in.byte()))};
			event.deltaX = in.number();
			event.deltaY = in.number();
			// One byte carries several choices. For 0xAF the low three bits give 7, this case;
			// bits 3 and 4 give wheel flags 1, the top three bits give modifiers 5, and the set
			// top bit makes the last argument true.
			event.wheelFlags = op >> 3 & 3;
			UController::instance().setModifiers(op >> 5);
			editValueByWheel(*control, event, nullptr, op & 0x80);
			// The controller is shared, so modifiers left set would reach later operations and
			// later inputs.
			UController::instance().setModifiers(0);
			break;
		}
		}
		// During a capture the typed text may not be committed yet, so the value is tested only
		// once the capture has ended.
		if(!agent->isActive())
			checkSettled(*value);
	}
	// The input can run out in the middle of a capture; this commits what is open before the last
	// test.
	agent->finished(TextCapture::kOk, TextCapture::kReturnKey);
	checkSettled(*value);
	// The wheel capture is a shared instance too, so it is finished while the control and its
	// window still exist.
	MouseWheelEditCapture::instance().finish();
	window->closeAndRelease();
	return 0;
}
