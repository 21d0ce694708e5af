// Feeds outside bytes to the skin parser and builds every template of the result for a
// controller that answers every value, flag and sub-controller, so that loops, conditions,
// scopes and nested templates run under the wizard's bounds; each view made is drawn once in a
// window of fixed size.
#include "fuzz/FuzzGraphics.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIParser.h"
#include "gui/tests/ViewCreationSupport.h"
#include "gui/view/URenderWindow.h"
#include "ui/platform/DirtyRectList.h"

#include <cstdint>
#include <cstring>

using namespace Quillmark;
using namespace Quillmark::ViewCreationTesting;

namespace {

// Answers yes to every second question and is its own sub-controller under every name.
class PermissiveController : public RecordingController
{
public:
	PermissiveController() { permissive = true; }
	bool getFlag(const char8* name) override { return name && (std::strlen(name) & 1) == 0; }
	FUnknown* getObject(const char8* name) override { return static_cast<IController*>(this); }
};

constexpr int32 kCanvasSide = 320;

// Draws the view once inside a render window of the canvas's size; the window lets it go.
void render(UView* view)
{
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, kCanvasSide, kCanvasSide), 0, nullptr));
	window->addView(IPtr<UView>(view));
	window->open();
	GTK::Bitmap canvas(kCanvasSide, kCanvasSide, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	DirtyRectList all;
	all.add({{0, 0}, {double(kCanvasSide), double(kCanvasSide)}});
	window->drawWindow(*device, all);
	window->closeAndRelease();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	registerStandIns();
	const bool drawing = FuzzGraphics::installFactory();
	UIParser parser(reinterpret_cast<const char8*>(data), static_cast<int32>(size));
	if(!parser.parse(nullptr))
		return 0;
	UIDescription* description = parser.takeDescription(true);
	auto* wizard = new UIWizard;
	wizard->setDescription(description);
	description->release();
	auto* controller = new PermissiveController;
	uint64 views = 0;
	FTagNode* templates = wizard->getDescription()->getSection(kSkinTemplates, false);
	for(FTagNode* node : templates ? templates->getChildren() : std::vector<FTagNode*>())
	{
		if(node->getKind() != kSkinTemplate)
			continue;
		UView* view = wizard->createView(node->getName(), controller, nullptr);
		if(view)
		{
			views += dump(view).size();
			if(drawing)
				render(view);
			view->release();
		}
	}
	controller->release();
	wizard->release();
	return views == 1 ? 1 : 0;
}
