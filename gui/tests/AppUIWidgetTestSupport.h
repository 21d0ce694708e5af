#pragma once
// What the widget tests share: a control whose behaviour state the test sets, a scene whose
// colour id n is 0xFF0000nn (n below 256), and drawing one renderer into a bitmap.

#include "AppUIRenderTestSupport.h"
#include "base/values/IntValue.h"
#include "ViewTestSupport.h"

#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/view/ViewDrawPortFactory.h"
#include "platform/headless/PngWriter.h"

#include <cstdlib>
#include <string>

namespace Quillmark::AppUI::WidgetTesting {

using namespace RenderTesting;

class WidgetControl : public Controls::UniControl
{
public:
	using UniControl::UniControl;
	int32 getBehaviorState() override { return behaviorState; }
	int32 behaviorState = 0;
};

// Id n answers 0xFF0000nn, so that a test reads which id a widget took.
inline uint32 idColor(uint16 id) { return 0xFF000000u | id; }

class IdAlgorithm : public Colors::CustomAlgorithm
{
public:
	IdAlgorithm()
	{
		for(uint16 id = 1; id < 231; id++)
			setCustomColor(id, idColor(id));
	}
};

// A value from 0 to 100, with a default when one is given.
inline IPtr<Binding::Value> percent(int32 value, int32 defaultValue = -1)
{
	Binding::Value* made = defaultValue >= 0 ? new Binding::IntDefValue(0, 100, defaultValue) : new Binding::IntValue(0, 100);
	made->setValue(value);
	return owned(made);
}

// Draws the renderer into the bitmap, as the product's view would.
inline void drawInto(GTK::Bitmap& target, Renderers::IRenderer& renderer)
{
	auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&target));
	UI::ViewDrawPortFactory factory(offscreen.get());
	UI::IViewDrawPortFactory& ports = factory;
	GTK::ViewDrawPort port =
	    ports.createDrawPort(0, 0, {{0, 0}, {double(target.getWidth()), double(target.getHeight())}});
	renderer.draw(port);
}

// Written to SHELFWRIGHT_PICTURES when it names a folder.
inline void keepPicture(GTK::Bitmap& bitmap, const char* name)
{
	const char* folder = std::getenv("SHELFWRIGHT_PICTURES");
	if(!folder)
		return;
	GTK::BitmapRepresentation shown = bitmap.getRepresentationForScale(1.0);
	UI::Platform::Headless::PngWriter::write(shown.bitmap, std::string(folder) + "/" + name + ".png");
}

// A control over the value with the renderers added in order and, when a node is named, set up
// from it; the test sets state and rectangles itself.
class WidgetTest : public RenderedControlTest
{
protected:
	WidgetControl* makeWidgetControl(Binding::Value* value, std::initializer_list<Renderers::IRenderer*> renderers,
	                               const char8* nodeName = nullptr)
	{
		auto* control = new WidgetControl(value);
		control->setRect(Rect(0, 0, 100, 40), true);
		control->createDefaults();
		for(Renderers::IRenderer* renderer : renderers)
		{
			control->addRenderer(renderer);
			renderer->release();
		}
		FTagNode* found = nodeName ? node(nodeName) : nullptr;
		CreatorParams params(found, nullptr);
		control->setup(params);
		control->setStateDirect(~0u, false);
		return control;
	}
	// Colours, layout and state as the product runs them.
	void update(IProduct* product, Renderers::IRenderer& renderer)
	{
		renderer.updateColors(product, &algorithm);
		renderer.updateLayout(product);
		renderer.updateState(product, &algorithm);
	}

	IdAlgorithm algorithm;
};

} // namespace Quillmark::AppUI::WidgetTesting
