// Feeds outside bytes to the skin parser as a skin text, makes the missing sections and looks up
// every template, resource, colour, definition and header entry the description holds, and
// applies its scheme section to a scheme. Then the skin's bitmap views (scroll bars, bitmap and
// scrolling text displays, scales, bitmap text switches and frames) are built from every
// template and drawn into an offscreen, so that the pictures, collections and bitmap fonts the
// input declares reach the code that draws them.
#include "fuzz/FuzzGraphics.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/skin/FLayoutItemNode.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIParser.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/UPropertyCollection.h"
#include "gui/skin/UTagList.h"
#include "gui/tests/ViewCreationSupport.h"
#include "gui/view/URenderWindow.h"
#include "gui/view/UScheme.h"

#include <cstdint>

using namespace Quillmark;

namespace {

uint32 touchNode(const FTagNode& node, int32 depth)
{
	uint32 sum = static_cast<uint32>(node.getKind());
	XmlAttributeList written;
	node.writeAttributes(written);
	sum += static_cast<uint32>(written.count());
	if(node.isKind(kSkinView))
	{
		const auto& view = static_cast<const FViewNode&>(node);
		Rect rect = view.getRect();
		sum += static_cast<uint32>(rect.left ^ rect.bottom);
		double unit[4];
		int32 pad[4];
		sum += view.getUnitRect(unit) + view.getPad(pad);
		sum += view.getTitle().getUtf16()[0];
	}
	for(FTagNode* child : node.getChildren())
		sum += touchNode(*child, depth + 1);
	return sum;
}

// The element kinds whose views draw skin bitmaps, bitmap fonts or frames.
bool drawsSkinBitmaps(SkinNodeKind kind)
{
	switch(kind)
	{
	case 61: // "scrollbar"
	case 73: // "bitmaptext"
	case 80: // "bitmapscale"
	case 81: // "bitmapdisplay"
	case 82: // "decor"
	case 89: // "scrolldisplay"
	case 105: // "bitmaptextswitch"
		return true;
	default:
		return false;
	}
}

constexpr int32 kMostBitmapViews = 64;
constexpr int32 kCanvasSize = 256;

void collectBitmapViews(UIWizard& builder, FTagNode& node, IController* controller, UView& window, int32 depth)
{
	if(depth > 64)
		return;
	for(FTagNode* child : node.getChildren())
	{
		if(window.getChildCount() >= kMostBitmapViews)
			return;
		if(child->isKind(kSkinView) && drawsSkinBitmaps(child->getKind()))
			if(UView* view = builder.createViewTree(nullptr, static_cast<FViewNode*>(child), controller, false))
				if(!window.addView(view))
					view->release();
		collectBitmapViews(builder, *child, controller, window, depth + 1);
	}
}

uint32 drawBitmapViews(UIDescription* description)
{
	if(!FuzzGraphics::installFactory())
		return 0;
	ViewCreationTesting::registerStandIns();
	static UIWizard* builder = new UIWizard;
	builder->setDescription(description);
	IPtr<ViewCreationTesting::RecordingController> controller = owned(new ViewCreationTesting::RecordingController);
	controller->permissive = true;
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, kCanvasSize, kCanvasSize), 0, nullptr));
	if(FTagNode* templates = description->getSection(kSkinTemplates, false))
		collectBitmapViews(*builder, *templates, controller.get(), *window, 0);
	const uint32 made = static_cast<uint32>(window->getChildCount());
	if(made > 0)
	{
		window->open();
		GTK::Bitmap canvas(kCanvasSize, kCanvasSize, 0, 1.0);
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
		DirtyRectList all;
		all.add({{0, 0}, {double(kCanvasSize), double(kCanvasSize)}});
		window->drawWindow(*device, all);
		window->close();
	}
	window.reset();
	IPtr<UIDescription> empty = owned(new UIDescription);
	builder->setDescription(empty);
	return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static UIWizard* wizard = [] {
		auto* made = new UIWizard;
		made->defineSymbol("linux");
		return made;
	}();
	UIParser parser(reinterpret_cast<const char8*>(data), static_cast<int32>(size));
	if(!parser.parse(wizard))
		return 0;
	UIDescription* description = parser.takeDescription(true);
	uint32 sum = touchNode(*description->getRoot(), 0);
	for(SkinNodeKind kind : {kSkinResources, kSkinTemplates, kSkinScheme, kSkinDefinitions, kSkinHeader})
		for(FTagNode* child : description->getSection(kind, false)->getChildren())
		{
			const char8* name = child->getName();
			sum += description->findResource(name) != nullptr;
			if(FTemplateNode* found = description->getTemplate(name))
				sum += static_cast<uint32>(found->getWindowOptions() ^ found->getDialogOptions());
			GTK::Color color;
			sum += description->findColor(name, color);
			sum += description->getDefinition(name) != nullptr;
			sum += description->getHeaderInfo(name) != nullptr;
			sum += description->getBitmap(name) != nullptr;
			sum += description->getBitmapCollection(name) != nullptr;
			sum += description->getBitmapFont(name) != nullptr;
			sum += description->getCursor(name) != nullptr;
			if(UTagList* list = description->getTagList(name))
			{
				sum += static_cast<uint32>(list->count());
				list->release();
			}
			if(UPropertyCollection* properties = description->getPropertyCollection(name))
			{
				sum += static_cast<uint32>(properties->countProperties("a"));
				properties->release();
			}
		}
	// The scheme section as a scheme takes it: colours, sizes and fonts of any text.
	{
		IPtr<UScheme> scheme = owned(new UScheme);
		sum += scheme->applySkinScheme(*description->getSchemeNode());
		sum += static_cast<uint32>(scheme->getMetric(0));
	}
	sum += drawBitmapViews(description);
	std::vector<UIDescription::IncludePath> includes;
	sum += static_cast<uint32>(description->getIncludes(includes));
	auto* copy = static_cast<UIDescription*>(description->clone());
	description->release();
	sum += static_cast<uint32>(copy->getRoot()->countChildren());
	copy->release();
	return sum == 0xFFFFFFFFu ? 1 : 0;
}
