// The startup actions: the install information, the deletion of given content, or the main
// window with the install of given content and the lists the command line asked for.
#include "app/AppSwitches.h"
#include "app/entry/ProgramEntry.h"
#include "app/entry/RunLists.h"
#include "app/RodaridManagerApp.h"
#include "app/AppTexts.h"
#include "app/ProductInfoListController.h"
#include "app/RodaridManagerViewController.h"
#include "app/RodaridManagerWindowView.h"
#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "core/ProcessClock.h"
#include "files/FMemoryStream.h"
#include "gui/app/UController.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UWindow.h"
#include "library/ApplicationLog.h"
#include "library/ContentCollection.h"
#include "library/InstalledContentReport.h"
#include "library/LibraryDeletion.h"
#include "library/LibraryMover.h"
#include "library/PrivilegedHelper.h"
#include "library/RodaridInfo.h"
#include "library/WQDStateScanner.h"

#include <cstdio>


namespace Quillmark::WQD {

std::string RodaridManagerApp::getConfiguredDefaultPath()
{
	FDefaults* settings = FGlobalDefaultPool::instance().findDefaults("WQD");
	const char8* text = settings ? settings->getString8("DefaultPath") : nullptr;
	return text ? text : "";
}

int64 RodaridManagerApp::collectionFlags() const
{
	const AppCommands* settings = request.runSettings.get();
	int64 flags = 0;
	if(!settings || settings->secondFlag)
		flags |= kAllowLegacy;
	if(settings && settings->updateOnly)
		flags |= kUpdateOnly;
	return flags;
}

void RodaridManagerApp::performStartupActions()
{
	TraceScope trace("performStartupActions");
	stepReached("performStartupActions");
	const bool wasBusy = busy;
	busy = true;
	closeSplash();
	const AppSwitches& switches = getAppSwitches();
	// Nothing starts after a stop signal, nor for a command line the run cannot act on.
	if(request.refused || stopSignal())
		UController::instance().quit(false);
	else if(!switches.installInfoFilePath.empty())
	{
		writeInstallInformation();
		UController::instance().quit(false);
	}
	else if(switches.deleteContent)
	{
		deleteGivenRodarid();
		UController::instance().quit(false);
	}
	else
	{
		if(buildsMainWindow())
			createMainWindow();
		auto* mainView = castTo<WQD::RodaridManagerViewController>(mainController.get());
		if(mainView)
			request.runSettings.reset(mainView->prepareRunSettings(request.runSettings.release()));
		else
			prepareRunSettingsWithoutWindow();
		if(!request.filesToInstall.empty())
		{
			std::vector<Core::URI> files = request.filesToInstall;
			// Content registered where it lies is found by a scan: the list scans the content
			// again, and the lists below wait for that scan. What the list moves is in the model
			// already.
			if(installGivenRodarid(files, mainView != nullptr) > 0 && registeredInPlace)
			{
				if(mainView)
					mainView->startScan();
				else
					contentChangedThisRun = true;
			}
			request.filesToInstall.clear();
			request.filesAtDestinations.clear();
		}
		else if(!request.givenAtDestinations.empty())
			checkGivenAtDestinations();
		request.givenAtDestinations.clear();
		// The library list carries the queued copies and moves out and, with auto close, quits
		// once they have ended; without a list nothing is left to wait for.
		const AppCommands* settings = request.runSettings.get();
		const bool autoClose = settings && settings->autoClose != 0;
		const bool movesQueued = settings && (!settings->libraryMovesById.empty() || !settings->libraryMovesByName.empty() ||
		                                      !settings->containerMoves.empty());
		if(mainView)
			mainView->queueMoveRequest(request.runSettings.release());
		request.runSettings.reset();
		// The lists say where the run leaves the containers: with moves queued, they are written
		// from the records as the moves left them, once the list has carried them all out.
		ProductInfoListController* list = mainView ? mainView->getListController() : nullptr;
		if(movesQueued && list)
		{
			listsWaitForMoves = true;
			list->whenMovesEnd([this] {
				listsWaitForMoves = false;
				writeLists();
			});
		}
		else
			writeLists();
		// With nothing to carry out and nothing to tell, an auto-closing run ends now instead of
		// at the list's next one-second tick: a script that only wants the lists waits for no
		// timer.
		if(autoClose && (!mainView || (!movesQueued && list && list->getMessageBuffer().empty())))
			UController::instance().quit(false);
	}
	busy = wasBusy;
}

bool RodaridManagerApp::endsByItself() const
{
	const AppSwitches& switches = getAppSwitches();
	return (request.runSettings && request.runSettings->autoClose) || switches.deleteContent ||
	       !switches.installInfoFilePath.empty() || request.refused;
}

bool RodaridManagerApp::buildsMainWindow() const
{
	const AppSwitches& switches = getAppSwitches();
	return !request.refused && switches.installInfoFilePath.empty() && !switches.deleteContent && !onlyWritesLists();
}

bool RodaridManagerApp::onlyWritesLists() const
{
	if(!getAppSwitches().hideWindow || !request.filesToInstall.empty() || !request.givenAtDestinations.empty())
		return false;
	const AppCommands* settings = request.runSettings.get();
	return !settings || (settings->autoClose && settings->libraryMovesById.empty() && settings->libraryMovesByName.empty() &&
	                     settings->containerMoves.empty() && !settings->removeDuplicates && !settings->correctDefaultPath);
}

void RodaridManagerApp::checkGivenAtDestinations()
{
	// Content given where it is to go is left where it is; it counts as installed only when it
	// is registered there already.
	waitForScan();
	WQDState temporary;
	std::vector<RodaridInfo> records;
	int32 alreadyInstalled = 0;
	collectRodaridToBeInstalled(temporary, records, alreadyInstalled, request.givenAtDestinations, scanner.get(), model,
	                            nullptr, nullptr, collectionFlags());
	if(records.empty())
		return;
	reportRunFailure("FAILED: " + std::to_string(records.size()) +
	                 " given containers lie at the destination unregistered; nothing was installed.");
	getRunFailures().installFailed = true;
}

void RodaridManagerApp::prepareRunSettingsWithoutWindow()
{
	if(!request.runSettings)
		request.runSettings = std::make_unique<AppCommands>();
	AppCommands& settings = *request.runSettings;
	if(!settings.destination.isEmpty() || settings.useDefault)
		return;
	const std::string configured = getConfiguredDefaultPath();
	if(!configured.empty())
		settings.destination = Core::URI::fromPath(configured);
	settings.ask = 1;
}

void RodaridManagerApp::createMainWindow()
{
	log("\nDEVELOPMENT: Creating main window", 0);
	if(mainWindow)
		mainWindow->setController(nullptr);
	mainWindow = owned(new RodaridManagerWindowView(RodaridManagerWindowView::kMainWindowRect,
	                                                RodaridManagerWindowView::kMainWindowStyle));
	// The hooks are in place before the list is made: its first rows already ask whether the
	// window stays hidden, and a scan that ended before the window would otherwise have every
	// library's picture looked up for nobody to see.
	WQD::ProductInfoListController::Hooks& hooks = WQD::ProductInfoListController::hooks();
	if(!hooks.openFile)
		hooks.openFile = [this](const std::string& path) { openPath(path); };
	if(!hooks.askMoveDestination)
		hooks.askMoveDestination = [](const std::string& proposal, const std::vector<WQDLibrary*>& libraries,
		                              Core::URI& destination) {
			std::vector<const WQDLibrary*> chosen(libraries.begin(), libraries.end());
			return WQD::askMoveDestination(proposal, chosen, destination);
		};
	if(!hooks.isWindowHidden)
		hooks.isWindowHidden = [] { return getAppSwitches().hideWindow; };
	auto* controller = new WQD::RodaridManagerViewController(&model, scanner.get());
	mainController = owned(static_cast<CmObject*>(controller));
	// An unattended run that moves or asks shows only the libraries it touches.
	if(const AppCommands* settings = request.runSettings.get())
		if(settings->autoClose && (settings->ask || !settings->destination.isEmpty()))
			controller->setLibraryFilter(new std::set<FUID>);
	if(UIWizard* wizard = UIWizard::getInstance())
		if(UView* made = wizard->createView("RodaridManager", controller, mainWindow))
			if(made != mainWindow.get())
				made->release();
	if(!getAppSwitches().hideWindow)
		mainWindow->setWindowState(UBaseView::kDocument);
	mainWindow->sizeToFit(0, 0);
	stepReached("main window");
}

void RodaridManagerApp::waitForScan()
{
	// The scan's own end, not a check every few milliseconds: the lists are written the moment
	// it is done.
	if(scanner)
		scanner->waitForEnd();
}

void RodaridManagerApp::writeLists()
{
	if(request.contentListPath.isEmpty() && request.missingListPath.isEmpty())
		return;
	// The scan begun at start-up describes the content as it is unless this run installed
	// some: only then does it start again (a restart would cancel it and scan everything twice).
	if(!scanner)
	{
		scanner = std::make_unique<WQDStateScanner>(&model);
		scanner->start();
	}
	else if(contentChangedThisRun)
		scanner->start();
	waitForScan();
	writeRunLists(model, request.contentListPath, request.missingListPath, getAppSwitches().detailedOutput);
}

void RodaridManagerApp::writeInstallInformation()
{
	const AppSwitches& switches = getAppSwitches();
	InstallStatistics statistics;
	WQDState temporary;
	if(!request.filesToInstall.empty())
	{
		statistics = computeInstallStatistics(request.filesToInstall, model, scanner.get(), collectionFlags(), &temporary);
		reportGivenPassedOver(temporary, "Not counted");
	}
	std::string text = "bytes required: " + std::to_string(statistics.bytes);
	text += "\noverall file count: " + std::to_string(statistics.totalFiles);
	text += "\ninstall file count: " + std::to_string(statistics.newFiles);
	text += "\nupdate file count: " + std::to_string(statistics.updateFiles);
	const std::string defaultPath = getConfiguredDefaultPath();
	if(!defaultPath.empty())
		text += "\ndefault path: " + defaultPath;
	// The verbose report is part of the one write, not a second opening that appends.
	if(switches.detailedOutput)
	{
		FMemoryStream stream;
		logInstalledRodarid(&stream, temporary, kVerboseListFlags);
		text += '\n';
		text += streamText(stream);
	}
	Core::URI target = Core::URI::fromPath(switches.installInfoFilePath);
	if(!writeWhole(target, text))
		getRunFailures().installInfoNotWritten = true;
}

void RodaridManagerApp::deleteGivenRodarid()
{
	if(request.filesToInstall.empty())
		return;
	waitForScan();
	WQDState temporary;
	std::vector<RodaridInfo> records;
	int32 alreadyInstalled = 0;
	collectRodaridToBeInstalled(temporary, records, alreadyInstalled, request.filesToInstall, scanner.get(), model,
	                            nullptr, nullptr, collectionFlags());
	reportGivenPassedOver(temporary, "Not deleted");
	std::vector<std::string> givenPaths;
	for(const Core::URI& location : request.givenContent)
		givenPaths.push_back(location.getFilePath());
	std::vector<std::string> nothingInstalled, installedNowhere;
	std::vector<WQDKPXSound*> twins = deleteRodarid(temporary, model, givenPaths, &nothingInstalled, &installedNowhere);
	// A script learns which of its paths, and which containers of a path installed in part, were
	// installed nowhere: a run that deleted nothing for them must not read as one that deleted them.
	for(const std::string& path : nothingInstalled)
		reportRunFailure("FAILED: nothing of '" + logText(path) + "' is installed; nothing was deleted for it.");
	for(const std::string& path : installedNowhere)
		reportRunFailure("FAILED: '" + logText(path) + "' is installed nowhere; nothing was deleted for it.");
	if(!nothingInstalled.empty() || !installedNowhere.empty())
		getRunFailures().givenNotInstalled = true;
	if(twins.empty())
		return;
	PrivilegedScope privileged;
	std::vector<std::string> reasons;
	const int32 deleted = deleteKPXSounds(twins, true, true, &reasons);
	if(deleted != int32(twins.size()))
	{
		reportRunFailure("FAILED to delete " + std::to_string(int32(twins.size()) - deleted) + " of " +
		                 std::to_string(twins.size()) + " installed containers (" + std::to_string(deleted) +
		                 " went to the trash); what is not in a trash stays where it was.");
		for(const std::string& reason : reasons)
			reportRunFailure(reason);
		getRunFailures().deletionFailed = true;
	}
}

} // namespace Quillmark::WQD
