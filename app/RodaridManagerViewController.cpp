#include "app/RodaridManagerViewController.h"

#include "app/AppTexts.h"
#include "app/ProductInfoListController.h"
#include "app/RodaridManagerWindowView.h"
#include "app/SingleFileSelectController.h"
#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "components/FGlobalDefaultPool.h"
#include "gui/app/UController.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/values/StringListValue.h"
#include "gui/view/UView.h"
#include "ui/context/Focusable.h"

#include <cstdlib>
#include <cstring>

namespace Quillmark::WQD {

namespace MainWindowDetail {

constexpr const char8* kSettingsSection = "WQD";
constexpr const char8* kDefaultPathKey = "DefaultPath";
constexpr uint32 kOptionKey = 2;

} // namespace MainWindowDetail

const char8* const RodaridManagerViewController::kFamilySwitchNames[kFamilySwitches] = {
    "FamilySwitchInstruments", "FamilySwitchExpansions", "FamilySwitchHost", "FamilySwitchSounds",
    "FamilySwitchSynths",      "FamilySwitchEffects",    "FamilySwitchKits", "FamilySwitchAll"};

RodaridManagerViewController::RodaridManagerViewController(WQDState* model, WQDStateThreadProgress* scanner)
: model(model), scanner(scanner)
{
	CmObject* self = static_cast<CmObject*>(this);
	pages = owned(new Binding::IntValue(0, 2));
	// The value keeps its pages 0 to 2 unless the skin offers more of the list's pages.
	if(UIDescription* description = UIWizard::getActiveWizard()->peekDescription())
		if(const char8* widest = description->getDefinition("RodaridPagesMax"))
		{
			int32 maximum = std::atoi(widest);
			if(maximum > 2 && maximum <= ProductInfoListController::kAllRowsPage)
				pages->setMax(maximum);
		}
	pages->setType(1);
	pages->setListener(self, 0, false);
	pages->setValue(0);
	const char16* sortEntries[] = {u"Sort By Name", u"Sort By Size", u"Sort By Date", u"Sort By Issue", nullptr};
	sortMode = owned(new Binding::StringListValue(sortEntries));
	sortMode->setListener(self, 0, false);
	sortMode->setValue(0);
	nameFilter = owned(new Binding::StringValue);
	nameFilter->setListener(self, 0, false);
	resetFilter = owned(new Binding::Value);
	resetFilter->setListener(self, 0, false);
	filterIsActive = owned(new Binding::Value);
	registerProgress = owned(new Binding::StringValue);
	showAbout = owned(new Binding::Value);
	showAbout->setListener(self, 0, false);
	supportMail = owned(new Binding::Value);
	supportMail->setListener(self, 0, false);
	showOptions = owned(new Binding::Value);
	defaultPath = owned(new Binding::StringValue);
	loadDefaultPath();
	if(model)
		listController = owned(new ProductInfoListController(this, *model, scanner));
	auto* chooser = new SingleFileSelectController("DefaultPath", defaultPath, SingleFileSelectController::kChooseFolder);
	chooser->setTitle(String(u"Choose Library Destination Folder Default"));
	pathController = owned(static_cast<FController*>(chooser));
	setDefaultPathMissingValue(chooser->getValue("NotExisting"));
}

RodaridManagerViewController::~RodaridManagerViewController()
{
	setDefaultPathMissingValue(nullptr);
	storeDefaultPath();
	for(Binding::Value* value : {static_cast<Binding::Value*>(pages.get()), static_cast<Binding::Value*>(sortMode.get()),
	                             static_cast<Binding::Value*>(nameFilter.get()), resetFilter.get(), showAbout.get(),
	                             supportMail.get()})
		value->setListener(nullptr, 0, false);
	pathController.reset();
	listController.reset();
}

void RodaridManagerViewController::setDefaultPathMissingValue(Binding::Value* value)
{
	if(defaultPathMissing)
		defaultPathMissing->removeDependent(this);
	defaultPathMissing = value;
	if(defaultPathMissing)
		defaultPathMissing->addDependent(this);
}

void RodaridManagerViewController::setProgressText(bool show, const std::string& text)
{
	registerProgress->setString(show ? shownText(text).text16() : u"");
	if(UController* controller = UController::getInstance())
		controller->flushEvents();
}

FUnknown* RodaridManagerViewController::getObject(const char8* name)
{
	if(!name)
		return nullptr;
	if(std::strcmp(name, "ProductInfoListController") == 0 && listController)
		return static_cast<IController*>(listController.get());
	if(std::strcmp(name, "PathController") == 0 && pathController)
		return static_cast<IController*>(pathController.get());
	return nullptr;
}

Binding::Value* RodaridManagerViewController::getValue(const char8* name)
{
	if(!name)
		return nullptr;
	const struct
	{
		const char8* name;
		Binding::Value* value;
	} table[] = {{"RodaridPages", pages},       {"SortMode", sortMode},       {"NameFilter", nameFilter},
	             {"FilterIsActive", filterIsActive}, {"ResetFilter", resetFilter}, {"RegisterProgress", registerProgress},
	             {"ShowAbout", showAbout},      {"SendSupportMail", supportMail}, {"ShowOptions", showOptions}};
	for(const auto& entry : table)
		if(std::strcmp(entry.name, name) == 0)
			return entry.value;
	return nullptr;
}

void RodaridManagerViewController::update(CmObject* changed, int32)
{
	if(!changed)
		return;
	if(changed == static_cast<CmObject*>(pages.get()))
	{
		if(listController)
			listController->setPage(pages->getValue());
	}
	else if(changed == static_cast<CmObject*>(sortMode.get()))
	{
		if(listController)
			listController->setSortMode(sortMode->getValue());
	}
	else if(changed == static_cast<CmObject*>(showAbout.get()))
	{
		if(showAbout->getValue() != 0)
		{
			if(UController::instance().getModifiers() & MainWindowDetail::kOptionKey)
				sendSupportMail();
			else
				showAboutBox();
		}
	}
	else if(changed == static_cast<CmObject*>(supportMail.get()))
	{
		if(supportMail->getValue() != 0)
			sendSupportMail();
	}
	else if(changed == static_cast<CmObject*>(resetFilter.get()))
	{
		if(resetFilter->getValue() != 0)
			nameFilter->setStringAndCommit(u"");
	}
	else if(changed == static_cast<CmObject*>(nameFilter.get()))
	{
		filterIsActive->setValue(nameFilter->getText().isEmpty() ? 0 : 1);
		if(listController)
			listController->setNameFilter(utf8Text(nameFilter->getText()));
	}
}

int32 RodaridManagerViewController::notify(FMessage* message)
{
	if(message && message->nameEquals("MsgCloseRequest") && listController && !listController->canCloseAll(false))
		return -1;
	return FController::notify(message);
}

void RodaridManagerViewController::viewCreated(UView* view, FViewNode*)
{
	if(auto* main = castTo<RodaridManagerWindowView>(view))
		main->setListController(listController);
}

UView* RodaridManagerViewController::verifyView(UView* view, FViewNode* node)
{
	if(!view || !node)
		return view;
	const char8* name = node->getName();
	if(std::strcmp(name, "ShowOptions") == 0)
		view->setFlag(0x8000, false);
	// The sort menu has no title, and an option menu takes the focus only with one: Tab would
	// pass it by.
	if(std::strcmp(name, "SortMode") == 0)
		if(UI::IFocusable* focusable = view->getFocusable())
			focusable->setFocusEnabled(true);
	for(int32 slot = 0; slot < kFamilySwitches; slot++)
		if(std::strcmp(name, kFamilySwitchNames[slot]) == 0)
		{
			familySwitches[slot] = view;
			// Every family switch starts hidden; the scan opens those it finds content for.
			view->close();
		}
	if(std::strcmp(name, "SortMode") == 0)
	{
		sortMenu = view;
		if(listController && listController->areLinesWaitingForScan())
			view->close();
	}
	return view;
}

void RodaridManagerViewController::showSortMenu()
{
	if(UView* menu = sortMenu.get())
		if(!menu->hasFlag(UView::kOpen))
			menu->open();
}

void RodaridManagerViewController::startScan()
{
	if(listController)
		listController->startScan();
}

bool RodaridManagerViewController::canClose(bool quitting)
{
	return listController ? listController->canCloseAll(quitting) : true;
}

void RodaridManagerViewController::appendMessage(const std::string& text)
{
	if(listController)
		listController->appendMessage(text);
}

void RodaridManagerViewController::queueMoveRequest(AppCommands* settings)
{
	nameFilter->setStringAndCommit(u"");
	if(listController)
		listController->queueMoveRequest(settings);
	else
		delete settings;
}

void RodaridManagerViewController::setLibraryFilter(std::set<FUID>* filter)
{
	if(listController)
		listController->setLibraryFilter(filter);
	else
		delete filter;
}

AppCommands* RodaridManagerViewController::prepareRunSettings(AppCommands* settings)
{
	if(!settings)
		settings = new AppCommands;
	if(!settings->destination.isEmpty() || settings->useDefault)
		return settings;
	if(defaultPathMissing && defaultPathMissing->getValue() == 0)
		settings->destination = Core::URI::fromPath(utf8Text(defaultPath->getText()));
	settings->ask = 1;
	return settings;
}

std::string RodaridManagerViewController::getDefaultPath() const
{
	return utf8Text(defaultPath->getText());
}

void RodaridManagerViewController::setDefaultPath(const std::string& text)
{
	defaultPath->setString(wideText(text).text16());
}

void RodaridManagerViewController::loadDefaultPath()
{
	const char16* stored =
	    FGlobalDefaultPool::instance().getText(MainWindowDetail::kSettingsSection, MainWindowDetail::kDefaultPathKey);
	if(stored)
		defaultPath->setString(stored);
}

void RodaridManagerViewController::storeDefaultPath()
{
	FGlobalDefaultPool::instance().setText(MainWindowDetail::kSettingsSection, MainWindowDetail::kDefaultPathKey,
	                                       defaultPath->getText().text16());
}

void RodaridManagerViewController::showFamily(int32 family)
{
	UView* parent = nullptr;
	auto openSwitch = [&parent](UView* view) {
		if(view && !view->isOpen())
		{
			view->open();
			parent = view->getParent();
			return true;
		}
		return false;
	};
	bool opened = openSwitch(familySwitches[kFamilySwitches - 1].get());
	if(family >= 0 && family < kFamilySwitches)
		opened = openSwitch(familySwitches[family].get()) || opened;
	if(!opened)
		return;
	if(parent)
		parent->finishCreation();
	int32 current = pages->getValue();
	UView* currentSwitch = current >= 0 && current < kFamilySwitches ? familySwitches[current].get() : nullptr;
	if(currentSwitch && currentSwitch->isOpen() && family >= current)
		return;
	pages->performEdit(family);
}

} // namespace Quillmark::WQD
