#include "app/RegisterDialogViewController.h"

#include "app/SingleFileSelectController.h"
#include "base/ToUtf8String.h"
#include "files/FPath.h"
#include "gui/controls/UValueContainer.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/skin/FViewNode.h"
#include "base/values/StringValue.h"
#include "gui/view/URowColumn.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "library/ContentCollection.h"
#include "library/ContentRegistration.h"
#include "library/FilePrimitives.h"
#include "library/HelperClient.h"
#include "library/LibraryChecks.h"
#include "library/LibraryMover.h"
#include "library/RegistrationLayout.h"
#include "app/ReportAlert.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"

#include <cstring>
#include <optional>
#include <set>
#include <sys/stat.h>

namespace Quillmark::WQD {

namespace RegisterDialogDetail {

// The dialogs run modally with these window flags.
constexpr int32 kDialogStyle = 129;
// The largest unit of the size texts (gigabytes).
constexpr int32 kLargestUnit = 4;

String sizeText(double bytes)
{
	String text;
	if(!formatSize(text, kLargestUnit, bytes))
		text = String();
	return text;
}

String utf16(const std::string& text)
{
	return String(text.c_str(), uint32(kCP_UTF8), -1, true);
}

std::string trimmed(const std::string& text)
{
	const char* blanks = " \t\r\n\f\v";
	size_t first = text.find_first_not_of(blanks);
	if(first == std::string::npos)
		return std::string();
	size_t last = text.find_last_not_of(blanks);
	return text.substr(first, last - first + 1);
}

// Where the figures of a destination are measured: the folder itself, or where it does not
// exist yet the nearest folder on its way that does.
std::string nearestExistingFolder(std::string folder)
{
	struct stat info;
	while(!folder.empty() && !(::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
	{
		const size_t slash = folder.find_last_of('/');
		folder = slash == std::string::npos ? std::string() : slash == 0 ? std::string("/") : folder.substr(0, slash);
	}
	return folder;
}

// An entry of the move form: a container of a library named as the one it replaces.
const WQDKPXSound* movedContainer(const RodaridInfo& entry)
{
	if(!entry.existing || !entry.path || pathBytes(*entry.path) != std::string(entry.existing->getFileLocation().getFilePath()))
		return nullptr;
	return entry.existing;
}

// The container leaves its place for the folder (the default location when none is given).
bool leavesItsPlace(const WQDKPXSound& container, const std::string& folder)
{
	IPtr<FNPath> chosen = folder.empty() ? IPtr<FNPath>() : owned(new FNPath(folder, FPath::kFolder));
	IPtr<FNPath> target = getDestinationPath(container, chosen.get(), folder.empty(), nullptr);
	return target && !locationTextsEqualIgnoringCase(Core::URI::fromPath(pathBytes(*target)).toString(),
	                                                 container.getFileLocation().toString());
}

RegisterSettings runRegisterDialogFromSkin(const std::vector<RodaridInfo>& contents, const RegisterSettings& settings,
                                           const char8* templateName)
{
	return showRegisterDialog(contents, settings, templateName);
}

// The library operations ask through the program's dialog.
[[maybe_unused]] const bool runnerInstalled = [] {
	setRegisterDialogRunner(&runRegisterDialogFromSkin);
	return true;
}();

} // namespace RegisterDialogDetail

RegisterDialogViewController::RegisterDialogViewController(const std::vector<RodaridInfo>& given,
                                                           const RegisterSettings& settings)
: values(owned(new UValueContainer)), contents(given)
{
	FUnknown* self = static_cast<IDependent*>(static_cast<FObject*>(this));
	mode = values->addIntValue(0, 2, self, 1, "RegisterMode");
	mode->setValue(settings.mode);
	ok = values->addValue(nullptr, 2, "ok");
	ok->addRef();
	values->addValue(self, 3, "RegisterInplace");
	values->addValue(self, 4, "InstallToDefault");
	values->addValue(self, 5, "InstallToPath");
	values->addStringValue(self, 6, "DiskSpaceNeeded");
	values->addStringValue(self, 7, "DiskSpaceAvailable");
	values->addStringValue(self, 8, "Warning");
	path = castTo<Binding::StringValue>(values->addStringValue(self, 9, "Path"));
	path->setString(settings.path.text16());
	keepInstallationFiles = values->addValue(self, 10, "KeepInstallationFiles");
	keepInstallationFiles->setValue(settings.keepInstallationFiles ? 1 : 0);
	values->addStringValue(self, 11, "Size");
	Binding::Value* volatileFiles = values->addValue(self, 12, "hasVolatileFiles");

	pathController = owned(new SingleFileSelectController("DestinationPath", path, SingleFileSelectController::kChooseFolder));
	pathController->setTitle(String(u"Choose Library Destination Folder"));
	// A folder proposed from its place on disk is taken as its bytes while the field shows it.
	if(!settings.pathBytes.empty())
		pathController->setPathBytes(settings.pathBytes);

	installSize = WQD::getInstallSize(contents);
	values->setString(11, RegisterDialogDetail::sizeText(double(installSize)).text16());
	updateMode(mode->getValue());
	for(const RodaridInfo& entry : contents)
		if(entry.path && isTemporaryLocation(*entry.path))
		{
			volatileFiles->setValue(1);
			break;
		}
}

RegisterDialogViewController::~RegisterDialogViewController()
{
	if(ok)
		ok->release();
	contents.clear();
	pathController.reset();
	// The container takes this controller away from the values that listen to it.
	values.reset();
}

Binding::Value* RegisterDialogViewController::getValue(const char8* name)
{
	return name ? values->getValue(name) : nullptr;
}

bool RegisterDialogViewController::getFlag(const char8* name)
{
	Binding::Value* volatileFiles = name && std::strcmp(name, "hasVolatileFiles") == 0 ? getValue(name) : nullptr;
	return volatileFiles && volatileFiles->getValue() > 0;
}

FUnknown* RegisterDialogViewController::getObject(const char8* name)
{
	if(name && std::strcmp(name, "PathController") == 0)
		return pathController ? static_cast<IController*>(pathController.get()) : nullptr;
	return FController::getObject(name);
}

void RegisterDialogViewController::update(CmObject* changed, int32 message)
{
	if(message != kChanged || !changed)
		return;
	if(changed == mode)
		updateMode(mode->getValue());
	else if(changed == path || changed == keepInstallationFiles)
		updateDiskSpace(mode->getValue());
}

void RegisterDialogViewController::updateMode(int32 newMode)
{
	Binding::Value* browse = pathController->getValue("Browse");
	Binding::Value* chosen = pathController->getValue("Path");
	const bool toPath = newMode == RegisterSettings::kInstallToPath;
	chosen->setEnabled(toPath);
	browse->setEnabled(toPath);
	keepInstallationFiles->setEnabled(newMode != RegisterSettings::kRegisterInPlace);
	updateDiskSpace(newMode);
	// A chosen folder is asked for at once while there is none.
	if(toPath && path->getText().isEmpty())
	{
		browse->performEdit(1);
		browse->performEdit(0);
	}
}

std::string RegisterDialogViewController::destinationOf(int32 currentMode) const
{
	if(currentMode != RegisterSettings::kInstallToPath)
		return getDefaultRodaridPath();
	// A relative or empty text would name a folder of whatever the working folder is. A folder
	// chosen, dropped or proposed is its bytes on disk while the field shows it.
	std::optional<std::string> kept = pathController->getKeptPathBytes();
	std::string text = kept ? *kept : RegisterDialogDetail::trimmed(toUtf8String(path->getText()));
	return !text.empty() && text.front() == '/' ? text : std::string();
}

void RegisterDialogViewController::updateDiskSpace(int32 currentMode)
{
	using namespace RegisterDialogDetail;
	if(currentMode == RegisterSettings::kRegisterInPlace)
	{
		ok->setEnabled(true);
		values->setString("Warning", u"");
		values->setString("DiskSpaceAvailable", u"");
		values->setString("DiskSpaceNeeded", u"");
		return;
	}
	const bool keep = keepInstallationFiles->getValue() != 0;
	// The default library folder is made by the install or move that first needs it: until then
	// its room is that of the nearest folder on its way, on whose volume the rest is made. A
	// chosen folder must be there.
	std::string destination = destinationOf(currentMode);
	if(currentMode == RegisterSettings::kInstallToDefault)
		destination = nearestExistingFolder(destination);
	const bool validTarget = !destination.empty();
	const uint64 available = validTarget ? getFreeDiskSpace(destination).value_or(0) : 0;

	std::vector<Core::URI> locations;
	locations.reserve(contents.size());
	// The move form shows what its libraries' containers move; only what lands on another
	// volume needs room there, a rename within one needs none.
	bool moveForm = false;
	uint64 moving = 0;
	const std::string folder = currentMode == RegisterSettings::kInstallToDefault ? std::string() : destination;
	for(const RodaridInfo& entry : contents)
	{
		if(entry.path)
			locations.push_back(Core::URI::fromPath(pathBytes(*entry.path)));
		else if(entry.existing)
			locations.push_back(entry.existing->getFileLocation());
		if(const WQDKPXSound* container = movedContainer(entry))
		{
			moveForm = true;
			if(validTarget && leavesItsPlace(*container, folder))
				moving += getFileSize(*entry.path);
		}
	}
	const uint64 needed = getSpaceNeededForFiles(locations, Core::URI::fromPath(destination), keep);

	const bool warn = !validTarget || available < needed;
	ok->setEnabled(!warn);
	values->setString("Warning", warn ? utf16(kWarningText).text16() : u"");
	values->setString("DiskSpaceAvailable", sizeText(double(available)).text16());
	values->setString("DiskSpaceNeeded", sizeText(double(moveForm ? moving : needed)).text16());
}

UView* RegisterDialogViewController::createView(FViewNode* node, UIDescription*)
{
	if(!node || std::strcmp(node->getName(), "list") != 0)
		return nullptr;
	// A line per file to install, or per library whose containers are moved.
	std::vector<std::string> names;
	std::set<const WQDLibrary*> libraries;
	for(const RodaridInfo& entry : contents)
		if(const WQDKPXSound* container = RegisterDialogDetail::movedContainer(entry); container && container->getLibrary())
		{
			if(libraries.insert(container->getLibrary()).second)
				names.push_back(container->getLibrary()->getName());
		}
		else if(entry.path)
		{
			String name;
			entry.path->getNameWithoutExtension(name, false);
			names.push_back(toUtf8String(name));
		}
	auto* column = new URowColumn(Rect(0, 0, 400, 20), UViewLayouter::kVertical);
	appendTextLines(*column, names, std::string(), -1);
	return makeTextLinesView(column, node->getRect());
}

void readRegisterSettings(IController& controller, RegisterSettings& settings)
{
	if(Binding::Value* keep = controller.getValue("KeepInstallationFiles"))
		settings.keepInstallationFiles = keep->getValue() != 0;
	if(Binding::Value* mode = controller.getValue("RegisterMode"))
		settings.mode = mode->getValue();
	if(auto* path = castTo<Binding::StringValue>(controller.getValue("Path")))
	{
		settings.path = RegisterDialogDetail::utf16(RegisterDialogDetail::trimmed(toUtf8String(path->getText())));
		settings.pathBytes.clear();
		// The folder chosen, dropped or proposed, while the field shows it, is its bytes on disk.
		if(auto* dialog = dynamic_cast<RegisterDialogViewController*>(&controller))
			if(std::optional<std::string> kept = dialog->getPathController()->getKeptPathBytes())
			{
				settings.path = path->getText();
				settings.pathBytes = *kept;
			}
	}
}

RegisterSettings showRegisterDialog(const std::vector<RodaridInfo>& contents, const RegisterSettings& settings,
                                    const char8* templateName)
{
	RegisterSettings answer = settings;
	answer.confirmed = false;
	IPtr<RegisterDialogViewController> controller = owned(new RegisterDialogViewController(contents, settings));
	if(UModalDialog::runTemplate(templateName, controller, RegisterDialogDetail::kDialogStyle))
		answer.confirmed = true;
	readRegisterSettings(*controller, answer);
	return answer;
}

void appendTextLines(URowColumn& column, const std::vector<std::string>& lines, const std::string& heading, int32 fontRole)
{
	addReportSection(column, ReportSection{heading, lines}, fontRole);
}

UView* makeTextLinesView(URowColumn* column, const Rect& rect)
{
	column->sizeToFit(0, 0);

	Rect content = column->getFrameRect();
	const int32 bar = UScheme::getCurrent(UScheme::getDefault())->getMetric(UScrollView::kScrollbarWidthMetric);
	content.bottom += bar;
	column->setRect(content, false);
	return makeReportScrollView(column, rect);
}

} // namespace Quillmark::WQD
