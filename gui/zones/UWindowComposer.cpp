/*
 * Runs the check boxes that show or hide the parts of a window layout. A description read from
 * skin nodes lists the items; the controller numbers them per side and gives them show and title
 * values, which the popup's check boxes find by name. A show value may live in the surrounding
 * controller instead, so lookups go through getValue and not straight to the container. A switched
 * value comes back through update, which clears the rest of its exclusive group and tells the
 * surrounding controller that the layout changed.
 */
#include "gui/zones/UWindowComposer.h"

#include "base/FMessage.h"
#include "base/values/StringValue.h"
#include "gui/skin/FTagNode.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UView.h"

#include <cstdio>
#include <cstring>

namespace Quillmark {

namespace UWindowComposerDetail {

const SkinKeyword kLocationTable[] = {{"center", 0x1}, {"top", 0x2},    {"left", 0x4}, {"right", 0x8},
                                      {"bottom", 0x10}, {"inner", 0x20}, {nullptr, 0}};
const SkinKeyword kStyleTable[] = {{"optional", 0x1},         {"default-show", 0x2}, {"sizable", 0x4},
                                   {"attach-invert", 0x8},    {"resize", 0x10},      {"adjust-windowpos", 0x20},
                                   {"no-checkbox", 0x40},     {nullptr, 0}};

std::string textOf(const char8* text)
{
	return text ? std::string(text) : std::string();
}

// One column of check boxes of the setup popup.
std::string column(const char* side)
{
	// The side goes in three times and must give the names takeItemsOn makes: for "top" and index
	// 2 these are show-top2 and title-top2. The condition on the title name leaves out a box whose
	// title was never made.
	char text[512];
	std::snprintf(text, sizeof(text),
	              "<rowcol style='vertical|equalsize' spacing='0,0,10,0'><for variable='[i]' range='0,10'>"
	              "<variant condition='title-%s[i]'><control class='surface::checkbox' name='show-%s[i]' "
	              "title='title-%s[i]' data='window-composer-checkbox'/></variant></for></rowcol>",
	              side, side, side);
	return text;
}

// The setup popup that a skin without a "WindowComposer" template gets.
std::string builtInTemplate()
{
	// The controller name in this text is the one the constructor compares with before it parses
	// the template.
	return "<skin><templates><template name='WindowComposer'>"
	       "<view name='surface::popuptitledframe' title='Setup Window Layout'>"
	       "<controller name='window-composer'><locale unit-size='6,1'>"
	       "<rowcol style='vertical|equalsize|table' spacing='10,10,0,0'>"
	       "<rowcol style='horizontal|equalsize'><view/>" +
	       column("top") +
	       "<view/></rowcol>"
	       "<rowcol style='horizontal|equalsize'>" +
	       column("left") + "<view/>" + column("right") +
	       "</rowcol>"
	       "<rowcol style='horizontal|equalsize'><view/>" +
	       column("bottom") +
	       "<view/></rowcol>"
	       "</rowcol></locale></controller></view></template></templates></skin>";
}

const char* sideName(int32 side)
{
	switch(side)
	{
		case UWindowComposerItem::kTop:
			return "top";
		case UWindowComposerItem::kLeft:
			return "left";
		case UWindowComposerItem::kRight:
			return "right";
		case UWindowComposerItem::kBottom:
			return "bottom";
		// Locations other than the four sides give null, and takeItemsOn then skips the item.
		default:
			return nullptr;
	}
}

} // namespace UWindowComposerDetail

// ---- items and description ----

UWindowComposerItem* UWindowComposerItem::fromNode(const FTagItemNode& node)
{
	using namespace UWindowComposerDetail;
	int32 location = 0;
	// Tested before anything is allocated: a node whose location does not parse yields no item,
	// and the description passes over it.
	if(!parseKeywordFlags(node.getAttribute("location"), kLocationTable, location))
		return nullptr;
	auto* item = new UWindowComposerItem;
	item->location = location;
	// The result is ignored on purpose of the flow: a style that does not parse does not reject
	// the item.
	parseKeywordFlags(node.getAttribute("style"), kStyleTable, item->style);
	item->name = textOf(node.getName());
	// An item without a name goes by its template's name.
	if(item->name.empty())
		item->name = textOf(node.getAttribute("template"));
	item->title = String(node.getTitle().getUtf16());
	item->exclusive = textOf(node.getAttribute("exclusive"));
	item->condition = textOf(node.getAttribute("condition"));
	item->controllerName = textOf(node.getAttribute("controller"));
	item->separatorValue = textOf(node.getAttribute("separator-value"));
	item->value = textOf(node.getAttribute("value"));
	item->titleKey = textOf(node.getAttribute("title"));
	return item;
}

UWindowComposerDescription* UWindowComposerDescription::fromNode(const FTagNode& node)
{
	auto* description = new UWindowComposerDescription;
	description->name = UWindowComposerDetail::textOf(node.findAttribute("controller-id"));
	for(FTagNode* child : node.getChildren())
		if(child && child->getKind() == kSkinItem)
			if(UWindowComposerItem* item = UWindowComposerItem::fromNode(static_cast<const FTagItemNode&>(*child)))
			{
				// The list keeps a counted reference of its own, so the one from new is given back
				// right after.
				description->addItem(item);
				item->release();
			}
	return description;
}

void UWindowComposerDescription::addItem(UWindowComposerItem* item)
{
	if(item)
		items.emplace_back(item);
}

UWindowComposerItem* UWindowComposerDescription::getItem(int32 index) const
{
	return index >= 0 && index < countItems() ? items[size_t(index)].get() : nullptr;
}

UWindowComposerItem* UWindowComposerDescription::findItemByShowName(const std::string& showName) const
{
	// Items that takeItemsOn left out keep an empty showName, so an empty argument could match one
	// of them; pass a real name.
	for(const auto& item : items)
		if(item->showName == showName)
			return item.get();
	return nullptr;
}

// ---- controller ----

UWindowComposerController::UWindowComposerController(UWindowComposerDescription* description, IController* outer)
: description(description), values(owned(new UValueContainer))
{
	// The outer controller has to be set first, because takeItemsOn asks it for values and flags.
	setOuter(outer);
	if(this->description)
	{
		UIWizard* wizard = UIWizard::getCurrentWizard();
		UIDescription* skin = wizard ? wizard->getDescription() : nullptr;
		// The built-in popup is parsed only for a description of this name and only when the skin
		// brings no template of its own, so a skin's version wins.
		if(this->description->getName() == "window-composer" && wizard && (!skin || !skin->getTemplate(kBuiltInTemplate)))
			wizard->parseDescription(UWindowComposerDetail::builtInTemplate().c_str());
		takeItemsOn();
		if(IController* surrounding = getOuter())
			surrounding->setObject(self(), this->description->getName().c_str(), false);
	}
}

UWindowComposerController::UWindowComposerController(const UWindowComposerController& other)
: FController(other), description(other.description), values(owned(new UValueContainer))
{
	// The description is shared, and with it the show names, so copied entries are found under the
	// same names. The copy does not enter itself in the surrounding controller, where the original
	// stays registered.
	setOuter(other.getOuter());
	// The copy's values are its own: its changes reach the copy, never the original.
	for(const UValueContainer::Entry& entry : other.values->getValues())
	{
		Binding::Value* copy = castTo<Binding::StringValue>(entry.value)
		                           ? values->addStringValue(self(), entry.value->getTag(), entry.name.c_str())
		                           : values->addValue(self(), entry.value->getTag(), entry.name.c_str());
		// Taken over quietly: a commit would let the copy's exclusive groups act on the way.
		if(auto* text = castTo<Binding::StringValue>(entry.value))
		{
			String wide = text->getText();
			wide.toWideString();
			static_cast<Binding::StringValue*>(copy)->setString(wide.text16());
		}
		else if(copy)
			copy->setValue(entry.value->getValue());
	}
}

// The entry is cleared only while it still points to this object, so a dying copy leaves the
// original's registration alone.
UWindowComposerController::~UWindowComposerController()
{
	// The surrounding controller must not keep naming a controller that is gone.
	if(IController* surrounding = getOuter())
		if(description && surrounding->getObject(description->getName().c_str()) == self())
			surrounding->setObject(nullptr, description->getName().c_str(), false);
}

void UWindowComposerController::setOuter(IController* controller)
{
	outer = controller;
	outerGuard = {};
	// The guard watches the FController behind the interface, and getOuter gives null once that is
	// gone. An outer controller of another kind gets no guard and must outlive this one.
	if(FController* object = controller ? objectCast<FController>(controller) : nullptr)
		outerGuard = Core::ReferencePtr<Core::WeakAddressRef>::adopt(
		    Core::WeakAddressRef::add(static_cast<const void*>(object)));
}

IController* UWindowComposerController::getOuter() const
{
	if(outerGuard && !outerGuard->isAlive())
		return nullptr;
	return outer;
}

Binding::Value* UWindowComposerController::outerValue(const std::string& name)
{
	IController* surrounding = getOuter();
	return surrounding && !name.empty() ? surrounding->getValue(name.c_str()) : nullptr;
}

void UWindowComposerController::takeItemsOn()
{
	using namespace UWindowComposerDetail;
	int32 counts[0x20] = {};
	for(int32 index = 0; index < description->countItems(); index++)
	{
		UWindowComposerItem& item = *description->getItem(index);
		if(!item.takesPart())
			continue;
		const char* side = sideName(item.getSide());
		if(!side)
			continue;
		// The number is taken before the condition is checked, so a hidden item still uses one up.
		// If the first of two top items fails its condition, the second is still show-top1 and
		// title-top1, and title-top0 does not exist.
		int32 n = counts[item.getSide()]++;
		char showName[64];
		char titleName[64];
		std::snprintf(showName, sizeof(showName), "show-%s%d", side, int(n));
		std::snprintf(titleName, sizeof(titleName), "title-%s%d", side, int(n));
		item.showName = showName;
		// A value of the surrounding controller is used directly; an own one is made only when
		// that is missing.
		Binding::Value* show = outerValue(item.value);
		if(!show)
			show = values->addValue(self(), 0, showName);
		IController* surrounding = getOuter();
		// A failed condition leaves the show value in place but gives no default and no title,
		// hence no check box in the built-in popup.
		if(surrounding && !item.condition.empty() && !surrounding->getFlag(item.condition.c_str()))
			continue;
		if((item.style & UWindowComposerItem::kDefaultShow) && show)
			show->setValue(1);
		if(!(item.style & UWindowComposerItem::kNoCheckbox))
		{
			auto* title = static_cast<Binding::StringValue*>(values->addStringValue(self(), 0, titleName));
			String text = item.title;
			// The conversion comes first because setString is fed from the wide text.
			text.toWideString();
			title->setString(text.text16());
		}
	}
}

Binding::Value* UWindowComposerController::getValue(const char8* name)
{
	// The surrounding controller may pass an unknown name back to this one. The flag ends such a
	// circle: the inner call returns null.
	if(inLookup || !name || !description)
		return nullptr;
	inLookup = true;
	Binding::Value* found = values->getValue(name);
	if(!found)
		for(int32 index = 0; index < description->countItems(); index++)
		{
			// An item answers to two names. With value "x" and show name show-left0, both lead to
			// the outer "x" if it exists; otherwise "x" leads to the own show-left0, which the
			// search above finds under its own name.
			UWindowComposerItem& item = *description->getItem(index);
			if(!item.value.empty() && item.value == name)
			{
				found = outerValue(name);
				if(!found)
					found = values->getValue(item.showName.c_str());
				break;
			}
			if(!item.showName.empty() && item.showName == name)
			{
				found = outerValue(item.value);
				break;
			}
		}
	inLookup = false;
	return found;
}

Binding::Value* UWindowComposerController::findShowValue(const UWindowComposerItem& item)
{
	return item.showName.empty() ? nullptr : getValue(item.showName.c_str());
}

// No surrounding controller or an empty condition counts as fulfilled, the same rule takeItemsOn
// applies.
bool UWindowComposerController::conditionHolds(const UWindowComposerItem& item)
{
	IController* surrounding = getOuter();
	return !surrounding || item.condition.empty() || surrounding->getFlag(item.condition.c_str());
}

void UWindowComposerController::update(CmObject* changed, int32 message)
{
	auto* value = castTo<Binding::Value>(changed);
	if(!value || !description)
		return FController::update(changed, message);
	const char8* name = values->getValueName(value);
	// Title values and values unknown to the container match no item and end here without a
	// message.
	UWindowComposerItem* item = name ? description->findItemByShowName(name) : nullptr;
	if(!item)
		return;
	// Edits and notifications below may release the last outside reference to this controller.
	IPtr<UWindowComposerController> keep(this);
	// Only switching on clears the group. An edit to 0 that comes back into update skips this
	// loop, so two items of a group cannot switch each other in turns.
	if(value->getValue() != 0 && !item->exclusive.empty())
		for(int32 index = 0; index < description->countItems(); index++)
		{
			UWindowComposerItem& other = *description->getItem(index);
			if(&other == item || other.exclusive != item->exclusive || other.showName.empty())
				continue;
			// Only own values: a show value of the surrounding controller is left alone.
			Binding::Value* otherValue = values->getValue(other.showName.c_str());
			if(otherValue && otherValue->getValue() != 0)
				otherValue->performEdit(0);
		}
	if(IController* surrounding = getOuter())
	{
		IPtr<FMessage> changedMessage = owned(new FMessage(kLayoutChanged));
		surrounding->notify(changedMessage);
	}
}

UView* UWindowComposerController::verifyView(UView* view, FViewNode* node)
{
	const char8* data = node ? node->findAttribute("data") : nullptr;
	// Views whose node lacks the check box mark pass through unchanged.
	if(!view || !data || std::strcmp(data, kCheckboxData) != 0)
		return view;
	// The node's title is a key and not yet the text to show: title-top[i] becomes title-top2 in
	// the round for 2, and getValue finds the string stored under it. An unknown key leaves the
	// view as it was.
	std::string key = node->getTitle().getText8();
	if(UIWizard* wizard = UIWizard::getCurrentWizard())
		if(const char8* substituted = wizard->substituteVariables(key.c_str(), false))
			key = substituted;
	if(Binding::Value* value = getValue(key.c_str()))
	{
		String text;
		value->toString(text);
		text.toWideString();
		view->setName(text.text16() ? text.text16() : u"");
		// The new text may differ in length from the key, so the size is fitted after the name is
		// set.
		view->sizeToFit(0, 0);
	}
	return view;
}

} // namespace Quillmark
