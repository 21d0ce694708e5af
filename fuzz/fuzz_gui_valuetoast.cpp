// Places a value toast the way a control starting an edit does, from outside numbers: the
// control's gadget and title rectangles, its place in a window of the input's size, its toast
// position and unit sizes (as a skin gives them, not a number and infinities included), then
// builds the bubble's outline for the input's pointer side. Every placement answers a rectangle
// inside the window or an empty one, and nothing crashes or overflows.
//
// Input: gadget and title (four int32 each), control left and top (int16 each), window width
// and height (uint16 each), toast position (int32), unit width and height (double each),
// pointer side (int32).
#include "fuzz/FuzzHeadlessDesktop.h"
#include "graphics/gtk/ComplexShape.h"
#include "gui/appui/core/ControlProduct.h"
#include "gui/appui/overlays/ValueToast.h"
#include "gui/appui/renderers/RendererBase.h"
#include "gui/controls/UControl.h"
#include "gui/window/UWindow.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Quillmark;

namespace {

struct Reader
{
	const uint8_t* data;
	size_t size;
	size_t at = 0;
	template <class T>
	T take()
	{
		T value{};
		const size_t n = at < size ? std::min(sizeof(T), size - at) : 0;
		std::memcpy(&value, data + at, n);
		at += sizeof(T);
		return value;
	}
	Rect takeRect()
	{
		const int32 left = take<int32>();
		const int32 top = take<int32>();
		const int32 right = take<int32>();
		const int32 bottom = take<int32>();
		return Rect(left, top, right, bottom);
	}
};

class PartRenderer : public AppUI::Renderers::RendererBase
{
public:
	explicit PartRenderer(uint8 part) : part(part) {}
	uint16 getUpdateMask() const override { return 0; }
	uint8 getPart() const override { return part; }
	void draw(GTK::ViewDrawPort&) override {}

private:
	uint8 part;
};

class FuzzToastControl : public UControl, public AppUI::Controls::ControlProduct
{
public:
	explicit FuzzToastControl(const Rect& rect) : UControl(rect, u"fuzz", nullptr, 0)
	{
		createDefaults();
		setStateDirect(AppUI::kStateBuilding, false);
		for(uint8 part : {AppUI::Renderers::kTitlePart, AppUI::Renderers::kGadgetPart})
		{
			auto* renderer = new PartRenderer(part);
			addRenderer(renderer);
			renderer->release();
		}
	}
	tresult queryInterface(const FUID& iid, void** obj) override { return UControl::queryInterface(iid, obj); }
	uint32 addRef() override { return UControl::addRef(); }
	uint32 release() override { return UControl::release(); }
	UView* getView() override { return this; }
	Binding::Value* getValue() override { return UControl::getValue(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce())
		return 0;
	Reader reader{data, size};
	const Rect gadget = reader.takeRect();
	const Rect title = reader.takeRect();
	const int32 left = reader.take<int16_t>();
	const int32 top = reader.take<int16_t>();
	const int32 width = reader.take<uint16_t>() % 4096;
	const int32 height = reader.take<uint16_t>() % 4096;
	const int32 position = reader.take<int32>();
	const double unitWidth = reader.take<double>();
	const double unitHeight = reader.take<double>();
	const int32 side = reader.take<int32>();

	IPtr<UWindow> window = owned(new UWindow(Rect(0, 0, width, height), 0, u"fuzz"));
	auto* control = new FuzzToastControl(Rect(left, top, left + 200, top + 100));
	window->addView(control);
	control->setPartRect(AppUI::Renderers::kGadgetPart, gadget);
	control->setPartRect(AppUI::Renderers::kTitlePart, title);
	control->setToastPosition(position);
	control->setToastUnitSize(unitWidth, unitHeight);

	AppUI::Overlays::OverlayParams params = AppUI::Overlays::makeValueToastParams(*control);
	const Rect& placed = params.toastRect;
	// A placement beside the gadget is inside the window; "auto" lies over the title.
	if(!placed.isEmpty() && position != 1 && !AppUI::Overlays::toastFitsWindow(control, placed))
		std::abort();
	const auto* toast = static_cast<AppUI::Overlays::ValueToast*>(params.toast);
	if(!toast || toast->getPointerSide() < 0 || toast->getPointerSide() > AppUI::Overlays::kNoPointer)
		std::abort();

	GTK::ComplexShape::Description outline;
	outline.corners = AppUI::Overlays::ValueToast::makeOutline(placed.isEmpty() ? gadget : placed, side);
	auto* shape = new GTK::ComplexShape::ShapePoints(outline);
	if(outline.corners.size() < 4)
		std::abort();
	shape->release();

	window->removeView(control);
	control->release();
	return 0;
}
