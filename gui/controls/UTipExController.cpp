#include "gui/controls/UTipExController.h"

#include "base/values/StringValue.h"
#include "gui/commands/GCommandManager.h"
#include "gui/controls/UTipExItem.h"
#include "gui/controls/UToolTipHandler.h"
#include "gui/view/UView.h"

#include <cstring>

namespace Quillmark {

UTipExController* UTipExController::create(UView* view, UTipExItem* item)
{
	if(!item)
		return nullptr;
	auto* controller = new UTipExController(item);
	controller->setup(view);
	return controller;
}

UTipExController::UTipExController(UTipExItem* shown) : item(shown)
{
	item->addRef();
}

UTipExController::~UTipExController()
{
	item->release();
}

void UTipExController::setup(UView* view)
{
	auto setText = [](Binding::Value* value, const String& text) {
		if(auto* string = castTo<Binding::StringValue>(value))
			string->setString(text.text16());
	};
	if(!item->getTitle().isEmpty())
	{
		String title = item->getTitle();
		String category, name, keys;
		if((item->getFlags() & UTipExItem::kAppendKeyCommand) && view && view->getAssignedCommand(category, name))
			if(GCommandManager::instance().getKeyText(category.text8(), name.text8(), keys) && !keys.isEmpty())
				title.append(u" ").append(keys);
		setText(addStringValue(nullptr, 0, "title"), title);
		conditions |= kHasTitle;
	}
	if(!item->getBrief().isEmpty())
	{
		setText(addStringValue(nullptr, 0, "brief"), item->getBrief());
		conditions |= kHasBrief;
	}
	if(!item->getLink().isEmpty())
	{
		addValue(static_cast<CmObject*>(this), kLinkTag, "link");
		conditions |= kHasLink;
	}
	if((conditions & kHasTitle) && (conditions & (kHasBrief | kHasLink)))
	{
		addValue(nullptr, kExpandTag, "expand");
		conditions |= kHasExpansionBox;
	}
}

bool UTipExController::getFlag(const char8* name)
{
	if(!name)
		return false;
	// The skin asks for the expansion box under this spelling.
	static const std::pair<const char8*, uint8> names[] = {
	    {"hasTitle", kHasTitle}, {"hasBrief", kHasBrief}, {"hasLink", kHasLink}, {"hasExansionBox", kHasExpansionBox}};
	for(const auto& [condition, bit] : names)
		if(std::strcmp(name, condition) == 0)
			return (conditions & bit) != 0;
	return false;
}

void UTipExController::update(CmObject* changed, int32 message)
{
	if(auto* value = castTo<Binding::Value>(changed); value && value->getTag() == kLinkTag && value->getValue() != 0)
	{
		IPtr<UTipExController> keep(this);
		if(UToolTipHandler* handler = UToolTipHandler::instance(false))
			handler->openLink(item);
		return;
	}
	UValueContainer::update(changed, message);
}

} // namespace Quillmark
