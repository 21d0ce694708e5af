// Reads window attributes decoded from outside bytes into a fixed tree and lays it out: an
// extensible view that remembers its rectangles ("AddedMembers") and a named container whose
// layout keeps its children's sizes ("LayoutPersistence"). The extension is then shown and
// removed, so that the stored rectangles are put to use.
//
// Input: records of a byte that picks the entry, then four little-endian int64 edges (missing
// bytes read as 0).
#include "archive/FAttributes.h"
#include "base/CmRect.h"
#include "base/values/IntValue.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "gui/controls/UContainer.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/views/UExtensibleView.h"
#include "gui/window/UWindow.h"
#include "ui/context/View.h"
#include "ui/context/ViewContext.h"
#include "ui/layout/Flow.h"

#include <cstdint>
#include <cstring>

using namespace Quillmark;

namespace {

// The order is part of the input format: a record's byte modulo 7 indexes this list, so byte 8
// gives 1 and picks "ExtBaseViewRect".
const char8* const kRectKeys[] = {"BaseViewRect", "ExtBaseViewRect", "ExtendedViewRect", "SeparatorExtBaseDelta",
                                  "SeparatorExtDelta"};

// Bytes past the end stay 0, so with three bytes left only the low three are filled. The offset
// test comes first because size - offset is unsigned and would wrap.
int64 edgeAt(const uint8_t* data, size_t size, size_t offset)
{
	int64 value = 0;
	if(offset < size)
		std::memcpy(&value, data + offset, std::min<size_t>(8, size - offset));
	return value;
}

// Parsed on the first call and kept for the whole process, so later inputs reuse the same
// template.
UIWizard& extensionWizard()
{
	static UIWizard* wizard = [] {
		auto* made = new UIWizard;
		made->parseDescription("<skin><templates><template name='ext' size='0,0,80,60'><view size='0,0,80,60'/>"
		                       "</template></templates></skin>");
		return made;
	}();
	return *wizard;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce())
		return 0;
	IPtr<FAttributes> attributes = owned(new FAttributes);
	auto* state = new FAttributes;
	// Both entries are attached before any record is read, so empty input still hands the views
	// the two keys with nothing under them.
	attributes->setObject(UExtensibleView::kStateKey, state, 1);
	auto* persistence = new FAttributes;
	attributes->setObject(UContainer::kPersistenceKey, persistence, 1);
	// A record is 33 bytes, one for the entry and 4 * 8 for the edges. An input of 40 bytes gives
	// two, the second with six bytes of its left edge and zeros for the rest.
	for(size_t at = 0; at < size; at += 33)
	{
		const uint8_t pick = data[at];
		const int64 l = edgeAt(data, size, at + 1), t = edgeAt(data, size, at + 9);
		const int64 r = edgeAt(data, size, at + 17), b = edgeAt(data, size, at + 25);
		// Remainders 0 to 4 store a rectangle with full 64-bit edges, 5 stores only the left edge
		// as a size, and 6 adds a child rectangle cut to 32 bits, where 0x100000005 becomes 5.
		if(pick % 7 < 5)
		{
			auto* rect = new FAttributes;
			rect->setInt64("L", l);
			rect->setInt64("T", t);
			rect->setInt64("R", r);
			rect->setInt64("B", b);
			state->setObject(kRectKeys[pick % 7], rect, 1);
		}
		else if(pick % 7 == 5)
			state->setInt64("defSize", l);
		else
			persistence->addToObjectList("split", new CmRect(Rect(int32(l), int32(t), int32(r), int32(b))), true);
	}

	IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 500, 400), 0, u"fuzz"));
	auto* container = new UContainer(Rect(0, 0, 400, 100), nullptr);
	// Must match the list name the loop files child rectangles under.
	container->setUIViewName("split");
	window->addView(container);
	for(int32 i = 0; i < 2; i++)
		container->addView(new UView(Rect(0, 0, 100, 100), nullptr));
	auto flow = Core::RefPtr<UI::Layout::Flow>::adopt(new UI::Layout::Flow);
	flow->gap = 4;
	flow->innerResize = true;
	flow->persistent = true;
	UI::ViewContext::setLayout(*container->getUIView(), UI::LayoutRef::share(flow.get()));

	IPtr<Binding::IntValue> extend = owned(new Binding::IntValue(0, 1));
	IPtr<FController> controller = owned(new FController);
	UExtensibleView::Description description;
	description.rect = Rect(0, 100, 400, 300);
	description.extendValue = extend;
	description.style = UExtensibleView::kLeft | UExtensibleView::kSeparator | UExtensibleView::kRememberExtension;
	description.baseView = new UView(Rect(0, 0, 400, 200), nullptr);
	description.controller = controller;
	description.templateName = "ext";
	description.wizard = &extensionWizard();
	auto* extensible = new UExtensibleView(description);
	window->addView(extensible);
	extensible->configure(description);
	window->open();

	container->readAttributes(*attributes);
	extensible->readAttributes(*attributes);
	// The value is set first, then update is called directly, so the view reacts at this point in
	// the run.
	extend->setValue(1);
	extensible->update(extend.get(), 1);
	// Reuses the first record's left edge, masked to 0..4095: 0x12345 moves to 837, and larger
	// results lie well beyond the 400 wide view.
	extensible->moveSeparatorTo(int32(edgeAt(data, size, 1) & 0xFFF));
	// Written while the extension is showing; the result is dropped, as only the writing is
	// exercised.
	IPtr<FAttributes> written = owned(new FAttributes);
	extensible->writeAttributes(*written);
	container->writeAttributes(*written);
	extend->setValue(0);
	extensible->update(extend.get(), 1);
	extensible->readAttributes(*attributes);
	// Closed while flow, extend and controller are still held: they are declared after window, so
	// on return they are let go before it.
	window->closeAndRelease();
	return 0;
}
