// The install flow for given content: collect, show the warnings, decide the destination,
// register in place and queue the copies and moves that the library list carries out.
#include "app/AppSwitches.h"
#include "app/AppTexts.h"
#include "app/entry/ProgramEntry.h"
#include "app/entry/RunLists.h"
#include "app/RodaridManagerApp.h"
#include "app/RodaridManagerViewController.h"
#include "base/ToUtf8String.h"
#include "core/AlertDialog.h"
#include "files/FNPath.h"
#include "gui/app/UController.h"
#include "library/ApplicationLog.h"
#include "library/ContentCollection.h"
#include "library/ContentRegistration.h"
#include "library/FilePrimitives.h"
#include "library/HelperClient.h"
#include "library/LibraryAlerts.h"
#include "library/PrivilegedHelper.h"
#include "library/RegisterSettings.h"
#include "library/RodaridInfo.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDStateScanner.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::WQD {

namespace rodaridmanagerinstall_detail {

const char* flagText(bool on)
{
	return on ? "1" : "0";
}

void logSettings(const AppCommands* settings)
{
	if(!settings)
	{
		log("appCommands:null\n", 0);
		return;
	}
	const std::string path = settings->destination.isEmpty() ? "empty" : logText(settings->destination.getFilePath().c_str());
	log(std::string("appCommands: ask:") + flagText(settings->ask) + ", default:" + flagText(settings->useDefault) +
	        ", user default:" + flagText(settings->useConfigured) + ", path:" + path,
	    0);
}

// A line for each refused record: its file, and why it got no registration.
std::string refusedLines(const std::vector<RodaridInfo>& records, const RefusedRecords& refused)
{
	std::string lines;
	for(const RodaridInfo& record : records)
		if(auto entry = refused.find(record.archiveInfo.getGUID()); entry != refused.end())
			lines += "\n  '" + logText(record.path ? pathBytes(*record.path) : std::string()) + "': " + logText(entry->second);
	return lines;
}

// The content set a library belongs to; a library that names none stands for its own.
std::string contentSetOf(const std::string& manufacturer, const std::string& key, const WQDLibrary& library)
{
	if(!library.getRodaridSetID().isValid())
		return manufacturer + "\n" + key;
	char8 text[64] = {};
	library.getRodaridSetID().toString(text);
	return text;
}

// Whether the folder's tree holds a container file that the model has at no place: listing the
// folder opens no container, so only then is the folder's content looked at.
bool holdsUnregisteredContainers(const std::string& folder, const WQDState& model)
{
	std::set<std::string> registered;
	{
		WQDState::ModelGuard guard = model.lockModel();
		for(const auto& [name, manufacturer] : model.getManufacturers())
			for(const auto& [key, library] : manufacturer->getLibraries())
				library->forEachKPXSound([&](const WQDKPXSound* container) {
					registered.insert(container->getFileLocation().getFilePath());
					return false;
				});
	}
	const std::string real = getRealPath(folder);
	std::error_code error;
	for(std::filesystem::recursive_directory_iterator entry(real, std::filesystem::directory_options::skip_permission_denied, error), end;
	    !error && entry != end; entry.increment(error))
	{
		std::string extension = fileExtension(entry->path().native());
		for(char& c : extension)
			c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
		if((extension == "kpxsound" || extension == "qzb") && entry->is_regular_file(error) &&
		   !registered.count(entry->path().native()))
			return true;
	}
	return false;
}

// Whether the record's file is the calling user's own, or, for root, of an owner of the content
// given: root's move keeps its container's owner.
bool isCallersOwn(const RodaridInfo& record, const std::set<uid_t>& givenOwners)
{
	struct stat info;
	if(!record.path || ::lstat(pathBytes(*record.path).c_str(), &info) != 0)
		return false;
	const uid_t self = ::getuid();
	return info.st_uid == self || (self == 0 && givenOwners.count(info.st_uid) != 0);
}

} // namespace rodaridmanagerinstall_detail

using namespace rodaridmanagerinstall_detail;

std::string RodaridManagerApp::shortenWarnings(const std::string& warnings)
{
	if(warnings.size() <= kWarningsShown)
		return warnings;
	// Cut where a character begins, never inside one: the alert shows valid UTF-8.
	auto characterAt = [](const std::string& text, size_t at) {
		while(at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
			at--;
		return at;
	};
	std::string shown;
	size_t notShown = 0;
	for(size_t begin = 0; begin < warnings.size();)
	{
		size_t end = warnings.find('\n', begin);
		end = end == std::string::npos ? warnings.size() : end + 1;
		std::string line = warnings.substr(begin, end - begin);
		begin = end;
		if(line.size() > kWarningLineShown)
		{
			const size_t head = characterAt(line, kWarningLineShown - kWarningLineEndShown - 3);
			const size_t tail = characterAt(line, line.size() - kWarningLineEndShown);
			line = line.substr(0, head) + "..." + line.substr(tail);
		}
		if(notShown > 0 || shown.size() + line.size() > kWarningsShown)
			notShown++;
		else
			shown += line;
	}
	if(notShown > 0)
		shown += (shown.empty() || shown.back() == '\n' ? "" : "\n") + std::string("... and ") + std::to_string(notShown) +
		         (notShown == 1 ? " more line, which the log holds." : " more lines, which the log holds.");
	return shown;
}

void RodaridManagerApp::queueInstalledOutsideDestination(WQDState& given, AppCommands& settings)
{
	// An earlier run that registered the content and then failed to move it left it behind; the
	// run asked for the destination, so it moves there now rather than counting as installed.
	const std::string folderText = settings.destination.getFilePath().c_str();
	const FNPath folder(folderText.c_str(), FPath::kFolder);
	WQDState::ModelGuard installedGuard = model.lockModel();
	WQDState::ModelGuard guard = given.lockModel();
	for(const auto& [name, manufacturer] : given.getManufacturers())
		for(const auto& [key, library] : manufacturer->getLibraries())
			library->forEachKPXSound([&](const WQDKPXSound* container) {
				const FUID& id = container->getArchiveInfo().getGUID();
				const WQDKPXSound* twin = model.findKPXSoundByGUID(id);
				if(!twin || settings.pendingContainers.count(id))
					return false;
				const std::string path = twin->getFileLocation().getFilePath();
				if(isSameOrInside(FNPath(path.c_str(), FPath::kFile), folder))
					return false;
				std::string target = folderText;
				if(!target.empty() && target.back() != '/')
					target += '/';
				target += path.substr(path.rfind('/') + 1);
				log("Installed outside the destination, to be moved: " + logText(path) + " -> " + logText(target), 0);
				settings.pendingContainers.insert(id);
				settings.containerMoves.push_back({id, Core::URI::fromPath(target), path});
				return false;
			});
}

void RodaridManagerApp::registerUnlinkedAtDestination(const WQDState& given, const AppCommands& settings)
{
	// A run that ended between a move and its new link (killed, or its helper gone for good)
	// left containers at the destination that no link names; the content set of what this run
	// installs tells which of them belong to it.
	waitForScan();
	if(!holdsUnregisteredContainers(settings.destination.getFilePath().c_str(), model))
		return;
	// Each content set given, with the owners of its given containers.
	std::map<std::string, std::set<uid_t>> sets;
	{
		WQDState::ModelGuard guard = given.lockModel();
		for(const auto& [name, manufacturer] : given.getManufacturers())
			for(const auto& [key, library] : manufacturer->getLibraries())
			{
				std::set<uid_t>& owners = sets[contentSetOf(name, key, *library)];
				library->forEachKPXSound([&](const WQDKPXSound* container) {
					struct stat info;
					if(::lstat(container->getFileLocation().getFilePath().c_str(), &info) == 0)
						owners.insert(info.st_uid);
					return false;
				});
			}
	}
	WQDState found;
	std::vector<RodaridInfo> records;
	int32 alreadyInstalled = 0;
	collectRodaridToBeInstalled(found, records, alreadyInstalled, {settings.destination}, scanner.get(), model, nullptr,
	                            nullptr, collectionFlags());
	{
		// Each container of a content set given, with the owners of that set's given containers.
		std::map<FUID, const std::set<uid_t>*> belonging;
		WQDState::ModelGuard guard = found.lockModel();
		for(const auto& [name, manufacturer] : found.getManufacturers())
			for(const auto& [key, library] : manufacturer->getLibraries())
				if(auto set = sets.find(contentSetOf(name, key, *library)); set != sets.end())
					library->forEachKPXSound([&](const WQDKPXSound* container) {
						belonging[container->getArchiveInfo().getGUID()] = &set->second;
						return false;
					});
		// Only content installed nowhere else: a twin registered elsewhere is the registration. And
		// only the caller's own files (for root, those of the given content's owners too): another
		// user's container there may be another run's, moved a moment ago and about to be
		// registered by that run.
		std::erase_if(records, [&](const RodaridInfo& record) {
			auto set = belonging.find(record.archiveInfo.getGUID());
			return record.existing || set == belonging.end() || !isCallersOwn(record, *set->second);
		});
	}
	if(records.empty())
		return;
	std::string message;
	RefusedRecords refused;
	registerRodarid(found, scanner.get(), records, true, message, nullptr, &refused);
	log("Registered " + std::to_string(records.size() - refused.size()) +
	        " containers found at the destination without a registration.",
	    0);
	if(!refused.empty())
	{
		reportRunFailure("FAILED to register " + std::to_string(refused.size()) +
		                 " containers found at the destination without a registration:" + refusedLines(records, refused));
		getRunFailures().installFailed = true;
	}
}

int32 RodaridManagerApp::installGivenRodarid(const std::vector<Core::URI>& files, bool movesFollow)
{
	AppCommands* settings = request.runSettings.get();
	const bool unattended = settings && settings->unattended;
	UController& controller = UController::instance();
	resultMessage.clear();

	if(!unattended)
		controller.setWaitCursor(true);
	// What an unattended run installs it registers (or moves) through the helper: the helper
	// starts while the given content is scanned. The start is waited for only as this call ends,
	// so that a helper slow to answer costs the run one wait, not two one after the other.
	std::optional<HelperStartAhead> helperStart;
	if(unattended)
		helperStart.emplace();
	WQDState temporary;
	std::vector<RodaridInfo> records;
	int32 alreadyInstalled = 0;
	std::string warnings;
	int32 result = collectRodaridToBeInstalled(temporary, records, alreadyInstalled, files, scanner.get(), model, nullptr,
	                                           &warnings, collectionFlags());
	if(!unattended)
		controller.setWaitCursor(false);
	// What the scan passed over is not installed: the command line learns it on standard error,
	// the window from the warnings.
	const std::vector<std::string> passedOver = reportGivenPassedOver(temporary, "Not installed");
	if(!getAppSwitches().hideWindow)
		for(const std::string& line : passedOver)
			warnings += line + "\n";

	// The warnings are shown also when unattended: they say what will not be installed.
	if(!warnings.empty())
	{
		log("Warnings:\n" + warnings, 0);
		const String shown = shownText(shortenWarnings(warnings));
		if(records.empty())
		{
			Alert::show(1, shown.text16(), u"OK");
			return 0;
		}
		if(Alert::show(1, shown.text16(), u"Continue", u"Cancel") != 1)
			return 0;
	}

	bool registerInPlace = false;
	if(records.empty())
	{
		if(alreadyInstalled == 0 || !unattended || settings->destination.isEmpty())
			log("No files processed. Already installed files:" + std::to_string(alreadyInstalled), 0);
		if(alreadyInstalled > 0 && !unattended)
			resultMessage = "No action was performed! The corresponding KPX Sounds are already registered.";
	}
	else
	{
		log(std::string("unattended:") + flagText(unattended), 0);
		logSettings(settings);
		if(settings && settings->useConfigured)
		{
			const std::string configured = getConfiguredDefaultPath();
			settings->ask = 0;
			settings->useDefault = 0;
			settings->destination = configured.empty() ? Core::URI() : Core::URI::fromPath(configured);
			std::string line = "Configured default path: '" + logText(configured) + "'";
			if(configured.empty())
				settings->useDefault = 1;
			else if(std::error_code error; !std::filesystem::is_directory(configured, error))
			{
				if(createDir(settings->destination))
					line += " created successfully.";
				else
				{
					line += " failed to create, fallbacking to system default.";
					settings->useDefault = 1;
					settings->destination = Core::URI();
				}
			}
			log(line, 0);
		}
		const bool ask = !unattended && (!settings || settings->ask || (settings->destination.isEmpty() && !settings->useDefault));
		std::string currentPath = getConfiguredDefaultPath();
		while(ask)
		{
			RegisterSettings proposed;
			proposed.mode = RegisterSettings::kInstallToDefault;
			proposed.setFolder(currentPath);
			const RegisterSettings answer =
			    runRegisterDialog(records, proposed, getAppSwitches().installerDialog ? "InstallerDialog" : "RegisterDialog");
			const std::string chosen = answer.folder();
			if(!chosen.empty())
				currentPath = chosen;
			if(!answer.confirmed)
			{
				records.clear();
				break;
			}
			if(!settings && answer.mode != RegisterSettings::kRegisterInPlace)
			{
				request.runSettings = std::make_unique<AppCommands>();
				settings = request.runSettings.get();
			}
			if(answer.mode == RegisterSettings::kRegisterInPlace)
			{
				registerInPlace = true;
				if(settings)
				{
					settings->useDefault = 0;
					settings->destination = Core::URI();
					settings->transferMode = AppCommands::kCopy;
				}
				break;
			}
			settings->transferMode = answer.keepInstallationFiles ? AppCommands::kCopy : AppCommands::kMove;
			if(answer.mode == RegisterSettings::kInstallToDefault)
			{
				settings->useDefault = 1;
				settings->destination = Core::URI();
				break;
			}
			settings->useDefault = 0;
			settings->destination = Core::URI::fromPath(chosen);
			std::error_code error;
			if(!std::filesystem::is_directory(chosen, error))
			{
				Alert::show(0, shownText(chosen + "\nis not a valid path!\n").text16(), u"OK");
				continue;
			}
			auto* window = castTo<RodaridManagerViewController>(mainController.get());
			const std::string configured = window ? window->getDefaultPath() : std::string();
			if(window && (configured.empty() || !std::filesystem::exists(configured, error)) &&
			   Alert::show(1,
			               shownText("Do you want to use\n'" + chosen +
			                     "'\nas custom installation path for future library installations?")
			                   .text16(),
			               u"Yes", u"No") == 1)
				window->setDefaultPath(chosen);
			break;
		}
	}

	// Nobody is asked when unattended: content meant to move without a destination would stay
	// registered where it was given (a download folder an installer removes next).
	if(!records.empty() && unattended && settings->transferMode != AppCommands::kRegisterInPlace &&
	   settings->destination.isEmpty() && !settings->useDefault)
	{
		reportRunFailure("FAILED: no destination for the given content; nothing was registered or moved.");
		getRunFailures().installFailed = true;
		records.clear();
	}
	// Where the library list moves each record (an empty URI: to its default place); nothing
	// when it stays where it was given.
	std::vector<std::optional<Core::URI>> targets(records.size());
	if(settings)
	{
		// The same folder for every record: made once, not once per record.
		std::optional<FNPath> destinationFolder;
		if(!settings->destination.isEmpty())
			destinationFolder.emplace(settings->destination.getFilePath().c_str(), FPath::kFolder);
		for(size_t i = 0; i < records.size(); i++)
		{
			const RodaridInfo& record = records[i];
			if(record.useFamilyFolder || (!registerInPlace && settings->useDefault))
				targets[i] = Core::URI();
			else if(!registerInPlace && destinationFolder && record.path && !isSameOrInside(*record.path, *destinationFolder))
			{
				// The name from the path's bytes, whole: a target without a name would be the
				// destination folder itself.
				const std::string source = pathBytes(*record.path);
				const std::string name(Core::fileName(source));
				if(name.empty())
					continue;
				std::string target = settings->destination.getFilePath().c_str();
				if(!target.empty() && target.back() != '/')
					target += '/';
				target += name;
				targets[i] = Core::URI::fromPath(target);
			}
		}
	}
	registeredInPlace = false;
	if(!records.empty())
	{
		RefusedRecords refused;
		// New content that the list moves gets its one link from its move, at its destination;
		// the rest is registered where it lies.
		std::vector<bool> byMove(records.size(), false);
		size_t moved = 0;
		for(size_t i = 0; i < records.size(); i++)
			if(movesFollow && targets[i] && !records[i].existing && !records[i].isLegacyBankFile)
			{
				byMove[i] = true;
				moved++;
			}
		// The records of one kind; all of them without a copy when all are of that kind.
		std::vector<RodaridInfo> part;
		auto recordsMoved = [&](bool which) -> std::vector<RodaridInfo>& {
			if(moved == (which ? records.size() : 0))
				return records;
			for(size_t i = 0; i < records.size(); i++)
				if(byMove[i] == which)
					part.push_back(records[i]);
			return part;
		};
		if(moved < records.size())
		{
			registerRodarid(temporary, scanner.get(), recordsMoved(false), unattended, resultMessage, nullptr, &refused);
			registeredInPlace = true;
		}
		part.clear();
		// Registered by the moves, the content is registered once they have taken it there:
		// the library list says so then.
		if(moved > 0 && addRodaridForMoves(model, temporary, scanner.get(), recordsMoved(true), &refused) > 0 && !unattended &&
		   !registeredInPlace)
			settings->messageWhenMoved = "KPX Sounds registered successfully.";
		removeObsoleteContainers(model, temporary, scanner.get());
		// A container without its registration is not moved: moved, nothing would find it.
		if(!refused.empty())
		{
			reportRunFailure("FAILED to register " + std::to_string(refused.size()) + " of " + std::to_string(records.size()) +
			                 " given containers; they stay where they are:" + refusedLines(records, refused));
			getRunFailures().installFailed = true;
			size_t kept = 0;
			for(size_t i = 0; i < records.size(); i++)
				if(!refused.count(records[i].archiveInfo.getGUID()))
				{
					if(kept != i)
					{
						records[kept] = std::move(records[i]);
						targets[kept] = std::move(targets[i]);
					}
					kept++;
				}
			records.erase(records.begin() + static_cast<std::ptrdiff_t>(kept), records.end());
			result = static_cast<int32>(records.size());
		}
	}
	else
	{
		// What an earlier run left outside the destination moves now: the log says so rather
		// than that nothing was processed.
		if(alreadyInstalled > 0 && unattended && !settings->destination.isEmpty())
		{
			const size_t queued = settings->containerMoves.size();
			queueInstalledOutsideDestination(temporary, *settings);
			log("No new files to register. Already installed files:" + std::to_string(alreadyInstalled) + ", of them " +
			        std::to_string(settings->containerMoves.size() - queued) + " outside the destination, which move there.",
			    0);
		}
		result = 0;
	}
	if(unattended && !settings->destination.isEmpty() && (result > 0 || alreadyInstalled > 0))
		registerUnlinkedAtDestination(temporary, *settings);
	if(!resultMessage.empty())
		log(resultMessage, 0);
	if(auto* window = castTo<RodaridManagerViewController>(mainController.get()))
	{
		window->appendMessage(resultMessage);
		window->setProgressText(false, std::string());
	}

	if(result > 0 && settings)
	{
		log("File to copy/move:", 1);
		for(size_t i = 0; i < records.size(); i++)
		{
			const FUID& id = records[i].archiveInfo.getGUID();
			if(targets[i])
			{
				settings->pendingContainers.insert(id);
				settings->containerMoves.push_back({id, *targets[i], records[i].path ? pathBytes(*records[i].path) : std::string()});
			}
			if(getLogLevel() > 0)
			{
				const std::string source = records[i].path ? pathBytes(*records[i].path) : std::string();
				log(targets[i] ? logText(source) + " -> " + logText(targets[i]->getFilePath()) : logText(source) + " skipped ", 1);
			}
		}
		// An earlier run that moved only part of the given content left the rest registered
		// outside the destination: it moves there with the new content.
		if(alreadyInstalled > 0 && unattended && !settings->destination.isEmpty())
			queueInstalledOutsideDestination(temporary, *settings);
	}
	return result;
}

} // namespace Quillmark::WQD
