// Feeds outside bytes to the skin as the inside of a "matrix" element (its style word, property
// children and columns): a controller makes the list from the node, the wizard hands it the
// properties, and the list is attached in a render window and drawn into an offscreen.
#include "fuzz/FuzzGraphics.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixDef.h"
#include "gui/lists/UMatrixView.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/URenderWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Quillmark;

namespace {

constexpr int32 kMaxSide = 1024;
constexpr int32 kMaxRows = 500;

// Cells fill themselves with a colour of their row and column and draw a state dot.
class ColourDef : public UMatrixDef
{
public:
	bool drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row) override
	{
		device.setBrush(GTK::Brush(GTK::Color(0xFF000000u | uint32(row * 2654435761u + uint32(column) * 40503u))));
		device.fillRect(cell);
		drawStateDot(device, cell, (row & 1) != 0);
		return true;
	}
};

int32 attributeInt(const FTagNode* node, const char8* name, int32 fallback)
{
	const char8* text = node->findAttribute(name);
	if(!text || !*text)
		return fallback;
	char* end = nullptr;
	const long value = std::strtol(text, &end, 10);
	return end && *end == 0 ? int32(std::clamp<long>(value, -100000, 100000)) : fallback;
}

// Makes the list from the node: its rect, style word and "columns"/"column" children.
class MatrixController : public FController
{
public:
	UView* createView(FViewNode* node, UIDescription*) override
	{
		if(!node || node->getKind() != 93)
			return nullptr;
		const Rect rect = node->getRect();
		if(rect.getWidth() < 1 || rect.getHeight() < 1 || rect.getWidth() > kMaxSide || rect.getHeight() > kMaxSide)
			return nullptr;
		auto* columns = new UColumnList;
		for(FTagNode* child : node->getChildren())
			if(child->getKind() == 94)
				for(FTagNode* column : child->getChildren())
					if(column->getKind() == 95 && columns->getColumnCount() < 64)
						columns->addColumn(std::clamp(attributeInt(column, "width", 50), 0, kMaxSide), u"",
						                   std::clamp(attributeInt(column, "minwidth", 0), 0, kMaxSide),
						                   uint32(attributeInt(column, "flags", 0)), nullptr, UColumnList::kNoMaximum);
		auto* view = new UMatrixView(rect, UMatrixView::styleFromNode(node), new ColourDef, columns, -1);
		view->setRowHeight(std::clamp(attributeInt(node, "rowheight", 16), 0, 200));
		view->setRowCount(std::clamp(attributeInt(node, "rows", 30), 0, kMaxRows));
		if(view->getRowCount() > 2)
			view->selectRow(2);
		return view;
	}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzGraphics::installFactory() || size > 4096)
		return 0;
	const std::string skin = "<skin><templates><template name=\"t\" size=\"0,0,300,300\"><matrix name=\"list\" " +
	                         std::string(reinterpret_cast<const char*>(data), size) + "</matrix></template></templates></skin>";
	auto* wizard = new UIWizard;
	IPtr<MatrixController> controller = owned(new MatrixController);
	int32 result = 0;
	if(wizard->parseDescription(skin.c_str()))
		if(UView* view = wizard->createView("t", controller, nullptr))
		{
			IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, 300, 300), 0, nullptr));
			window->addView(view);
			window->open();
			GTK::Bitmap canvas(300, 300, 0, 1.0);
			auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
			DirtyRectList all;
			all.add({{0, 0}, {300, 300}});
			window->drawWindow(*device, all);
			result = 1;
			window->closeAndRelease();
		}
	wizard->release();
	return result == 1 ? 0 : 0;
}
