// Feeds outside bytes to the skin parser and builds every template of the result for a
// controller that answers every value, flag and sub-controller, so that loops, conditions,
// scopes and nested templates run under the wizard's bounds.
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIParser.h"
#include "gui/tests/ViewCreationSupport.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	registerStandIns();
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
			view->release();
		}
	}
	controller->release();
	wizard->release();
	return views == 1 ? 1 : 0;
}
