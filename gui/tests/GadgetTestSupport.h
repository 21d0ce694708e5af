#pragma once
// Gadgets on a unified control that no window holds: the test places the gadget, sets the state
// bits and runs the renderer passes itself, and draws the control's renderers into a bitmap.

#include "GadgetLayout.h"
#include "ViewTestSupport.h"

#include "base/values/IntValue.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/gadgets/GadgetBase.h"
#include "gui/view/ViewDrawPortFactory.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::Gadgets::GadgetTesting {

// Fills its own rectangle (part 8) in its colour and remembers the scene colour and mode it was
// coloured under.
class FillChild : public Renderers::RendererBase
{
public:
	explicit FillChild(uint32 color = 0xFF0000FFu) : color(color) {}
	uint16 getUpdateMask() const override { return 0; }
	uint8 getPart() const override { return Renderers::kSymbolPart; }
	void draw(GTK::ViewDrawPort& port) override
	{
		port.getDevice()->setBrush(GTK::Brush(GTK::Color(color)));
		port.getDevice()->fillRect(rect);
	}
	void updateColors(IProduct*, Colors::IAlgorithm* algorithm) override
	{
		sceneColor = algorithm->getSceneColor();
		sceneMode = algorithm->getSceneMode();
	}

	uint32 color;
	uint32 sceneColor = 0;
	int32 sceneMode = 0;
};

// A product that answers no value, as views without one do.
class ValuelessControl : public Controls::UniControl
{
public:
	ValuelessControl() : UniControl(nullptr) {}
	Binding::Value* getValue() override { return nullptr; }
};

template <class Gadget>
Core::ReferencePtr<Gadget> make()
{
	return Core::ReferencePtr<Gadget>::adopt(new Gadget);
}

class GadgetTest : public ViewTesting::ViewTest
{
protected:
	// A 100 × 40 control whose gadget, with the child at (40, 10, 50, 20), lies at the rectangle;
	// without a value an integer value of 0 to 1, unless the control is to have none.
	template <class Gadget>
	Gadget* attach(Core::ReferencePtr<Gadget> gadget, const Rect& gadgetRect = Rect(0, 0, 100, 40),
	               Binding::Value* value = nullptr)
	{
		if(!value && !valueless)
		{
			intValue = owned(new Binding::IntDefValue(0, 1, 0));
			value = intValue.get();
		}
		control = valueless ? owned<Controls::UniControl>(new ValuelessControl) : owned(new Controls::UniControl(value));
		control->setRect(Rect(0, 0, 100, 40), true);
		control->createDefaults();
		control->setLayout(Core::ReferencePtr<Controls::ControlTesting::GadgetLayout>::adopt(new Controls::ControlTesting::GadgetLayout));
		child = Core::ReferencePtr<FillChild>::adopt(new FillChild);
		gadget->addRenderer(Renderers::RendererPtr(child.get()));
		control->addRenderer(gadget.get());
		control->setPartRect(Renderers::kGadgetPart, gadgetRect);
		control->setPartRect(Renderers::kSymbolPart, Rect(40, 10, 50, 20));
		control->setStateDirect(kStateBuilding, false);
		return gadget.get();
	}
	void setState(uint32 state)
	{
		control->setStateDirect(~0u & ~kStateBuilding, false);
		control->setStateDirect(state, true);
	}
	// The three passes as the product runs them, with the state left as the test set it.
	void update(Renderers::IRenderer& gadget)
	{
		gadget.updateColors(control.get(), &algorithm);
		gadget.updateLayout(control.get());
		gadget.updateState(control.get(), &algorithm);
	}
	// The gadget alone, on transparent black.
	GTK::Bitmap& draw(Renderers::IRenderer& gadget)
	{
		bitmap = std::make_unique<GTK::Bitmap>(100, 40, 0, 1.0);
		auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(bitmap.get()));
		UI::ViewDrawPortFactory factory(offscreen.get());
		UI::IViewDrawPortFactory& ports = factory;
		GTK::ViewDrawPort port = ports.createDrawPort(0, 0, {{0, 0}, {100, 40}});
		gadget.draw(port);
		return *bitmap;
	}
	uint32 pixel(int32 x, int32 y) { return ViewTesting::pixelOf(*bitmap, x, y); }

	bool valueless = false;
	Colors::AppAlgorithm algorithm;
	IPtr<Binding::IntDefValue> intValue;
	IPtr<Controls::UniControl> control;
	Core::ReferencePtr<FillChild> child;
	std::unique_ptr<GTK::Bitmap> bitmap;
};

} // namespace Quillmark::AppUI::Gadgets::GadgetTesting
