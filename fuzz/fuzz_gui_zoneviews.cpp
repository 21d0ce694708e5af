// A skin's "plainzoneview" nodes are outside data: the input, split at line feeds, gives the
// "borders", "style", "inset", "scrollers" and "focus-id" texts of a zone node, then bytes for
// its rectangle and a script of steps. The zone is built by its creator, attached to a headless
// window with a scroll view inside, resized, scrolled by wheel messages, activated, drawn and
// removed; nothing may crash, and the zone's geometry stays inside its frame.
#include "base/FMessage.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "fuzz/FuzzLines.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/XmlAttributeList.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"
#include "gui/zones/PlainZoneView.h"
#include "gui/zones/ZoneViewFocusActivation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Quillmark;
using namespace Quillmark::FuzzLines;

namespace {

const char8* const kProperties[] = {"borders", "style", "inset", "scrollers", "focus-id"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce() || size > 2048)
		return 0;
	auto* node = new FUniversalNode;
	FViewNode root;
	root.addChild(node);
	for(const char8* name : kProperties)
		if(std::string text = nextPart(data, size); !text.empty())
		{
			auto* property = new FPropertyNode;
			property->setName(name);
			property->setData(text.c_str());
			node->addChild(property);
		}
	const int32 left = nextByte(data, size), top = nextByte(data, size);
	const int32 width = nextByte(data, size) * 2, height = nextByte(data, size) * 2;
	XmlAttributeList list;
	XmlAttributeList::setRect(list, "rect", Rect(left, top, left + width, top + height));
	node->readAttributes(list);

	IPtr<FController> controller = owned(new FController);
	IPtr<ZoneViews::PlainZoneView> zone =
	    owned(static_cast<ZoneViews::PlainZoneView*>(ZoneViews::PlainZoneView::create(AppUI::CreatorParams(node, controller.get()))));
	if(!zone)
		return 0;
	IPtr<UWindow> window = owned(new UWindow(Rect(0, 0, 300, 300), 0, u"zones"));
	window->open();
	auto* scroll = new UScrollView(Rect(0, 0, 120, 90), new UView(Rect(0, 0, 400, 400), nullptr),
	                               UScrollView::kHScroll | UScrollView::kVScroll, 0);
	zone->addView(scroll);
	zone->addRef();
	window->addView(zone.get());

	// A zone activated while it is in no window stays active until it goes: no removal from the
	// window tells the activation of it.
	bool activatedOutside = false;
	while(size > 0)
	{
		const int32 step = nextByte(data, size);
		const int32 a = nextByte(data, size), b = nextByte(data, size);
		switch(step % 6)
		{
		case 0:
			zone->setRect(Rect(left, top, left + a * 2, top + b * 2), true);
			break;
		case 1:
		{
			IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
			wheel->setFloat("Distance", double(a) - 128);
			if(b & 1)
				wheel->setInt("InvertDeltaForHScroll", 1);
			zone->notify(wheel.get());
			break;
		}
		case 2:
			ZoneViews::ZoneViewFocusActivation::activate(window.get(), zone.get());
			activatedOutside = !zone->getParent();
			break;
		case 3:
			window->redraw();
			break;
		case 4:
			// The window's reference comes back with the removal and goes with the next add.
			if(zone->getParent())
			{
				window->removeView(zone.get());
				zone->release();
				activatedOutside = false;
			}
			else
			{
				zone->addRef();
				window->addView(zone.get());
			}
			break;
		default:
			zone->getEdgeScrollerRect(a);
			break;
		}
		const Rect& inner = zone->getInnerRect();
		check(inner.left >= 0 && inner.top >= 0);
		check(zone->getShapeDrawers().size() <= 1);
	}
	if(zone->getParent())
	{
		window->removeView(zone.get());
		zone->release();
	}
	check(activatedOutside || !ZoneViews::ZoneViewFocusActivation::isActive(window.get(), zone.get()));
	window->closeAndRelease();
	return 0;
}
