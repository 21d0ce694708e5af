// One sheet of every gadget class off, on, hovered, pressed and disabled, drawn by real
// controls in a window under the application scene in dark and then light mode: the body, the
// outline and a child that takes the contrast colour of the body, read at their pixels. The
// pictures are kept when SHELFWRIGHT_PICTURES names a folder.

#include "GadgetTestSupport.h"

#include "base/FMessenger.h"
#include "gui/appui/colors/AppScene.h"
#include "gui/appui/colors/ColorConversions.h"
#include "gui/appui/gadgets/AccordionHeaderGadget.h"
#include "gui/appui/gadgets/CaptionGadget.h"
#include "gui/appui/gadgets/ColorGadget.h"
#include "gui/appui/gadgets/Hilite.h"
#include "gui/appui/gadgets/SwitchGadget.h"
#include "gui/appui/gadgets/ValueGadget.h"
#include "gui/appui/gadgets/ZoneControlGadget.h"
#include "gui/values/UColorValue.h"
#include "gui/view/URenderWindow.h"
#include "platform/headless/PngWriter.h"

#include <cstdlib>
#include <functional>

namespace Quillmark::AppUI::Gadgets::GadgetTesting {
namespace {

// A square in the second contrast colour of the scene it is coloured under: white when the
// body is light, black when it is dark.
class ContrastChild : public FillChild
{
public:
	// Keeps the colour chosen under the algorithm the gadget passes down, for drawing and for the
	// later comparison with the body's lightness.
	void updateColors(IProduct*, Colors::IAlgorithm* algorithm) override { color = Colors::getSecondContrastColor(*algorithm); }
};

// White paper under the cells: where a gadget draws nothing, the checks expect exactly 0xFFFFFFFF.
class WhiteSheet : public UView
{
public:
	explicit WhiteSheet(const Rect& frame) : UView(frame, nullptr) {}
	int32 draw(const Rect& updateRect) override
	{
		GTK::PortDevice port(this);
		port.setBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
		// Filled before the base class draws, since painting afterwards would cover the controls
		// on the sheet.
		port.fillRect(getClientBounds());
		return UView::draw(updateRect);
	}
};

// A row makes its gadget through a function because each of its five cells needs an instance of
// its own. With colorValue set, the cells bind a UColorValue instead of a value from 0 to 1.
struct Row
{
	const char* name;
	std::function<Renderers::RendererPtr()> make;
	bool colorValue = false;
};

// A cell holds a control of 60 by 28 with a margin of 2 on each side.
constexpr int32 kCellWidth = 64, kCellHeight = 32, kColumns = 5;

// Compares the four channels one by one, alpha included. With the tolerance of 3, 0xFF132030 is
// near 0xFF102030 and 0xFF142030 is not. The channels become signed before the subtraction, since
// an unsigned difference would wrap below zero.
bool near(uint32 pixel, uint32 expected, int32 tolerance = 3)
{
	for(int32 shift = 0; shift < 32; shift += 8)
		if(std::abs(int32((pixel >> shift) & 0xFF) - int32((expected >> shift) & 0xFF)) > tolerance)
			return false;
	return true;
}

// The application scene is shared beyond this test, so its mode is recorded when the fixture is
// constructed, before a test can change it, and put back in TearDown().
class GadgetSheet : public ViewTesting::ViewTest
{
protected:
	void TearDown() override
	{
		Colors::AppScene::instance()->setSceneMode(savedMode);
		deliver();
		ViewTesting::ViewTest::TearDown();
	}
	static void deliver()
	{
		// Repeated so that a message posted during one delivery can go out in the next round.
		for(int32 round = 0; round < 3; ++round)
			FMessenger::instance()->deliverMessages();
	}

	void drawSheet(const char* picture);

	int32 savedMode = Colors::AppScene::instance()->getSceneMode();
};

std::vector<Row> rows()
{
	// The header takes its colour value in the constructor, so it cannot use the plain make call
	// of the other rows.
	auto tinted = [] {
		auto value = owned(new UColorValue);
		value->setColor(0xFFC04020u, false);
		return Renderers::RendererPtr::adopt(new AccordionHeaderGadget(value.get()));
	};
	return {
	    {"switch", [] { return Renderers::RendererPtr(make<SwitchGadget>()); }},
	    {"symbol switch", [] { return Renderers::RendererPtr(make<SymbolSwitchGadget>()); }},
	    {"zone tab", [] { return Renderers::RendererPtr(make<ZoneTabGadget>()); }},
	    {"symbol tile", [] { return Renderers::RendererPtr(make<SymbolTileGadget>()); }},
	    {"drag starter", [] { return Renderers::RendererPtr(make<DragStarterGadget>()); }},
	    {"dialog button", [] { return Renderers::RendererPtr(make<DialogButtonGadget>()); }},
	    {"top tab", [] { return Renderers::RendererPtr(make<NavTabTopGadget>()); }},
	    {"side tab", [] { return Renderers::RendererPtr(make<NavTabSideGadget>()); }},
	    {"transport", [] { return Renderers::RendererPtr(make<TransportSwitchGadget>()); }},
	    {"accordion header", tinted},
	    {"accordion switch", [] { return Renderers::RendererPtr(make<AccordionSwitchGadget>()); }},
	    {"value", [] { return Renderers::RendererPtr(make<ValueGadget>()); }},
	    {"display", [] { return Renderers::RendererPtr(make<DisplayValueGadget>()); }},
	    {"banner", [] { return Renderers::RendererPtr(make<TextBannerGadget>()); }},
	    {"dial", [] { return Renderers::RendererPtr(make<ValueDialGadget>()); }},
	    {"colour", [] { return Renderers::RendererPtr(make<ColorGadget>()); }, true},
	    {"swatch", [] { return Renderers::RendererPtr(make<ColorSwatchGadget>()); }, true},
	    {"zone control", [] { return Renderers::RendererPtr(make<ZoneControlGadget>()); }},
	    {"caption", [] { return Renderers::RendererPtr(make<CaptionGadget>()); }},
	    {"hilite", [] { return Renderers::RendererPtr(make<Hilites::Hilite>()); }},
	};
}

// Works in two passes: the first builds a control for each row and column, then the window is
// rendered once, and the second pass reads that single bitmap. Which checks a cell gets depends on
// its gadget's class.
void GadgetSheet::drawSheet(const char* picture)
{
	const std::vector<Row> sheetRows = rows();
	// Twenty rows of 32 and five columns of 64 give a sheet of 320 by 640.
	const int32 width = kColumns * kCellWidth, height = int32(sheetRows.size()) * kCellHeight;
	IPtr<UWindow> shown = owned(static_cast<UWindow*>(new URenderWindow(Rect(0, 0, width, height), 0, u"gadgets")));
	shown->open();
	auto* sheet = new WhiteSheet(Rect(0, 0, width, height));
	shown->addView(sheet);
	// Off, on, hovered, pressed, disabled.
	const uint32 forced[kColumns] = {0, kStateValueOn, kStateMouseInside, kStateMouseInside | kStatePressed, 0};
	std::vector<IPtr<Binding::Value>> values;
	// These are plain pointers: the controls on the sheet hold the gadgets once the building loop
	// has let go of its own references, so they are used only while the window's views exist.
	std::vector<std::pair<Controls::UniControl*, Renderers::IRenderer*>> cells;
	std::vector<ContrastChild*> children;
	for(size_t r = 0; r < sheetRows.size(); r++)
		for(int32 column = 0; column < kColumns; column++)
		{
			IPtr<Binding::Value> value;
			if(sheetRows[r].colorValue)
			{
				auto color = owned(new UColorValue);
				color->setColor(0xFF3060C0u, false);
				value = IPtr<Binding::Value>(color.get());
			}
			else
				value = owned(static_cast<Binding::Value*>(new Binding::IntDefValue(0, 1, 0)));
			// Column 4 is the disabled one.
			value->setEnabled(column != 4);
			values.push_back(value);
			const int32 x = column * kCellWidth + 2, y = int32(r) * kCellHeight + 2;
			auto* control = new Controls::UniControl(value.get());
			control->setRect(Rect(x, y, x + 60, y + 28), true);
			control->createDefaults();
			control->setLayout(Core::ReferencePtr<Controls::ControlTesting::GadgetLayout>::adopt(new Controls::ControlTesting::GadgetLayout));
			Renderers::RendererPtr gadget = sheetRows[r].make();
			auto child = Core::ReferencePtr<ContrastChild>::adopt(new ContrastChild);
			gadget->addRenderer(Renderers::RendererPtr(child.get()));
			control->addRenderer(gadget.get());
			control->setPartRect(gadget->getPart(), Rect(0, 0, 60, 28));
			// The symbol part surrounds the point (30, 14), where the child's colour is read, and
			// stays clear of (12, 14), where the body is read.
			control->setPartRect(Renderers::kSymbolPart, Rect(26, 10, 34, 18));
			if(forced[column])
				control->setState(forced[column], true);
			control->setStateDirect(kStateBuilding, false);
			// Marks setup and colours as outstanding, so that they are worked out with the forced
			// states and parts in place.
			control->addDirtyFlags(kDirtySetup | kDirtyColors);
			sheet->addView(control);
			cells.push_back({control, gadget.get()});
			children.push_back(child.get());
		}
	// The styles and child colours below are read after this rendering, so they are the ones the
	// pixels were drawn with.
	IPtr<UBitmap> bitmap = owned(shown->renderToBitmap(false));
	ASSERT_TRUE(bitmap);
	// Without the variable getenv returns null and no picture is written.
	if(const char* folder = std::getenv("SHELFWRIGHT_PICTURES"))
	{
		GTK::BitmapRepresentation kept = bitmap->getRepresentationForScale(1.0);
		UI::Platform::Headless::PngWriter::write(kept.bitmap, std::string(folder) + "/" + picture + ".png");
	}
	auto at = [&](int32 x, int32 y) { return ViewTesting::pixelOf(*bitmap, x, y); };
	for(size_t index = 0; index < cells.size(); index++)
	{
		// Undoes the building order, row by row: index 47 is row 9, column 2, whose control starts
		// at x 130, y 290.
		const size_t r = index / kColumns;
		const int32 column = int32(index % kColumns), x0 = column * kCellWidth + 2, y0 = int32(r) * kCellHeight + 2;
		SCOPED_TRACE(std::string(sheetRows[r].name) + " in column " + std::to_string(column));
		Renderers::IRenderer* gadget = cells[index].second;
		const ContrastChild& child = *children[index];
		if(auto* shape = dynamic_cast<ShapeGadgetBase*>(gadget))
		{
			const ShapeStyle& style = shape->getShapeStyle();
			// Only an opaque fill can be compared directly; a translucent one would mix with the
			// white sheet.
			if((style.drawMode & Graphics::kDrawFill) && (style.fillColor >> 24) == 0xFF)
				EXPECT_TRUE(near(at(x0 + 12, y0 + 14), style.fillColor)) << std::hex << at(x0 + 12, y0 + 14) << " body " << style.fillColor;
			// The middle of the bottom edge; the zone control's pad is inset by 4.
			const int32 bottom = y0 + (dynamic_cast<ZoneControlGadget*>(gadget) ? 23 : 27);
			// Lines thinner than 1 are left out because they cannot cover a pixel fully, and the
			// tolerance of 40 allows for an edge pixel that is partly mixed.
			if((style.drawMode & Graphics::kDrawStroke) && (style.strokeColor >> 24) == 0xFF && style.lineWidth >= 1.0)
				EXPECT_TRUE(near(at(x0 + 30, bottom), style.strokeColor, 40))
				    << std::hex << at(x0 + 30, bottom) << " outline " << style.strokeColor;
			// With no draw mode, or with fill and stroke both fully transparent, the sheet must
			// show through.
			if(style.drawMode == 0 || ((style.fillColor >> 24) == 0 && (style.strokeColor >> 24) == 0))
				EXPECT_EQ(at(x0 + 12, y0 + 14), 0xFFFFFFFFu) << "nothing of the body";
			if(dynamic_cast<TextBannerGadget*>(gadget) == nullptr)
			{
				// Content colour 0 colours the children under the application scene's colour.
				const uint32 content = style.contentColor ? style.contentColor : Colors::AppScene::instance()->getSceneColor();
				// Lightness above 0.42 calls for a white child, 0.42 or less for a black one.
				const bool lightBody = Colors::perceivedLightness(content) > 0.42f;
				EXPECT_EQ(child.color, lightBody ? 0xFFFFFFFFu : 0xFF000000u) << std::hex << style.contentColor;
			}
		}
		// Children of a dial or swatch are neither coloured nor drawn; a hilite and a caption have none.
		if(dynamic_cast<ShapeGadgetBase*>(gadget) && !dynamic_cast<ZoneControlGadget*>(gadget))
			EXPECT_EQ(at(x0 + 30, y0 + 14), child.color) << "the child on the body";
		if(dynamic_cast<ValueDialGadget*>(gadget) || dynamic_cast<ColorSwatchGadget*>(gadget))
			EXPECT_NE(at(x0 + 30, y0 + 14), child.color);
		// The caption has the same colour in all five columns, whatever state is forced.
		if(dynamic_cast<CaptionGadget*>(gadget))
			EXPECT_EQ(at(x0 + 12, y0 + 14), Colors::AppScene::instance()->getAlgorithm()->getColor(182));
		if(dynamic_cast<Hilites::Hilite*>(gadget))
		{
			// True for columns 2 and 3, since the pressed column also carries the mouse-inside
			// bit; in the other three the sheet stays white.
			const bool hovered = forced[column] & kStateMouseInside;
			const uint32 hilite = Colors::AppScene::instance()->getAlgorithm()->getColor(32);
			EXPECT_EQ(at(x0 + 12, y0 + 14), hovered ? hilite : 0xFFFFFFFFu);
		}
		if(dynamic_cast<ColorSwatchGadget*>(gadget) && column != 4)
		{
			// The circle glyph places the circle; somewhere in the cell it shows the colour.
			int32 shown = 0;
			// Counts exact matches with the colour given to the value, over all 60 by 28 pixels of
			// the control. The counter hides the window of the same name inside this block.
			for(int32 y = y0; y < y0 + 28; y++)
				for(int32 x = x0; x < x0 + 60; x++)
					shown += at(x, y) == 0xFF3060C0u;
			EXPECT_GT(shown, 20) << "the swatch's colour";
		}
	}
	shown->close();
}

TEST_F(GadgetSheet, EveryGadgetInItsStatesInDarkAndLightMode)
{
	// Each mode is set and its messages delivered before drawing. drawSheet() builds a new window
	// and new gadgets, so no colour from the dark sheet carries over to the light one.
	Colors::AppScene::instance()->setSceneMode(2);
	deliver();
	drawSheet("appui-gadgets-dark");
	Colors::AppScene::instance()->setSceneMode(3);
	deliver();
	drawSheet("appui-gadgets-light");
}

} // namespace
} // namespace Quillmark::AppUI::Gadgets::GadgetTesting
