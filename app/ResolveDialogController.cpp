/*
 * Backs a dialog that reports library problems and lets the user switch repairs for them on or
 * off. The constructor asks the source once what is wrong, keeps the answers as 0/1 values and
 * presets the repair switches from them. It also embeds a register dialog controller over the
 * scattered libraries' containers, whose "Warning" text comes back through update and decides
 * whether "ok" is enabled. The list views are built by node name: duplicates from the copy taken
 * at construction, links and missing archives from the model again under its lock.
 */
#include "app/ResolveDialogController.h"

#include "app/RegisterDialogViewController.h"
#include "base/ToUtf8String.h"
#include "base/values/StringValue.h"
#include "files/FNPath.h"
#include "gui/controls/UValueContainer.h"
#include "gui/skin/FViewNode.h"
#include "gui/view/URowColumn.h"
#include "library/ArchiveInfo.h"
#include "library/MissingDependencyReport.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDState.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace Quillmark::WQD {

namespace ResolveDialogDetail {

// The font role of the broken links' list.
constexpr int32 kListFontRole = 11;

bool named(FViewNode* node, const char8* name)
{
	return node && std::strcmp(node->getName(), name) == 0;
}

URowColumn* newColumn()
{
	return new URowColumn(Rect(0, 0, 400, 20), UViewLayouter::kVertical);
}

// Case-sensitive, as the family and archive names are compared everywhere else.
struct TextLess
{
	bool operator()(const String& a, const String& b) const { return a.compare(b, 0) < 0; }
};

} // namespace ResolveDialogDetail

ResolveDialogController::ResolveDialogController(IResolveIssuesSource& source)
: source(source), values(owned(new UValueContainer))
{
	FUnknown* self = static_cast<IDependent*>(static_cast<FObject*>(this));
	// Separate from the embedded register dialog's value of the same name, which is the one
	// getDestination reads.
	values->addValue(self, 1, "RegisterMode");
	optimizeScattered = values->addValue(self, 2, "OptimizeScatteredLibraries");
	Binding::Value* removeDuplicates = values->addValue(self, 3, "RemoveDuplicates");
	Binding::Value* unregisterMissing = values->addValue(self, 4, "UnregisterMissing");
	Binding::Value* optimizeRegistration = values->addValue(self, 5, "OptimizeRegistration");
	ok = values->addValue(nullptr, 6, "ok");

	// These values stay outside the container, so getValue has to look them up through
	// problemValue.
	auto problem = [](bool on) {
		IPtr<Binding::Value> value = owned(new Binding::Value);
		value->setValue(on ? 1 : 0);
		return value;
	};
	hasDuplicates = problem(source.getDuplicatesArray(duplicates));
	WQDState* model = source.getModel();
	{
		// One guard covers the three reads and is released before the source is asked about
		// scattered libraries. Without a model the guard is empty and the three flags are 0.
		WQDState::ModelGuard guard = model ? model->lockModel() : WQDState::ModelGuard();
		hasBrokenLinks = problem(model && !model->getBrokenLinks().empty());
		hasMisplacedLinks = problem(model && !model->getMisplacedLinks().empty());
		hasMissingDependencies = problem(model && !model->getMissingArchives().empty());
	}
	hasScatteredLibraries = problem(source.hasScatteredLibraries());
	// A repair starts switched on exactly when its problem was found. Missing dependencies set a
	// flag but have no switch.
	removeDuplicates->setValue(hasDuplicates->getValue());
	unregisterMissing->setValue(hasBrokenLinks->getValue());
	optimizeRegistration->setValue(hasMisplacedLinks->getValue());
	optimizeScattered->setValue(hasScatteredLibraries->getValue());

	// The scattered libraries' containers, to be gathered at the chosen place.
	std::vector<RodaridInfo> contents;
	for(WQDLibrary* library : source.getScatteredLibraries())
		if(library)
			library->forEachKPXSound([&](const WQDKPXSound* container) {
				IPtr<FNPath> file = owned(new FNPath(std::string(container->getFileLocation().getFilePath()), FPath::kFile));
				// The entry carries both the container and its own current path: the register
				// dialog counts an entry as a move only while the two name the same file. With
				// containers of 3 GB and 2 GB, the first already at its target, it shows 2 GB as
				// needed.
				contents.emplace_back(file.get(), container->getArchiveInfo(), false, std::string(), false,
				                      const_cast<WQDKPXSound*>(container), false, false, std::string());
				return false;
			});
	RegisterSettings settings;
	const std::string defaultPath = source.getDefaultPath();
	// An empty path must not go with kInstallToPath: the register controller applies its mode
	// while being constructed and would press "Browse" at once.
	settings.mode = defaultPath.empty() ? RegisterSettings::kInstallToDefault : RegisterSettings::kInstallToPath;
	settings.setFolder(defaultPath);
	registerDialog = owned(new RegisterDialogViewController(contents, settings));
	warning = registerDialog->getValue("Warning");
	if(warning)
		warning->addDependent(this);
	// The embedded controller worked out its warning before this one began to listen, so the first
	// state has to be fetched here.
	updateOk();
}

ResolveDialogController::~ResolveDialogController()
{
	// Must come before the references are dropped, or a value that outlives this controller would
	// still notify it.
	if(warning)
		warning->removeDependent(this);
	warning.reset();
	registerDialog.reset();
	values.reset();
}

// The name must not be null, as it goes straight to strcmp; getValue checks that first.
Binding::Value* ResolveDialogController::problemValue(const char8* name) const
{
	struct Entry
	{
		const char8* name;
		Binding::Value* value;
	};
	const Entry entries[] = {{"hasDuplicates", hasDuplicates.get()},
	                         {"hasBrokenLinks", hasBrokenLinks.get()},
	                         {"hasMisplacedLinks", hasMisplacedLinks.get()},
	                         {"hasMissingDependencies", hasMissingDependencies.get()},
	                         {"hasScatteredLibraries", hasScatteredLibraries.get()}};
	for(const Entry& entry : entries)
		if(std::strcmp(entry.name, name) == 0)
			return entry.value;
	return nullptr;
}

Binding::Value* ResolveDialogController::getValue(const char8* name)
{
	if(!name)
		return nullptr;
	if(Binding::Value* problem = problemValue(name))
		return problem;
	return values->getValue(name);
}

bool ResolveDialogController::getFlag(const char8* name)
{
	Binding::Value* value = getValue(name);
	return value && value->getValue() != 0;
}

FUnknown* ResolveDialogController::getObject(const char8* name)
{
	if(name && std::strcmp(name, "RegisterDialog") == 0)
		return registerDialog ? static_cast<IController*>(registerDialog.get()) : nullptr;
	return FController::getObject(name);
}

// A bad destination blocks "ok" only while scattered libraries are to be gathered. With the switch
// at 1 and a warning shown "ok" is disabled; setting the switch to 0 enables it although the
// warning stays.
void ResolveDialogController::updateOk()
{
	String text;
	if(auto* shown = castTo<Binding::StringValue>(warning.get()))
		text = shown->getText();
	ok->setEnabled(!(optimizeScattered->getValue() != 0 && !text.isEmpty()));
}

void ResolveDialogController::update(CmObject* changed, int32 message)
{
	if(message == kChanged && changed && (changed == warning.get() || changed == optimizeScattered))
		updateOk();
	FController::update(changed, message);
}

UView* ResolveDialogController::createView(FViewNode* node, UIDescription*)
{
	using namespace ResolveDialogDetail;
	if(named(node, "duplicatesList"))
	{
		URowColumn* column = newColumn();
		for(const IResolveIssuesSource::DuplicatePair& pair : duplicates)
			appendTextLines(*column, pair.second, pair.first, -1);
		return makeTextLinesView(column, node->getRect());
	}
	if(named(node, "linksList"))
	{
		// The paths are copied out so that the lock is not held while the views are made.
		std::vector<std::string> links;
		if(WQDState* model = source.getModel())
		{
			WQDState::ModelGuard guard = model->lockModel();
			for(const auto& [link, target] : model->getBrokenLinks())
				links.push_back(std::string(link.getFilePath()));
		}
		URowColumn* column = newColumn();
		// The empty heading still adds one blank line above the links.
		appendTextLines(*column, links, std::string(), kListFontRole);
		return makeTextLinesView(column, node->getRect());
	}
	if(named(node, "missingList"))
	{
		// Unique by archive (the model keys them so), then grouped by family, each group's names
		// unique and in order.
		std::map<String, std::set<String, TextLess>, TextLess> families;
		if(WQDState* model = source.getModel())
		{
			// The window describes some missing archives only after its first paint: the
			// dialog names each.
			describeWaitingMissingArchives(*model);
			WQDState::ModelGuard guard = model->lockModel();
			// Two archives with the same family and long name give a single line, even though
			// their keys differ.
			for(const auto& [guid, info] : model->getMissingArchives())
				families[info.get(QuMedia::ArchiveInfo::kLongFamilyName)].insert(info.get(QuMedia::ArchiveInfo::kLongName));
		}
		URowColumn* column = newColumn();
		for(const auto& [family, names] : families)
		{
			std::vector<std::string> lines;
			for(const String& name : names)
				lines.push_back("   " + toUtf8String(name));
			appendTextLines(*column, lines, toUtf8String(family), -1);
		}
		return makeTextLinesView(column, node->getRect());
	}
	return nullptr;
}

UView* ResolveDialogController::verifyView(UView* view, FViewNode* node)
{
	// The skin may name a view for a repair this dialog does not offer on its own.
	if(view && ResolveDialogDetail::named(node, "OptimizeLinks"))
		view->close();
	return view;
}

// Reads the embedded dialog as it stands at the call. An empty URI is the answer for the default
// location and for registering in place alike.
Core::URI ResolveDialogController::getDestination() const
{
	RegisterSettings settings;
	readRegisterSettings(*registerDialog, settings);
	if(settings.mode != RegisterSettings::kInstallToPath)
		return Core::URI();
	return Core::URI::fromPath(settings.folder());
}

// Both paths must match as exact text within the same pair. If the one pair keeps "/a/X" and lists
// the line for "/b/X", asking with "/a/X" kept and "/b/X" as copy gives true; the reverse gives
// false, as no pair keeps "/b/X".
bool wasListedForRemoval(const std::vector<IResolveIssuesSource::DuplicatePair>& pairs, const std::string& keptPath,
                         const std::string& copyPath)
{
	const std::string line = ResolveDialogController::removeLine(copyPath);
	for(const IResolveIssuesSource::DuplicatePair& pair : pairs)
		if(pair.first == keptPath && std::find(pair.second.begin(), pair.second.end(), line) != pair.second.end())
			return true;
	return false;
}

// Checks against the duplicates read at construction, the same ones "duplicatesList" shows, so a
// copy that turned up later does not count as listed.
bool ResolveDialogController::wasListedForRemoval(const std::string& keptPath, const std::string& copyPath) const
{
	return WQD::wasListedForRemoval(duplicates, keptPath, copyPath);
}

} // namespace Quillmark::WQD
