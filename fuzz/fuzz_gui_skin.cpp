// Feeds outside bytes to the skin parser as a skin text, makes the missing sections and looks up
// every template, resource, colour, definition and header entry the description holds, and
// applies its scheme section to a scheme.
#include "gui/skin/FLayoutItemNode.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIParser.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/UPropertyCollection.h"
#include "gui/skin/UTagList.h"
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
	std::vector<UIDescription::IncludePath> includes;
	sum += static_cast<uint32>(description->getIncludes(includes));
	auto* copy = static_cast<UIDescription*>(description->clone());
	description->release();
	sum += static_cast<uint32>(copy->getRoot()->countChildren());
	copy->release();
	return sum == 0xFFFFFFFFu ? 1 : 0;
}
