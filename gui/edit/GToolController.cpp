/*
 * Keeps the selected tool as a position in the tool list and carries every selection through one
 * value. Edits of toolValue come back to update, which gives the tool to the provider and sets the
 * named switch values to match. Those switches, menu commands, keys and restored state all work
 * out a position and edit that value. The list is collected anew for each request, so positions
 * hold only while the provider's tools and the order stay the same. resetTools fits the value's
 * maximum to the list and has to run before restoreToolState, which refuses positions beyond it.
 */
#include "gui/edit/GToolController.h"

#include "archive/FAttributes.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/values/IntValue.h"
#include "components/TranslatedString.h"
#include "gui/app/UController.h"
#include "gui/controls/URadioGroup.h"
#include "gui/controls/UValueContainer.h"
#include "gui/edit/GTool.h"
#include "gui/edit/GToolButton.h"
#include "gui/edit/GToolPopup.h"
#include "gui/edit/IToolProvider.h"
#include "gui/menus/UMenu.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/preferences/StandardPreferenceTexts.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/UPropertyCollection.h"
#include "gui/undo/GAction.h"
#include "gui/values/ValueProxy.h"
#include "gui/views/Informer.h"
#include "gui/views/ViewContextMenu.h"

#include <cstring>

namespace Quillmark {

namespace {

// One order for the whole process, shared by all controllers.
std::vector<std::string>& toolOrder()
{
	static std::vector<std::string> names;
	return names;
}

bool isTool(CmObject* object)
{
	return object && object->isTypeOf(GTool::kClassName, true);
}

// Shared by all controllers, so a right click handled by one is also seen by another that gets the
// "ContextMenu" message.
bool& rightClickFlag()
{
	static bool handling = false;
	return handling;
}

const TranslatedString& toolboxTitle()
{
	static const TranslatedString title(u"Show Toolbox on Right-Click", "GToolController");
	return title;
}

// A preference of the path; the default when unset or without a manager.
bool boolPreference(const Preferences::Path& path, bool fallback)
{
	Preferences::IManager* manager = Preferences::getManager();
	std::optional<Preferences::Value> value = manager ? manager->getValue(path) : std::nullopt;
	// A stored value that is not a bool counts as unset.
	return value && value->is<bool>() ? value->getBool() : fallback;
}

} // namespace

GToolController::GToolController(IToolProvider* provider)
: provider(provider), toolValue(new Binding::IntValue(0, 0)), linkValue(new Binding::Value)
{
	// The controller listens to its own values; this is what leads an edit to update.
	toolValue->setListener(listenerFace(), kToolValueTag, false);
	linkValue->setListener(listenerFace(), kLinkValueTag, false);
}

GToolController::~GToolController()
{
	// The messenger holds no receiver: a "Select Tool" still queued must not reach a freed one.
	if(FMessenger* messenger = FMessenger::instance())
	{
		// Messages are matched by receiver address, and the controller's two faces may have
		// different ones, so both are cleared.
		messenger->removeMessages(listenerFace());
		messenger->removeMessages(static_cast<IToolAccess*>(this));
	}
	// Views may still hold these values after the controller is gone, so the listener is taken out
	// before the references are given up.
	toolValue->setListener(nullptr, kToolValueTag, false);
	linkValue->setListener(nullptr, kLinkValueTag, false);
	for(auto& entry : toolValues)
		entry.second->setListener(nullptr, 0, false);
	toolValues.clear();
	proxies.reset();
	toolValue->release();
	linkValue->release();
	linked.reset();
}

tresult GToolController::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IToolAccess)
	return FController::queryInterface(iid, obj);
}

// ---- collecting ----

bool GToolController::collectTools(CmContainer& list, bool includeHidden)
{
	// Tools named in the order come first, the rest follow as the provider gave them. With the
	// order B, X and the tools A, B, C the list is B, A, C; the unknown X is skipped.
	CmLinkedList provided;
	if(provider)
		provider->collectTools(provided, includeHidden);
	for(const std::string& name : toolOrder())
		for(int32 i = 0; i < provided.count(); ++i)
			if(GTool* tool = toolAt(provided, i); tool && tool->getName() && name == tool->getName())
			{
				list.add(tool);
				// Taken out so that the last loop does not add the tool a second time.
				provided.removeAt(i);
				break;
			}
	for(int32 i = 0; i < provided.count(); ++i)
		list.add(provided.at(i));
	return list.count() > 0;
}

int32 GToolController::countTools(bool includeHidden)
{
	CmLinkedList tools;
	collectTools(tools, includeHidden);
	return tools.count();
}

void GToolController::collectAll(CmLinkedList& tools)
{
	// Hidden tools are included, because the tool value counts them too. A list without them would
	// shift every position behind a hidden one.
	collectTools(tools, true);
}

GTool* GToolController::toolAt(const CmContainer& tools, int32 index)
{
	if(index < 0 || index >= tools.count())
		return nullptr;
	CmObject* object = tools.at(index);
	// The type test makes the cast valid, and an entry that is no tool gives null like a position
	// out of range. Loops over the list therefore test the result.
	return isTool(object) ? static_cast<GTool*>(object) : nullptr;
}

int32 GToolController::positionOfName(const CmContainer& tools, const char8* name)
{
	for(int32 i = 0; i < tools.count(); ++i)
		if(GTool* tool = toolAt(tools, i); tool && name && tool->getName() && std::strcmp(tool->getName(), name) == 0)
			return i;
	return -1;
}

// ---- selecting ----

void GToolController::setTool(GTool* tool)
{
	// The provider gets the new tool before toolChanged has it renew the cursor, which depends on
	// that tool.
	if(provider)
		provider->setTool(tool);
	toolChanged();
}

void GToolController::selectTool(int32 index)
{
	// Nothing happens when the position is already selected. The edit otherwise runs through
	// update and refreshToolValues to setTool.
	if(toolValue->getValue() != index)
		toolValue->performEdit(index);
}

void GToolController::selectToolOfClass(const char8* className)
{
	selectTool(indexOfToolClass(className));
}

void GToolController::setCurrentToolOption(int32 optionIndex)
{
	GTool* tool = getSelectedTool();
	// Goes on through update so that the provider hears of the new option and the switches are
	// refreshed.
	if(tool && tool->getCurrentOptionIndex() != optionIndex)
	{
		tool->setCurrentOptionByIndex(optionIndex);
		update(tool, 1);
	}
}

void GToolController::toolChanged()
{
	if(provider)
		provider->updateToolCursor();
	for(auto& entry : toolValues)
		entry.second->deferUpdate(1);
}

GTool* GToolController::getSelectedTool()
{
	CmLinkedList tools;
	collectAll(tools);
	// The answer follows the value, not the provider's tool, and is null when the position has no
	// tool.
	return toolAt(tools, toolValue->getValue());
}

int32 GToolController::indexOfToolClass(const char8* className)
{
	CmLinkedList tools;
	collectAll(tools);
	for(int32 i = 0; i < tools.count(); ++i)
		if(tools.at(i) && className && tools.at(i)->isA(className))
			return i;
	// An unknown class gives the first tool, so selectToolOfClass then selects that one.
	return 0;
}

GTool* GToolController::findTool(const char8* name)
{
	CmLinkedList tools;
	collectAll(tools);
	return toolAt(tools, positionOfName(tools, name));
}

void GToolController::resetTools()
{
	CmLinkedList tools;
	collectAll(tools);
	// Five tools give the maximum 4. setValue does not notify this controller, so the provider is
	// not handed a tool here.
	toolValue->setMax(tools.count() - 1);
	toolValue->setValue(0);
}

void GToolController::refreshToolValues()
{
	CmLinkedList tools;
	collectAll(tools);
	GTool* selected = toolAt(tools, toolValue->getValue());
	// Without a tool at the position the provider keeps what it has, and the switches below all go
	// off.
	if(selected)
		setTool(selected);
	const char8* selectedName = selected ? selected->getName() : nullptr;
	// While the link is active and its first tool is selected, the switches of both linked tools
	// are on.
	const bool pair = selected && isLinkActive() && selectedName && linked->first == selectedName;
	for(auto& [name, value] : toolValues)
	{
		const bool on = (selectedName && name == selectedName) || (pair && name == linked->second);
		// setValue tells dependents only, not the listener: nothing selects again.
		value->setValue(on ? 1 : 0);
	}
}

void GToolController::commitIndex(int32 index)
{
	// Edits without comparing first, unlike selectTool.
	toolValue->performEdit(index);
}

int32 GToolController::linkedTarget(const CmContainer& tools, int32 index) const
{
	if(!isLinkActive())
		return index;
	GTool* tool = toolAt(tools, index);
	// The second tool of an active link is never selected itself; the first stands for it. With
	// the link Range and Select at positions 1 and 0, 0 becomes 1. If the first tool is not in the
	// list, the position stays.
	if(tool && tool->getName() && linked->second == tool->getName())
	{
		const int32 first = positionOfName(tools, linked->first.c_str());
		return first >= 0 ? first : index;
	}
	return index;
}

void GToolController::update(CmObject* sender, int32 message)
{
	if(!sender)
		return;
	// Whatever runs from here may replace tools or values: the sender stays meanwhile.
	IPtr<CmObject> keep(sender);
	if(sender == static_cast<CmObject*>(linkValue))
	{
		linkActiveChanged(linkValue->getValue() == 1);
		return;
	}
	if(sender == static_cast<CmObject*>(toolValue))
	{
		// Other notices of the value are dropped, since selecting again on them would repeat work.
		if(message == 1)
			refreshToolValues();
		return;
	}
	// A tool's own change reaches the provider first, then the cursor and the switches.
	if(isTool(sender))
	{
		if(provider)
			provider->toolChanged(static_cast<GTool*>(sender));
		toolChanged();
		return;
	}
	for(auto& [name, value] : toolValues)
		if(value.get() == sender)
		{
			CmLinkedList tools;
			collectAll(tools);
			// Looked up by name on every click, because the position from when the value was made
			// may no longer fit.
			int32 position = positionOfName(tools, name.c_str());
			if(isLinkActive() && name == linked->second)
				position = positionOfName(tools, linked->first.c_str());
			// A switch whose tool is gone selects the first tool.
			commitIndex(position < 0 ? 0 : position);
			// Must leave the loop here: the commit runs foreign code that may add to toolValues,
			// which would invalidate the iteration.
			return;
		}
}

FUnknown* GToolController::getObject(const char8* name)
{
	if(!name)
		return nullptr;
	// Names are tried in a fixed sequence: the two own values, switches already made, tools,
	// proxies, then the base class. A proxy named like a tool is therefore never reached.
	if(std::strcmp(name, "tool") == 0)
		return toolValue->asUnknown();
	if(std::strcmp(name, "toolLinkActive") == 0)
		return linkValue->asUnknown();
	for(auto& [valueName, value] : toolValues)
		if(valueName == name)
			return value->asUnknown();
	CmLinkedList tools;
	collectAll(tools);
	const int32 position = positionOfName(tools, name);
	if(position >= 0)
	{
		// Made on the first request for a tool's name and kept, so that later requests get the
		// same value and refreshToolValues can set it.
		auto value = owned(new Binding::Value);
		value->setListener(listenerFace(), kFirstToolTag + position, false);
		toolValues.emplace_back(name, value);
		return value->asUnknown();
	}
	if(proxies)
		if(Binding::Value* proxy = proxies->getValue(name))
			return proxy->asUnknown();
	return FController::getObject(name);
}

Binding::Value* GToolController::addValueProxy(Binding::Value* value, const char8* name)
{
	if(!value || !name || !*name)
		return nullptr;
	// The container is made with the first proxy; getObject copes with its absence.
	if(!proxies)
		proxies = owned(new UValueContainer);
	return proxies->registerValue(new Binding::ValueProxy(value), name);
}

UView* GToolController::createView(FViewNode* node, UIDescription* description)
{
	if(!node || std::strcmp(node->getName(), "toolGroup") != 0)
		return nullptr;
	CmLinkedList tools;
	collectAll(tools);
	if(tools.count() == 0)
		return nullptr;
	if(!description)
		if(UIWizard* wizard = UIWizard::getCurrentWizard())
			description = wizard->getDescription();
	IPtr<UPropertyCollection> frames = owned(description ? description->getPropertyCollection("GoneAway") : nullptr);
	if(!frames)
		return nullptr;
	auto frameBitmap = [&](const char8* which) { return description->getBitmap(frames->getPropertyValue(which, 0)); };
	// The group is driven by toolValue itself, so pressing a button edits the selection directly,
	// without a named switch value.
	auto* group = new URadioGroup(node->getRect(), nullptr, toolValue, 1, -1);
	// The last visible button is framed "right" and takes its size from that frame.
	int32 lastVisible = -1;
	for(int32 i = 0; i < tools.count(); ++i)
		if(GTool* tool = toolAt(tools, i); tool && !(tool->getFlags() & GTool::kHidden))
			lastVisible = i;
	int32 visible = 0;
	for(int32 i = 0; i < tools.count(); ++i)
	{
		GTool* tool = toolAt(tools, i);
		if(!tool)
			continue;
		const bool hidden = (tool->getFlags() & GTool::kHidden) != 0;
		// Three visible tools are framed left, middle and right. A single visible one gets
		// "right", since the test for the last comes first.
		const char8* which = i == lastVisible || visible == tools.count() - 1 ? "right"
		                     : visible == 0 && !hidden                        ? "left"
		                                                                      : "middle";
		UBitmap* frame = frameBitmap(which);
		Rect rect;
		GToolButton::getButtonRect(frame, rect);
		// The button takes this reference over and releases it in its destructor.
		tool->addRef();
		auto* button = new GToolButton(rect, frame, tool, 0, nullptr);
		if(hidden)
			// Keeps the positions of the buttons those of the tool value.
			button->setRect(Rect(rect.left, rect.top, rect.left, rect.top), false);
		else
			++visible;
		group->addView(button);
	}
	group->sizeToFit(0, 0);
	return group;
}

bool GToolController::getFlag(const char8* name)
{
	if(name && std::strcmp(name, "hasLinkedSelectTools") == 0)
		return hasLinkedSelectTools();
	return FController::getFlag(name);
}

void GToolController::addToolMenuItems(UMenu* menu)
{
	CmLinkedList tools;
	collectAll(tools);
	if(!menu || tools.count() < 2)
		return;
	for(int32 i = 0; i < tools.count(); ++i)
		if(GTool* tool = toolAt(tools, i); tool && !(tool->getFlags() & GTool::kHidden))
		{
			UBitmap* icon = tool->getIconBitmap();
			// The command has the category "Tool" and the tool's name, which is what notify and
			// interpretToolCommand later look up.
			menu->addCommand("Tool", tool->getName(), tool->getDefaultTitle(), -1, 0,
			                 icon ? UMenuItem::Icon(icon) : UMenuItem::Icon());
		}
}

// ---- linked select tools ----

void GToolController::setLinkActive(bool active)
{
	// The edit leads to linkActiveChanged, so the link and the value shown in the interface change
	// together. Without linked tools nothing happens.
	if(linked && isLinkActive() != active)
		linkValue->performEdit(active ? 1 : 0);
}

void GToolController::setLinkedSelectTools(const char8* firstName, const char8* secondName, ILinkCallback* callback)
{
	auto record = std::make_unique<LinkedTools>();
	record->first = firstName ? firstName : "";
	record->second = secondName ? secondName : "";
	record->callback.reset(callback);
	// Replaces an earlier link entirely, its callback included.
	linked = std::move(record);
}

void GToolController::linkActiveChanged(bool active)
{
	if(!linked || linked->active == active)
		return;
	// Recorded before the tools are touched, because refreshToolValues and selectTool already
	// depend on the new state.
	linked->active = active;
	CmLinkedList tools;
	collectAll(tools);
	GTool* selected = toolAt(tools, toolValue->getValue());
	if(!selected)
		return;
	const int32 first = positionOfName(tools, linked->first.c_str());
	// With the first tool selected, only the second one's switch has to follow. Otherwise
	// switching the link on moves the selection to the first tool, while switching it off leaves
	// the selection alone.
	if(selected->getName() && linked->first == selected->getName())
		refreshToolValues();
	else if(active && first >= 0)
		selectTool(first);
	// Tested again, since the selection above runs foreign code that may have set another link.
	if(linked && linked->callback)
		linked->callback->linkChanged(this, active);
}

// ---- commands ----

int32 GToolController::notify(FMessage* message)
{
	if(!message)
		return 0;
	IPtr<GToolController> keep(this);
	// A context menu that the right click opens itself gets nothing from here.
	if(message->nameEquals("ContextMenu") && rightClickFlag())
		return -1;
	// "CanInterpret" takes the same path as "Interpret" but changes nothing; it just learns
	// whether the command would be accepted.
	const bool interpret = message->nameEquals("Interpret");
	if(interpret || message->nameEquals("CanInterpret"))
	{
		auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute));
		if(action && action->getCategory().compare(String("Tool")) == 0)
		{
			if(action->getName().compare(String(kPopupTools)) == 0)
			{
				// The command toggles: with a popup open it closes that one and opens no other.
				if(interpret && !GToolPopup::closeOpenPopup())
					GToolPopup::open(this, false, nullptr, kPopupTemplate);
				return 1;
			}
			return interpretToolCommand(action, !interpret) ? 1 : 0;
		}
		return FController::notify(message);
	}
	if(message->nameEquals(kSelectTool))
	{
		selectTool(int32(message->getInt("Index")));
		return 1;
	}
	// An answer of 0 means that the click was not taken, and the base class gets it.
	if(message->nameEquals(kRightMouseClick))
		if(int32 answer = handleRightClick(message))
			return answer;
	return FController::notify(message);
}

int32 GToolController::handleRightClick(FMessage* message)
{
	if(!provider || !provider->hasToolChoice())
		return 0;
	const bool preference = showsToolboxOnRightClick();
	const bool modifier = UController::instance().getModifiers() != 0;
	// The modifier reverses the preference. Switched on, a plain click opens the toolbox and one
	// with a modifier does not; switched off, it is the other way round.
	if(preference == modifier)
		return 0;
	UView* view = castTo<UView>(message->getObject("MouseView"));
	IPtr<UView> keepView(view);
	// Cleared on every way out, also when a handler below opens another right click.
	struct Flag
	{
		// The earlier value is put back instead of false, so that an inner right click does not
		// end the outer one's handling.
		bool before = rightClickFlag();
		Flag() { rightClickFlag() = true; }
		~Flag() { rightClickFlag() = before; }
	} flag;
	// The view's own context menu has precedence, and the toolbox opens when there was none. The
	// click counts as handled either way.
	if(!popupViewContextMenu(view, true))
		GToolPopup::open(this, true, view, kPopupTemplate);
	return 1;
}

bool GToolController::isHandlingRightClick()
{
	return rightClickFlag();
}

const Preferences::Path& GToolController::toolboxPreferencePath()
{
	static const Preferences::Path path = [] {
		Preferences::Path result;
		result.setCategory(Preferences::preferenceText(Preferences::PreferenceText::editingCategory))
		    .setPage(Preferences::preferenceText(Preferences::PreferenceText::generalPage))
		    .setName(toolboxTitle());
		return result;
	}();
	return path;
}

void GToolController::registerToolboxPreference()
{
	Preferences::IManager* manager = Preferences::getManager();
	// Does nothing when the preference exists, so several controllers may call this in turn.
	if(!manager || manager->findPreference(toolboxPreferencePath()))
		return;
	// The default is the same true that showsToolboxOnRightClick assumes while nothing is
	// registered.
	Preferences::Definition definition{Preferences::Value(true)};
	definition.defaultsGroup = Preferences::SettingsNames::kEditorSection;
	definition.defaultsKey = Preferences::SettingsNames::kPopupToolbox;
	definition.keyCommandName = "Tools - Show Toolbox on Right-Click";
	manager->addPreference(definition, toolboxPreferencePath());
}

void GToolController::setShowToolboxOnRightClick(bool on)
{
	if(Preferences::IManager* manager = Preferences::getManager())
		manager->setValue(toolboxPreferencePath(), Preferences::Value(on));
}

bool GToolController::showsToolboxOnRightClick()
{
	return boolPreference(toolboxPreferencePath(), true);
}

bool GToolController::interpretToolCommand(GAction* action, bool checkOnly)
{
	CmLinkedList tools;
	collectAll(tools);
	GTool* current = provider ? provider->getTool() : nullptr;
	if(tools.count() == 0 || !current)
		return false;
	int32 currentIndex = -1;
	// The current tool is found by its exact class name rather than by its address, so of two
	// tools of one class the first is taken.
	for(int32 i = 0; i < tools.count() && currentIndex < 0; ++i)
		if(tools.at(i) && tools.at(i)->isA(current->isA()))
			currentIndex = i;
	if(currentIndex < 0)
		return false;

	const std::string name = String(action->getName()).text8();
	int32 target = -1;
	// Names are read in sequence: next or previous, "Tool " with a number from 1 to 10, a tool's
	// name, and last an option key. "Tool 3" is the third numbered tool, while "Tool 11" is looked
	// up as an ordinary name.
	if(name == "Next Tool")
		target = nextToolIndex(currentIndex);
	else if(name == "Previous Tool")
		target = previousToolIndex(currentIndex);
	else if(name.rfind("Tool ", 0) == 0 && name.size() > 5 && name.find_first_not_of("0123456789", 5) == std::string::npos &&
	        std::stoi(name.substr(5)) >= 1 && std::stoi(name.substr(5)) <= 10)
		target = toolIndexForNumber(std::stoi(name.substr(5)));
	else
	{
		target = positionOfName(tools, name.c_str());
		if(target < 0)
			return selectToolOptionByKey(action, checkOnly);
	}
	// Everything above only reads, so a check ends here without having changed the selection.
	if(checkOnly)
		return true;

	GTool* currentTool = toolAt(tools, currentIndex);
	GTool* targetTool = toolAt(tools, target);
	// From the first linked tool, the second one's command would be led back to the first and do
	// nothing. It steps through the second tool's options instead.
	const bool pairCycle = isLinkActive() && currentTool && targetTool && currentTool->getName() &&
	                       targetTool->getName() && linked->first == currentTool->getName() &&
	                       linked->second == targetTool->getName();
	// Calling the tool that is already current switches to its next option.
	if(target == currentIndex || pairCycle)
	{
		if(targetTool)
			cycleOptions(targetTool, action);
	}
	else
		commitIndex(linkedTarget(tools, target));
	return true;
}

void GToolController::cycleOptions(GTool* tool, GAction* action)
{
	const int32 count = tool->countOptions();
	if(count < 2)
		return;
	IPtr<GTool> keep(tool);
	// Wraps around: with three options, 2 is followed by 0. Without a current option, -1 also
	// leads to 0.
	tool->setCurrentOptionByIndex((tool->getCurrentOptionIndex() + 1) % count);
	update(tool, 1);
	String title;
	// The new mode is announced for key commands only, as a choice by mouse has no key command,
	// and only while the preference allows it.
	if(boolPreference(Preferences::warnToolModeSwitchPath(), true) && action && action->getKeyCommand() != 0 &&
	   tool->getDisplayTitle(title))
		UI::Informer::inform(UI::Informer::Message(title).setPlacement4().setDuration(kOptionMessageMilliseconds));
}

bool GToolController::selectToolOptionByKey(GAction* action, bool checkOnly)
{
	const std::string key = String(action->getName()).text8();
	CmLinkedList tools;
	collectAll(tools);
	// The first tool that has the key wins when several do.
	for(int32 i = 0; i < tools.count(); ++i)
		if(GTool* tool = toolAt(tools, i); tool && tool->selectOptionByKey(key, true))
		{
			if(checkOnly)
				return true;
			IPtr<GTool> keep(tool);
			// The tool is selected before its option changes, so the provider already works with
			// it when the option is announced.
			commitIndex(linkedTarget(tools, i));
			tool->selectOptionByKey(key, false);
			update(tool, 1);
			return true;
		}
	return false;
}

bool GToolController::isCyclableTool(const CmContainer& tools, int32 index) const
{
	GTool* tool = toolAt(tools, index);
	if(!tool || (tool->getFlags() & GTool::kNotNumbered))
		return false;
	// The second tool of an active link is passed over. Stepping onto it would be led back to the
	// first, and cycling would never get beyond the pair.
	return !(isLinkActive() && tool->getName() && linked->second == tool->getName());
}

int32 GToolController::nextToolIndex(int32 current)
{
	CmLinkedList tools;
	if(!collectTools(tools, true))
		return current;
	const int32 count = tools.count();
	// Tries every other position once and wraps: with five tools, 4 is followed by 0. When none
	// qualifies, the current one stays.
	for(int32 step = 1; step < count; ++step)
		if(const int32 index = (current + step) % count; isCyclableTool(tools, index))
			return index;
	return current;
}

int32 GToolController::previousToolIndex(int32 current)
{
	CmLinkedList tools;
	if(!collectTools(tools, true))
		return current;
	const int32 count = tools.count();
	// The remainder of a negative number is negative in C++, so the count is added: from 0 among
	// five tools, -1 becomes 4.
	for(int32 step = 1; step < count; ++step)
		if(const int32 index = ((current - step) % count + count) % count; isCyclableTool(tools, index))
			return index;
	return current;
}

int32 GToolController::toolIndexForNumber(int32 number)
{
	CmLinkedList tools;
	collectAll(tools);
	int32 counted = 0;
	// Tools marked as not numbered are left out of the count. With A, an unnumbered B and C,
	// number 2 is C at position 2.
	for(int32 i = 0; i < tools.count(); ++i)
		if(GTool* tool = toolAt(tools, i); tool && !(tool->getFlags() & GTool::kNotNumbered) && ++counted == number)
			return i;
	return number;
}

int32 GToolController::getCurrentToolOptionIndex()
{
	GTool* tool = getSelectedTool();
	const int32 index = tool ? tool->getCurrentOptionIndex() : -1;
	// The -1 of a tool without a current option is turned into 0, as is a missing tool.
	return index < 0 ? 0 : index;
}

void GToolController::setToolOrder(const std::vector<std::string>& names)
{
	// Read afresh by collectTools, so a new order moves positions from the next collection on.
	toolOrder() = names;
}

// ---- stored state ----

bool GToolController::storeToolState(FAttributes& attributes)
{
	CmLinkedList tools;
	collectAll(tools);
	for(int32 i = 0; i < tools.count(); ++i)
		if(GTool* tool = toolAt(tools, i); tool && tool->getName())
			attributes.setInt64(tool->getName(), tool->getCurrentOptionIndex());
	attributes.setInt64("SelectedToolIndex", toolValue->getValue());
	if(linked)
		attributes.setInt64("ToolLinkActive", linked->active ? 1 : 0);
	return tools.count() > 0;
}

bool GToolController::restoreToolState(FAttributes& attributes)
{
	int64 stored = 0;
	// The link comes first because switching it on may select its first tool; the stored selection
	// then has the last word.
	if(linked && attributes.getInt64("ToolLinkActive", stored))
		setLinkActive(stored != 0);
	// Without a stored selection the options are not restored either.
	if(!attributes.getInt64("SelectedToolIndex", stored))
		return false;
	CmLinkedList tools;
	collectAll(tools);
	// Stored states are outside data: anything that does not name a selectable tool is the first.
	GTool* tool = stored >= 0 && stored < tools.count() ? toolAt(tools, int32(stored)) : nullptr;
	// With five tools, a stored 9 becomes 0. So does a tool that is flagged to restore the first
	// or that the provider does not accept.
	if(!tool || (tool->getFlags() & GTool::kRestoresFirst) || stored > toolValue->getMax() ||
	   (provider && !provider->acceptsTool(tool)))
		stored = 0;
	if(toolValue->getValue() != int32(stored))
		toolValue->performEdit(int32(stored));
	for(int32 i = 0; i < tools.count(); ++i)
	{
		GTool* each = toolAt(tools, i);
		int64 option = 0;
		if(!each || !each->getName() || !attributes.getInt64(each->getName(), option))
			continue;
		// Out of range does nothing (setCurrentOptionByIndex checks).
		if(option != each->getCurrentOptionIndex() && option >= 0 && option < each->countOptions())
		{
			// The notices below may let the provider drop the tool while it is still in use here.
			IPtr<GTool> keep(each);
			each->setCurrentOptionByIndex(int32(option));
			update(each, 1);
		}
	}
	return true;
}

} // namespace Quillmark
