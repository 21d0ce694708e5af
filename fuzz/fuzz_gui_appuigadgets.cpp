// A gadget of every class over a unified control whose gadget rectangle, posture, state bits,
// line width, locale "gadget-rounding" and "value-display-unit-range" texts (or raw locale data)
// and "gadget-color", "symbol-color" and "value-unit-range" texts come from outside: setup, the three update passes and a draw into an
// offscreen, repeated with new rectangles and states. Nothing may crash, overflow or leak.
#include "base/values/IntValue.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/appui/colors/AppScene.h"
#include "gui/appui/colors/Scene.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/gadgets/AccordionHeaderGadget.h"
#include "gui/appui/gadgets/CaptionGadget.h"
#include "gui/appui/gadgets/ColorGadget.h"
#include "gui/appui/gadgets/ErrorGadget.h"
#include "gui/appui/gadgets/Hilite.h"
#include "gui/appui/gadgets/SwitchGadget.h"
#include "gui/appui/gadgets/ValueGadget.h"
#include "gui/appui/gadgets/ZoneControlGadget.h"
#include "gui/appui/layouts/ILayout.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinNodes.h"
#include "gui/values/UColorValue.h"
#include "gui/view/ViewDrawPortFactory.h"

#include <cstdint>
#include <cstring>
#include <string>

using namespace Quillmark;
using namespace Quillmark::AppUI;
using namespace Quillmark::AppUI::Gadgets;

namespace {

// Its layout() places nothing and getWishSize() gives no size, so the part rectangles each round
// sets on the control are not replaced by a computed placement.
class FixedLayout : public Core::ReferenceImpl<Layouts::ILayout, std::atomic<int>>
{
public:
	void layout() override {}
	uint8 getPrimaryPart() override { return Renderers::kGadgetPart; }
	uint16 getDirtyMask() override { return 0; }
	bool getWishSize(Point&) override { return false; }
	void attach(IProduct*) override {}
	void setup(const CreatorParams&) override {}
};

// Hung under the tested gadget so that the gadget has a child to deal with. It names the symbol
// part, whose rectangle the rounds also set, and draws nothing itself.
class Child : public Renderers::RendererBase
{
public:
	uint16 getUpdateMask() const override { return 0x800; }
	uint8 getPart() const override { return Renderers::kSymbolPart; }
	void draw(GTK::ViewDrawPort&) override {}
};

// Changes the update mask alone; drawing and the update passes stay those of ErrorGadget.
class MaskedError : public ErrorGadget
{
public:
	uint16 getUpdateMask() const override { return 0x800; }
};

// Takes the input apart from the front. Past its end every read gives zeros, so callers need no
// length checks and a short input still decodes fully.
struct Reader
{
	const uint8_t* data;
	size_t size;
	uint8_t byte() { return size ? (size--, *data++) : 0; }
	// The first byte read ends up highest: 01 02 03 04 gives 0x01020304.
	uint32 word()
	{
		uint32 value = 0;
		for(int32 i = 0; i < 4; i++)
			value = value << 8 | byte();
		return value;
	}
	// Eight input bytes become a double's bit pattern unfiltered, so NaN, infinities, negatives
	// and denormals all occur; an exhausted input gives 0.0.
	double number()
	{
		uint64_t bits = uint64_t(word()) << 32 | word();
		double value;
		std::memcpy(&value, &bits, sizeof(value));
		return value;
	}
	// Sixteen bits, sign-extended: two 0xFF bytes give -1. The range -32768 to 32767 keeps widths
	// and heights taken from two coordinates well inside int32.
	int32 coordinate() { return int32(int16_t(uint16_t(byte() << 8 | byte()))); }
	// Up to 31 bytes.
	std::string text()
	{
		std::string out;
		// NUL bytes count towards the length but are left out, so c_str() shows the whole text. A
		// length byte 0x23 means 3; the bytes 'a', 0, 'b' then give "ab".
		for(uint8_t length = byte() & 31; length && size; --length)
			if(char c = char(byte()))
				out += c;
		return out;
	}
};

// Remainders 0 to 19 have their own case and 20 falls to the default: kind 41 gives 41 % 21 = 20,
// a MaskedError. The tint, which may be null, matters to case 9 alone. A new class needs both a
// case and a larger divisor.
Renderers::RendererPtr makeGadget(uint8_t kind, Binding::Value* tint)
{
	switch(kind % 21)
	{
	case 0: return Renderers::RendererPtr::adopt(new SwitchGadget);
	case 1: return Renderers::RendererPtr::adopt(new SymbolSwitchGadget);
	case 2: return Renderers::RendererPtr::adopt(new ZoneTabGadget);
	case 3: return Renderers::RendererPtr::adopt(new SymbolTileGadget);
	case 4: return Renderers::RendererPtr::adopt(new DragStarterGadget);
	case 5: return Renderers::RendererPtr::adopt(new DialogButtonGadget);
	case 6: return Renderers::RendererPtr::adopt(new NavTabTopGadget);
	case 7: return Renderers::RendererPtr::adopt(new NavTabSideGadget);
	case 8: return Renderers::RendererPtr::adopt(new TransportSwitchGadget);
	case 9: return Renderers::RendererPtr::adopt(new AccordionHeaderGadget(tint));
	case 10: return Renderers::RendererPtr::adopt(new AccordionSwitchGadget);
	case 11: return Renderers::RendererPtr::adopt(new ValueGadget);
	case 12: return Renderers::RendererPtr::adopt(new DisplayValueGadget);
	case 13: return Renderers::RendererPtr::adopt(new TextBannerGadget);
	case 14: return Renderers::RendererPtr::adopt(new ValueDialGadget);
	case 15: return Renderers::RendererPtr::adopt(new ColorGadget);
	case 16: return Renderers::RendererPtr::adopt(new ColorSwatchGadget);
	case 17: return Renderers::RendererPtr::adopt(new ZoneControlGadget);
	case 18: return Renderers::RendererPtr::adopt(new CaptionGadget);
	case 19: return Renderers::RendererPtr::adopt(new Hilites::Hilite);
	default: return Renderers::RendererPtr::adopt(new MaskedError);
	}
}

} // namespace

// Bytes get their meaning from the order of the reads, so a read added or moved here changes what
// existing inputs decode to.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce() || size > 4096)
		return 0;
	Reader in{data, size};
	// valueKind is used twice: its remainder by 3 picks the value, its bits 4, 8, 16 and 0x20 are
	// flags. 0x2A is 42: remainder 0 binds the step value, bit 8 enables it, bit 0x20 asks for raw
	// locale data, and without bit 16 the tint is null. Adding 64 moves the remainder on by one
	// and leaves the flags alone, so every flag combination can meet each value.
	const uint8_t kind = in.byte(), valueKind = in.byte();

	// The control's value: a step value, a colour value, or an aux-value proxy with a colour.
	IPtr<Binding::Value> main = owned(static_cast<Binding::Value*>(new Binding::IntDefValue(0, 1 + in.byte(), 0)));
	main->setValue(int32(in.word()));
	IPtr<UColorValue> color = owned(new UColorValue);
	color->setColor(in.word(), false);
	IPtr<Binding::Value> bound = main;
	if(valueKind % 3 == 1)
		bound = IPtr<Binding::Value>(color.get());
	else if(valueKind % 3 == 2)
	{
		IPtr<Values::AuxValueProxy> proxy =
		    Values::createAuxValueProxy(main, Values::AuxValueSpec(color, (valueKind & 4) ? "auxValue1" : nullptr));
		bound = IPtr<Binding::Value>(proxy.get());
	}
	bound->setEnabled(valueKind & 8);

	// Declared before the offscreen that points at it, so it is destroyed after it.
	GTK::Bitmap target(64, 64, 0, 1.0);
	auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&target));
	UI::ViewDrawPortFactory ports(offscreen.get());
	{
		// The inner scope ends the control, gadget and nodes while the values and the offscreen
		// still exist.
		IPtr<Controls::UniControl> control = owned(new Controls::UniControl(bound));
		control->setRect(Rect(0, 0, in.coordinate(), in.coordinate()), false);
		control->createDefaults();
		// Set after createDefaults(), so a layout made there could not take this one's place.
		control->setLayout(Core::ReferencePtr<FixedLayout>::adopt(new FixedLayout));
		Renderers::RendererPtr gadget = makeGadget(kind, (valueKind & 16) ? color.get() : nullptr);
		gadget->addRenderer(Renderers::RendererPtr::adopt(new Child));
		control->addRenderer(gadget.get());

		// The locale data as an enclosing "locale" element gives it from its texts, or, with bit
		// 0x20, raw: any rounding kind and bits, and unit ranges that are not finite.
		FLocaleNode localeNode;
		localeNode.setAttribute("gadget-rounding", in.text().c_str());
		localeNode.setAttribute("value-display-unit-range", in.text().c_str());
		FControlNode node;
		// localeNode is declared first and therefore outlives the node that has it as parent.
		node.setParent(&localeNode);
		CreatorParams params(&node, nullptr);
		LocaleData locale;
		// These 29 bytes are read even when bit 0x20 is clear and the result goes unused, so that
		// flag does not shift the reads that follow.
		locale.flags = in.word();
		locale.gadgetRoundingKind = int8(in.byte() % 5);
		const double roundingBits = in.number();
		std::memcpy(&locale.gadgetRounding, &roundingBits, sizeof(roundingBits));
		locale.valueDisplayUnitRange[0] = in.number();
		locale.valueDisplayUnitRange[1] = in.number();
		if(valueKind & 0x20)
			params.setLocaleData(locale);
		params.setAttribute("gadget-color", in.text().c_str());
		params.setAttribute("symbol-color", in.text().c_str());
		params.setAttribute("value-unit-range", in.text().c_str());
		control->setPosture(uint16(in.word()));
		control->setup(params);
		// Cleared once here; the rounds mask this bit out of both state calls, so it stays as set.
		control->setStateDirect(kStateBuilding, false);
		Colors::IAlgorithm* algorithm = Colors::AppScene::instance()->getAlgorithm();

		// Control and gadget are kept between rounds, so a later round meets what an earlier one
		// left. A round needs one byte to start and finishes on zeros if the input runs out; with
		// nothing left after setup, nothing is drawn.
		for(int32 round = 0; round < 4 && in.size; round++)
		{
			// The four edges are independent, so the rectangle may be empty, reversed or far
			// outside the 64 by 64 target.
			const Rect rect(in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate());
			control->setPartRect(gadget->getPart(), rect);
			control->setPartRect(Renderers::kSymbolPart, rect);
			// Clearing first keeps one round's states from adding to the next; then exactly the
			// input's bits are set.
			control->setStateDirect(~uint32(kStateBuilding), false);
			control->setStateDirect(in.word() & ~uint32(kStateBuilding), true);
			// The line width is read for shape gadgets alone, so the same bytes decode differently
			// from here on for other kinds.
			if(auto* shape = dynamic_cast<ShapeGadgetBase*>(gadget.get()))
			{
				// The style is copied, changed and set back, so its other fields keep the gadget's
				// own settings.
				ShapeStyle style = shape->getShapeStyle();
				style.lineWidth = in.number();
				shape->setShapeStyle(style);
			}
			if(auto* box = dynamic_cast<ValueGadget*>(gadget.get()))
				box->getValueWidth(int32(in.word()));
			control->addDirtyFlags(uint16(in.word()));
			// The passes are called directly on the gadget, so they run in every round whatever
			// its update mask or the dirty flags say, and before the draw that uses their results.
			gadget->updateColors(control.get(), algorithm);
			gadget->updateLayout(control.get());
			gadget->updateState(control.get(), algorithm);
			UI::IViewDrawPortFactory& factory = ports;
			GTK::ViewDrawPort port = factory.createDrawPort(0, 0, {{0, 0}, {64, 64}});
			gadget->draw(port);
		}
	}
	return 0;
}
