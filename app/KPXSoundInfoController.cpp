/*
 * Shows one container's data as bound values and keeps the library row informed about it. The line
 * joins the container's observers; a change notice comes in through notify() and runs
 * updateValues(), which refreshes the texts, then the issue state, and tells the row last. A
 * request to explain the issues goes through update() instead, to an alert and perhaps a repair
 * mark on the list. The container is held by a plain pointer, so setKPXSound(nullptr) has to come
 * before the container goes away.
 */
#include "app/KPXSoundInfoController.h"

#include "app/AppTexts.h"
#include "app/ProductInfoController.h"
#include "app/ProductInfoListController.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/values/StringValue.h"
#include "library/LibraryAlerts.h"
#include "library/LibraryChecks.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"

#include <algorithm>
#include <cstring>

namespace Quillmark::WQD {

namespace KPXSoundInfoDetail {

// Bursts of container changes collapse into one update of the library row.
constexpr int32 kRowUpdateWait = 100;

void postToRow(ProductInfoController* row, const char8* name)
{
	if(FMessenger* messenger = FMessenger::instance())
		messenger->postMessage(static_cast<FUnknown*>(static_cast<CmObject*>(row)), new FMessage(name), true,
		                       kRowUpdateWait);
}

} // namespace KPXSoundInfoDetail

KPXSoundInfoController::KPXSoundInfoController(ProductInfoController* parent)
: parent(parent), name(owned(new Binding::StringValue)), path(owned(new Binding::StringValue)),
  fileSize(owned(new Binding::StringValue)), version(owned(new Binding::StringValue)),
  date(owned(new Binding::StringValue)), hasIssues(owned(new Binding::Value)), showIssues(owned(new Binding::Value)),
  issues(owned(new Binding::StringValue))
{
	showIssues->setListener(static_cast<CmObject*>(this), 0, false);
}

KPXSoundInfoController::~KPXSoundInfoController()
{
	// Messages still waiting for this object must not be delivered once it is gone. The listener
	// is taken off below for the same reason, as others may still hold the value.
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(static_cast<FUnknown*>(static_cast<CmObject*>(this)));
	leaveObservers();
	showIssues->setListener(nullptr, 0, false);
}

void KPXSoundInfoController::leaveObservers()
{
	if(!container)
		return;
	auto& observers = container->getObservers();
	for(size_t i = 0; i < observers.size();)
		if(observers[i] == static_cast<CmObject*>(this))
		{
			// The last entry fills the gap and i stays put, so that the moved entry is checked
			// next. Repeated entries all go, but the order of the observers changes.
			observers[i] = observers.back();
			observers.pop_back();
		}
		else
			i++;
	container = nullptr;
}

bool KPXSoundInfoController::setKPXSound(WQDKPXSound* newContainer)
{
	leaveObservers();
	container = newContainer;
	shown.reset();
	if(container)
	{
		container->getObservers().push_back(static_cast<CmObject*>(this));
		updateValues();
	}
	return true;
}

std::string KPXSoundInfoController::displayDate(const std::string& stamp)
{
	std::string text = stamp;
	if(text.size() < 20)
		text.resize(20, ' ');
	// Ten date characters put the "T" at index 10, and eight of time put the "Z" at 19. The
	// padding to 20 makes both writes valid for a short stamp; an empty one gives 20 blanks.
	text[10] = ' ';
	text[19] = ' ';
	return text;
}

void KPXSoundInfoController::updateValues()
{
	if(!container)
		return;
	// The texts are only shown: in a run whose window stays hidden nobody reads them.
	if(!ProductInfoListController::isWindowHidden())
	{
		const QuMedia::ArchiveInfo& info = container->getArchiveInfo();
		const String& versionSource = info.get(QuMedia::ArchiveInfo::kVersion);
		const String& createdSource = info.get(QuMedia::ArchiveInfo::kCreationDateTime);
		// If one of the five sources differs from what was last shown, all five texts are made
		// again.
		if(!shown || shown->size != container->getFileSize() || !(shown->location == container->getFileLocation()) ||
		   shown->longName != container->getLongName() || shown->version.compare(versionSource) != 0 ||
		   shown->created.compare(createdSource) != 0)
		{
			String versionText(u"v");
			versionText.append(versionSource);
			version->setString(versionText.text16());
			date->setString(shownText(displayDate(utf8Text(createdSource))).text16());
			name->setString(shownText(container->getLongName()).text16());
			path->setString(shownText(container->getFileLocation().getFilePath()).text16());
			String sizeText;
			formatSize(sizeText, 4, static_cast<double>(container->getFileSize()));
			fileSize->setString(sizeText.text16());
			shown = ShownSources{container->getFileLocation(), container->getFileSize(), versionSource, createdSource,
			                     container->getLongName()};
		}
	}

	// Read before the new state is stored; afterwards the change tested below could not be seen.
	bool hadIssues = hasIssues->getValue() != 0;
	bool nowIssues = container->hasIssueText();
	hasIssues->setValue(nowIssues ? 1 : 0);
	showIssues->setEnabled(nowIssues);
	if(!ProductInfoListController::isWindowHidden())
		issues->setString(shownText(container->getIssuesText()).text16());

	if(!parent)
		return;
	WQDLibrary* library = container->getLibrary();
	// A local copy is needed because notifyRemove() can call back into setKPXSound(nullptr) and
	// forgetParent(), which clear both members, and can drop the row's reference to this object.
	// After that call only locals are used.
	ProductInfoController* row = parent;
	if(container->getFileSize() < 1 || !library || !library->containsKPXSound(container))
		row->notifyRemove(this);
	if(hadIssues != nowIssues)
		KPXSoundInfoDetail::postToRow(row, ProductInfoController::kIssueUpdateMessage);
	KPXSoundInfoDetail::postToRow(row, ProductInfoController::kInfoUpdateMessage);
}

Binding::Value* KPXSoundInfoController::getValue(const char8* valueName)
{
	if(!valueName)
		return nullptr;
	const struct
	{
		const char8* name;
		Binding::Value* value;
	} table[] = {{"Name", name},         {"Path", path},           {"FileSize", fileSize},     {"Version", version},
	             {"Date", date},         {"HasIssues", hasIssues}, {"ShowIssues", showIssues}, {"Issues", issues}};
	// The match is exact and case-sensitive. The returned pointer carries no reference of its own.
	for(const auto& entry : table)
		if(std::strcmp(entry.name, valueName) == 0)
			return entry.value;
	return nullptr;
}

int32 KPXSoundInfoController::notify(FMessage* message)
{
	if(message && message->nameEquals(WQDKPXSound::kChangedMessage))
	{
		updateValues();
		return 1;
	}
	return 0;
}

void KPXSoundInfoController::update(CmObject* changed, int32 message)
{
	if(changed != static_cast<CmObject*>(showIssues.get()) || showIssues->getValue() != 1 || !container)
		return;
	std::string text = container->getIssuesText();
	ProductInfoListController* list = parent ? parent->getParent() : nullptr;
	// The wording of the issue text picks the alert, so a change to those words changes the repair
	// offered. The first match wins: a text with both "broken" and "duplicates" gets only the
	// reinstall advice.
	if(text.find("broken") != std::string::npos)
		runAlert(0, text + "\nTry reinstalling the library.\nIf the problem persists after reinstalling, please contact the "
		                   "manufacturer!",
		         std::string());
	else if(text.find("duplicates") != std::string::npos)
	{
		// Only the answer 1 marks the repair. Without a parent there is no list, so the alert
		// still appears but nothing is marked.
		if(runAlert(1, text, "Remove Duplicates", "Cancel") == 1 && list)
			list->markRemoveDuplicates();
	}
	else if(text.find("optimized") == std::string::npos)
		runAlert(1, text, std::string());
	else if(runAlert(1, text, "Optimize Registrations", "Cancel") == 1 && list)
		list->markOptimizeRegistrations();
}

} // namespace Quillmark::WQD
