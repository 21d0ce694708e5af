/*
 * Serves the setup dialog's template by name: values for the two buttons, an object for the preset
 * control, flags, and the item lists. The constructor takes model and owner from the settings
 * controller and registers for notices from the provider, the owner and both button values. Button
 * presses and list changes then arrive in update, which runs the action on the owner's lists and
 * the own one, or recomputes which buttons are enabled. The owner's provider is asked for anew at
 * each use, since the owner can go before the dialog does. The destructor reports usage first and
 * then undoes the registrations.
 */
#include "gui/customsettings/dialog/CustomSettingsConfigurationDialogController.h"

#include "base/ClassFactory.h"
#include "base/ToUtf8String.h"
#include "gui/customsettings/dialog/CustomSettingsConfigurationMatrixDef.h"
#include "gui/customsettings/dialog/CustomSettingsUsageRecorder.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixView.h"
#include "gui/view/UScheme.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UPropertyCollection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Quillmark::CustomSettings {

namespace {

bool nameIs(const char8* name, const char8* expected)
{
	return name && std::strcmp(name, expected) == 0;
}

// Accepts a plain non-negative number and nothing after it: "120" gives 120, while "120px", "-5",
// an empty text or a missing property give the fallback.
int32 intProperty(const FViewNode& node, const char8* name, int32 fallback)
{
	const char8* text = UPropertyCollection::getPropertyValue(node, name, 0);
	if(!text || !*text)
		return fallback;
	char8* end = nullptr;
	const long value = std::strtol(text, &end, 10);
	return end && *end == 0 && value >= 0 && value <= INT32_MAX ? static_cast<int32>(value) : fallback;
}

// Gives 0 for an unknown metric name or when there is no scheme, so callers can subtract the
// result unchecked.
int32 schemeMetric(const char8* name)
{
	const int32 index = UScheme::findMetricIndex(name);
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	return index >= 0 && scheme ? scheme->getMetric(index) : 0;
}

} // namespace

ConfigurationDialogController::ConfigurationDialogController(ControllerImpl* controller)
: provider(owned(new ConfigurationProvider(controller))), showAllValue(owned(new Binding::Value)),
  resetAllValue(owned(new Binding::Value))
{
	// Without a controller, model and owner stay null; the methods below test both before use.
	if(controller)
	{
		model = controller->getModelImpl();
		owner = controller->getOwner();
	}
	provider->addDependent(this);
	if(CmObject* object = owner ? CmObject::fromUnknown(owner) : nullptr)
	{
		watchedOwner = object;
		object->addDependent(this);
	}
	// Not counted: controls may keep the values after the dialog, which the destructor handles.
	showAllValue->setListener(static_cast<IController*>(this), 0, false);
	resetAllValue->setListener(static_cast<IController*>(this), 0, false);
	// Has to come last: it reads the provider and the owner and sets both button values.
	refreshButtonStates();
}

ConfigurationDialogController::~ConfigurationDialogController()
{
	// The report reads the provider and the model's title, so it runs before anything is let go.
	reportUsage();
	provider->removeDependent(this);
	stopWatchingOwner();
	// A value that outlives the dialog must not call back into it. The listener is cleared only
	// while it is still this controller, so one set later by someone else stays.
	for(Binding::Value* value : {showAllValue.get(), resetAllValue.get()})
		if(value->getListener() == static_cast<FUnknown*>(static_cast<IController*>(this)))
			value->setListener(nullptr, 0, false);
	showAllValue = nullptr;
	resetAllValue = nullptr;
	provider = nullptr;
}

void ConfigurationDialogController::stopWatchingOwner()
{
	if(watchedOwner)
		watchedOwner->removeDependent(this);
	watchedOwner = nullptr;
	owner = nullptr;
}

// The false passed below makes the pointer take over the reference that queryInterface added, so
// it is released once, when the caller's pointer goes.
IPtr<IConfigurationProvider> ConfigurationDialogController::ownerProvider() const
{
	IConfigurationProvider* found = nullptr;
	if(!owner || owner->queryInterface(IConfigurationProvider::iid, reinterpret_cast<void**>(&found)) != ResultOk)
		return IPtr<IConfigurationProvider>();
	return IPtr<IConfigurationProvider>(found, false);
}

// A button is enabled as long as at least one list has something for it to do. With the own list
// at its defaults and the owner's changed, isDefault gives true and false, so "resetAll" stays
// enabled.
void ConfigurationDialogController::refreshButtonStates()
{
	IPtr<IConfigurationProvider> other = ownerProvider();
	resetAllValue->setEnabled(!(provider->isDefault() && (!other || other->isDefault())));
	showAllValue->setEnabled(!(provider->allVisible() && (!other || other->allVisible())));
}

Binding::Value* ConfigurationDialogController::getValue(const char8* name)
{
	if(nameIs(name, "showAll"))
		return showAllValue.get();
	if(nameIs(name, "resetAll"))
		return resetAllValue.get();
	return nullptr;
}

FUnknown* ConfigurationDialogController::getObject(const char8* name)
{
	if(!nameIs(name, "Preset") || (model && (model->style & kModelHidePresetControl)))
		return nullptr;
	return provider->getPresetController();
}

bool ConfigurationDialogController::getFlag(const char8* name)
{
	int32 listId = -1;
	if(nameIs(name, "hasTopItems"))
		listId = IConfigurationProvider::kTopList;
	else if(nameIs(name, "hasBottomItems"))
		listId = IConfigurationProvider::kBottomList;
	// An unknown name leaves listId at -1; the owner is then not asked and the flag is false.
	IPtr<IConfigurationProvider> other = listId >= 0 ? ownerProvider() : IPtr<IConfigurationProvider>();
	return other && other->countItems(listId) != 0;
}

UView* ConfigurationDialogController::createView(FViewNode* node, UIDescription*)
{
	return node && nameIs(node->getName(), "itemMatrix") ? createListView(node) : nullptr;
}

UView* ConfigurationDialogController::createListView(FViewNode* node)
{
	Rect rect = node->getRect();
	// Added in 64 bits and capped, so a huge defaultHeight can't overflow. A top of 10 and a
	// defaultHeight of 200 give a bottom of 210.
	rect.bottom = static_cast<int32>(std::min<int64>(int64(rect.top) + intProperty(*node, "defaultHeight", rect.getHeight()), INT32_MAX));

	const char8* position = UPropertyCollection::getPropertyValue(*node, "position", 0);
	int32 listId = IConfigurationProvider::kOwnList;
	IPtr<IConfigurationProvider> source(static_cast<IConfigurationProvider*>(provider.get()));
	if(nameIs(position, "top") || nameIs(position, "bottom"))
	{
		listId = nameIs(position, "top") ? IConfigurationProvider::kTopList : IConfigurationProvider::kBottomList;
		// The top and bottom lists exist only through the owner; without its provider no view is
		// made.
		source = ownerProvider();
		if(!source)
			return nullptr;
	}

	auto* columns = new UColumnList(3);
	columns->addColumn(kCheckColumnWidth, nullptr);
	// The title column takes what the check column and the scroll bar leave: a width of 300 with a
	// 16 wide scroll bar gives 300 - 16 - 25 = 259. A very narrow node gives 0, not a negative
	// width.
	columns->addColumn(std::max(0, rect.getWidth() - schemeMetric("scrollbarwidth") - kCheckColumnWidth), nullptr);
	uint64 style = kListStyle;
	if(source->isReorderable())
		style |= ConfigurationMatrixDef::kReorderStyle;
	auto* list = new UMatrixView(rect, style, new ConfigurationMatrixDef(listId, source.get()), columns, -1);

	const int32 rows = source->countItems(listId);
	list->setRowCount(rows);
	// The list shrinks to its rows but never grows past the default height: 5 rows of 18 in a
	// height of 200 give 90, while 20 rows keep 200 and have to scroll.
	const int64 rowsHeight = int64(rows) * list->getRowHeight();
	if(rowsHeight < rect.getHeight())
		rect.bottom = rect.top + static_cast<int32>(rowsHeight);
	list->setRect(rect, false);
	// The template's layout goes by the node: it sees the list's real height.
	node->setRect(rect);
	return list;
}

UView* ConfigurationDialogController::verifyView(UView* view, FViewNode* node)
{
	if(view && node && nameIs(node->getName(), "frameTitle") && model && !model->title.empty())
		view->setName(model->title.c_str());
	return view;
}

void ConfigurationDialogController::update(FUnknown* changed, int32 message)
{
	// An owner that announces its end is never asked again.
	if((message == kDestroyed || message == kReleased) && watchedOwner && changed &&
	   changed == static_cast<FUnknown*>(static_cast<IDependent*>(watchedOwner)))
	{
		stopWatchingOwner();
		return;
	}
	FController::update(changed, message);
}

void ConfigurationDialogController::update(CmObject* changed, int32 message)
{
	if(!changed)
		return;
	if(castTo<Binding::Value>(changed))
	{
		if(message != kChanged)
			return;
		// Only a non-zero value of one of the two buttons runs an action; a return to 0 is
		// ignored.
		const bool reset = changed == resetAllValue.get();
		if((!reset && changed != showAllValue.get()) || static_cast<Binding::Value*>(changed)->getValue() == 0)
			return;
		// The owner's lists first, then the own.
		IPtr<CmObject> keep(this);
		// The reference held above keeps this controller and its provider alive through both
		// calls, even if a listener drops the dialog meanwhile.
		if(IPtr<IConfigurationProvider> other = ownerProvider())
			reset ? other->resetAll() : other->showAll();
		reset ? provider->resetAll() : provider->showAll();
		return;
	}
	switch(message)
	{
	case IConfigurationProvider::kPresetChosen:
	case IConfigurationProvider::kItemToggled:
	case IConfigurationProvider::kItemMoved:
		refreshButtonStates();
		break;
	case IConfigurationProvider::kShownAll:
	case IConfigurationProvider::kReset:
		// The own provider is changed last, so by its message the owner's lists are done too, and
		// the states are computed from the final result.
		if(changed == provider.get())
			refreshButtonStates();
		break;
	default:
		break;
	}
}

// Does nothing when no recorder is registered or no event can be opened. A model titled "Tools"
// gives the event name "Custom Settings-Tools".
void ConfigurationDialogController::reportUsage()
{
	ClassFactory* registry = ClassFactory::instance(false);
	IPtr<FUnknown> made(registry ? registry->createByCID(kUsageRecorderClassId) : nullptr, false);
	IUsageRecorder* found = nullptr;
	if(!made || made->queryInterface(IUsageRecorder::iid, reinterpret_cast<void**>(&found)) != ResultOk || !found)
		return;
	IPtr<IUsageRecorder> recorder(found, false);
	std::string name = "Custom Settings";
	if(model && !model->title.empty())
		name += "-" + utf16ToUtf8(model->title.data(), model->title.size());
	IPtr<IUsageEvent> event(recorder->openEvent(name.c_str()), false);
	if(!event)
		return;
	for(int32 row = 0, rows = provider->countItems(IConfigurationProvider::kOwnList); row < rows; row++)
	{
		// Covers the own list only. An available item "Zoom" adds "Zoom-visible" with 1 or 0;
		// unavailable items are left out.
		const ItemInfo info = provider->getItemInfo(IConfigurationProvider::kOwnList, row);
		if(info.available)
			event->setIntAttribute((utf16ToUtf8(info.title.data(), info.title.size()) + "-visible").c_str(), info.visible ? 1 : 0);
	}
	IUsageEventDetail* detail = nullptr;
	if(event->queryInterface(IUsageEventDetail::iid, reinterpret_cast<void**>(&detail)) == ResultOk && detail)
	{
		detail->setDetail(1);
		detail->release();
	}
	recorder->submitEvent(event);
}

} // namespace Quillmark::CustomSettings
