/*
 * Runs the platform's file or folder chooser for a Request and returns the chosen paths sorted and
 * without duplicates. UIPathBrowser::run loads the remembered start path and settings, wraps
 * filters, results and events in small adapters, calls the platform factory and turns the results
 * into FNPath objects. Events pass through PlatformPathBrowserCallback to the caller's callback
 * or, when there is none, through PathBrowserCallbackViewNotifier to the accessory view as
 * messages. registerDialog puts this dialog into the component registry, and getFactory hands out
 * the IDialog found there, kept by a DialogLookup.
 */
#include "gui/preferences/PathBrowser.h"

#include "gui/plugview/UHostPlugView.h"

#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/ToUtf8String.h"
#include "components/FGlobalDefaultPool.h"
#include "core/ComponentContext.h"
#include "core/ComponentProvider.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/preferences/PathBrowserPlatformSettings.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IControlFactory.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IPathBrowser.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace Quillmark::PathBrowser {

namespace PathBrowserDetail {

using UI::Platform::FileTypeEntry;
using UI::Platform::PathBrowserText;

std::u16string copyOf(const ConstString& text)
{
	// The text pointer may be null, which std::u16string must not be built from.
	const char16* units = text.text16();
	return units ? std::u16string(units) : std::u16string();
}

std::u16string copyOf(const PathBrowserText& text)
{
	return text.text && text.length ? std::u16string(text.text, text.length) : std::u16string();
}

// The result points into the given string, which has to outlive it unchanged.
PathBrowserText viewOf(const std::u16string& text)
{
	return PathBrowserText{text.c_str(), uint32(text.size())};
}

// The filters, with copies of their texts, as the platform reads them. Lives on run's stack.
class FileTypeArray : public UI::Platform::IFileTypeArray
{
public:
	explicit FileTypeArray(const std::vector<FFileType>& types)
	{
		// The order of the five texts must follow the members of Texts, since the braces fill them
		// by position; the extension lands in dosType.
		for(const FFileType& type : types)
			entries.push_back({copyOf(type.getExtension()), copyOf(type.getUnixType()), copyOf(type.getMimeType()),
			                   copyOf(type.getTypeIdentifier()), copyOf(type.getName())});
	}

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(obj && (iid == IFileTypeArray::iid || iid == FUnknown::iid))
		{
			*obj = static_cast<IFileTypeArray*>(this);
			return ResultOk;
		}
		return ResultNoInterface;
	}
	// The count is fixed because the object lives on the stack and must not delete itself. For the
	// same reason queryInterface adds no reference.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	int32 getCount() override { return int32(entries.size()); }
	tresult getEntry(int32 index, FileTypeEntry& entry) override
	{
		if(index < 0 || index >= getCount())
			return 2;
		const Texts& texts = entries[size_t(index)];
		// The platform has no Mac type codes.
		entry.macType = 0;
		// These views point into entries, which is filled in the constructor and not changed
		// after, so they hold as long as the array does.
		entry.dosType = viewOf(texts.dosType);
		entry.unixType = viewOf(texts.unixType);
		entry.mimeType = viewOf(texts.mimeType);
		entry.typeIdentifier = viewOf(texts.typeIdentifier);
		entry.name = viewOf(texts.name);
		return 0;
	}

private:
	struct Texts
	{
		std::u16string dosType, unixType, mimeType, typeIdentifier, name;
	};
	std::vector<Texts> entries;
};

// The result texts the platform appends. Lives on run's stack.
class StringArray : public UI::Platform::IMutableStringArray
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(obj && (iid == IMutableStringArray::iid || iid == FUnknown::iid))
		{
			*obj = static_cast<IMutableStringArray*>(this);
			return ResultOk;
		}
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	tresult add(const char16* text, uint32 length) override
	{
		if(!text)
			return 2;
		// Copied by length, so the platform's text needs no terminator and may go away after the
		// call.
		entries.push_back({std::u16string(text, length), std::nullopt});
		return 0;
	}
	tresult addNativePath(const char8* bytes, uint32 length) override
	{
		if(!bytes)
			return 2;
		// The path of the bytes keeps them beside the text that is shown of them.
		std::string path(bytes, length);
		// The text is only for showing and may not carry the bytes faithfully, so both are stored
		// and run builds the path from the bytes.
		String shown = FNPath(path, FPath::kFile).getFullText();
		shown.toWideString();
		entries.push_back({std::u16string(shown.text16() ? shown.text16() : u"", size_t(shown.length())), std::move(path)});
		return 0;
	}
	int32 getCount() override { return int32(entries.size()); }
	tresult getAt(int32 index, UI::Platform::IStringResult* text) override
	{
		if(index < 0 || index >= getCount() || !text)
			return 2;
		const std::u16string& shown = entries[size_t(index)].text;
		return text->setText(shown.c_str(), uint32(shown.size()));
	}

	struct Entry
	{
		// What getAt returns, and the source of the path when there are no bytes.
		std::u16string text;
		// The bytes on disk, where the platform handed them.
		std::optional<std::string> bytes;
	};
	std::vector<Entry> entries;
};

// Turns the platform's events into the caller's callback; drops them when it holds none.
class PlatformPathBrowserCallback : public UI::Platform::IPathBrowserCallback
{
public:
	explicit PlatformPathBrowserCallback(PathBrowser::IPathBrowserCallback* target) : target(target) {}
	virtual ~PlatformPathBrowserCallback() = default;

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(obj && (iid == UI::Platform::IPathBrowserCallback::iid || iid == FUnknown::iid))
		{
			addRef();
			*obj = static_cast<UI::Platform::IPathBrowserCallback*>(this);
			return ResultOk;
		}
		return ResultNoInterface;
	}
	// The count starts at 1 for the creator, whose reference owned() takes over; queryInterface
	// adds one for each face it hands out.
	uint32 addRef() override { return uint32(++count); }
	uint32 release() override
	{
		// The new count is kept in a local, since the member is gone once the object has deleted
		// itself.
		const int32 now = --count;
		if(now == 0)
			delete this;
		return uint32(now);
	}

	void onSelectionChanged(const char16* path, uint32 length) override
	{
		// The string copy supplies the terminator that the platform's pointer and length do not
		// promise. The path's own reference ends with this call, so a target that wants it longer
		// has to keep one.
		if(target && path)
			target->selectedPathChanged(owned(new FNPath(std::u16string(path, length).c_str(), FPath::kFile)));
	}
	void onFolderChanged(const char16* path, uint32 length) override
	{
		if(target && path)
			target->selectedFolderChanged(owned(new FNPath(std::u16string(path, length).c_str(), FPath::kFolder)));
	}
	void onFileTypeChanged(const FileTypeEntry& entry) override
	{
		if(!target)
			return;
		// Each text is copied into a terminated string that lives until the constructor is done.
		FFileType type(copyOf(entry.name).c_str(), entry.macType, copyOf(entry.dosType).c_str(),
		               copyOf(entry.unixType).c_str(), copyOf(entry.mimeType).c_str(),
		               copyOf(entry.typeIdentifier).c_str());
		target->fileTypeChanged(type);
	}
	void onFinished(bool ok) override
	{
		if(target)
			target->finished(ok);
	}

private:
	std::atomic<int32> count{1};
	IPtr<PathBrowser::IPathBrowserCallback> target;
};

// Must order by the same compare that run uses to detect duplicates, or equal paths would not end
// up next to each other.
bool lessPath(const IPtr<FNPath>& a, const IPtr<FNPath>& b)
{
	return a->compare(b.get()) < 0;
}

} // namespace PathBrowserDetail

// ---- the view notifier ----

tresult PathBrowserCallbackViewNotifier::queryInterface(const FUID& iid, void** obj)
{
	if(obj && (iid == IPathBrowserCallback::iid || iid == FUnknown::iid))
	{
		addRef();
		*obj = static_cast<IPathBrowserCallback*>(this);
		return ResultOk;
	}
	return ResultNoInterface;
}

uint32 PathBrowserCallbackViewNotifier::release()
{
	// As above, the count is read before a possible delete.
	const int32 now = --count;
	if(now == 0)
		delete this;
	return uint32(now);
}

void PathBrowserCallbackViewNotifier::send(const char8* type, const char8* attribute, CmObject* object)
{
	// With no view to tell, the event is dropped before a message is made.
	if(!view)
		return;
	IPtr<FMessage> message = owned(new FMessage("FileSelector"));
	message->setObject("Type", new CmString(type), 1);
	// A message without an attribute, such as the one for cancelling, carries just its type.
	if(attribute)
		message->setObject(attribute, object, 2);
	view->notify(message);
}

void PathBrowserCallbackViewNotifier::selectedPathChanged(FNPath* path)
{
	// Remembered because finished() is told only whether the user agreed, not which path was
	// selected.
	lastSelected = path;
	send("NewSelectedPath", "SelectedPath", path);
}

void PathBrowserCallbackViewNotifier::selectedFolderChanged(FNPath* path)
{
	send("NewSelectedFolder", "FolderPath", path);
}

void PathBrowserCallbackViewNotifier::fileTypeChanged(const FFileType& type)
{
	// The message carries a counted object, while the caller's type is only a reference, so a heap
	// copy is sent.
	IPtr<FFileType> copy = owned(new FFileType(type));
	send("NewFileType", "FileType", copy);
}

void PathBrowserCallbackViewNotifier::finished(bool ok)
{
	if(ok)
		send("OkClicked", "SelectedPath", lastSelected.get());
	else
		send("kCancelClicked", nullptr, nullptr);
}

// ---- the dialog ----

PathSet UIPathBrowser::run(const Request& given)
{
	using namespace PathBrowserDetail;
	// Works on a copy, so changes to the caller's request while the chooser is open do not reach
	// this run.
	const Request request = given;
	StringArray results;
	int32 chosenType = 0;

	FGlobalDefaultPool& pool = FGlobalDefaultPool::instance();
	RememberedState remembered =
	    loadRemembered(pool, request.settingsGroup, request.settingsKey, request.startPath, request.fileName);
	// The remembered state holds plain pointers; run takes over both references here so that each
	// return path releases them.
	IPtr<FNPath> startPath = owned(remembered.startPath);
	IPtr<PathBrowserPlatformSettings> settings = owned(remembered.settings);

	UView* accessory = castTo<UView>(request.accessoryView.get());
	UWindow* parent = castTo<UWindow>(request.parentWindow.get());
	IPtr<IPathBrowserCallback> callback = request.callback;
	IPtr<PathBrowserCallbackViewNotifier> notifier;
	// The notifier steps in only when the caller gave no callback but does show an accessory view.
	// A caller's own callback gets the events instead of the view.
	if(!callback && accessory)
	{
		notifier = owned(new PathBrowserCallbackViewNotifier(accessory));
		callback = notifier.get();
	}

	UController& controller = UController::instance();
	const bool wasBusy = controller.isBusy();
	const bool wasActive = controller.isActive();
	controller.setBusyFlag(false);

	FileTypeArray fileTypes(request.fileTypes);
	IPtr<PlatformPathBrowserCallback> platformCallback = owned(new PlatformPathBrowserCallback(callback));
	UI::Platform::PathBrowserConfiguration configuration;
	// A kind above kChooseFolder is treated as opening a file.
	configuration.kind = request.kind <= Request::kChooseFolder ? request.kind : Request::kOpenFile;
	configuration.title = request.title.c_str();
	configuration.titleLength = uint32(request.title.size());
	configuration.fileTypes = &fileTypes;
	// Declared outside the block because the configuration keeps a pointer into it until the
	// chooser has run.
	std::string startText;
	if(startPath)
	{
		// The bytes on disk where the path knows them, which its text may not keep.
		startText = startPath->getPosixText();
		// Falls back in steps: the bytes on disk, then the platform path, then the full text, the
		// last two turned into UTF-8.
		if(startText.empty())
		{
			String full;
			if(!startPath->getPlatformPath(full))
				full = startPath->getFullText();
			startText = toUtf8String(full);
		}
		configuration.startPath = startText.c_str();
		configuration.startPathLength = uint32(startText.size());
		configuration.startPathKindUnknown = startPath->isPlainFile();
	}
	// The accessory view goes to the chooser as a plug view that hosts it; the host takes its
	// own reference, so the view stays the caller's after the run.
	IPtr<IPlugView> hostedAccessory;
	if(accessory)
	{
		accessory->addRef();
		hostedAccessory = owned(UHostPlugView::create(accessory, false, false));
	}
	configuration.accessoryView = hostedAccessory.get();
	configuration.parentWindow = parent ? parent->getPlatformWindow() : nullptr;
	configuration.settings = settings.get();
	configuration.callback = platformCallback.get();
	std::copy(std::begin(request.options), std::end(request.options), configuration.options);
	// Without a scheme the configuration keeps its own margin.
	if(UScheme* scheme = UScheme::getCurrent(UScheme::getDefault()))
		configuration.margin = scheme->getMetric(UScheme::findMetricIndex("margin"));

	UI::Platform::PathBrowserResult result;
	// The platform fills this list through the interface, and run then reads its entries directly,
	// because the bytes are not reachable through getAt.
	result.paths = &results;
	result.selectedFileType = chosenType;
	const tresult code = UI::Platform::getFactory()->runPathBrowser(&configuration, &result);
	// The platform may keep its callback: it must not reach the view after this run.
	if(notifier)
		notifier->detach();
	// Any code but 0 gives an empty set, and nothing is remembered.
	if(code != 0)
		return {};
	// The platform reports which filter was active at the end, as an index into the request's file
	// types.
	chosenType = result.selectedFileType;

	PathSet paths;
	for(const StringArray::Entry& entry : results.entries)
	{
		// An empty text names no path.
		if(entry.text.empty() && (!entry.bytes || entry.bytes->empty()))
			continue;
		const uint16 type = configuration.kind == Request::kChooseFolder ? FPath::kFolder : FPath::kFile;
		// Bytes win over text, so a name that does not survive the conversion to text still leads
		// to the same file.
		IPtr<FNPath> path = owned(entry.bytes ? new FNPath(*entry.bytes, type) : new FNPath(entry.text.c_str(), type));
		// With three filters, 0 to 2 pick the request's type. Any other index, or a request
		// without filters, leaves the type to updateFileType.
		if(chosenType >= 0 && chosenType < int32(request.fileTypes.size()))
			path->setFileType(request.fileTypes[size_t(chosenType)]);
		else
			path->updateFileType(false);
		// lower_bound finds the first path not less than the new one; if that one is equal, the
		// new path is dropped. Results b, a, b become a, b.
		auto at = std::lower_bound(paths.begin(), paths.end(), path, lessPath);
		if(at == paths.end() || (*at)->compare(path.get()) != 0)
			paths.insert(at, path);
	}

	// An application that lost the focus meanwhile counts as busy until it is active again.
	controller.setBusyFlag(wasActive ? wasBusy : !controller.isActive());
	// An empty choice leaves the remembered state alone. The stored path is the first in sort
	// order, not necessarily the first one picked.
	if(!paths.empty())
		storeRemembered(pool, request.settingsGroup, request.settingsKey, *paths.front(), *settings);
	if(UDesktop* desktop = UDesktop::getInstance())
	{
		// Focus goes back to the parent window if there is one, or else to the window that is
		// active now.
		if(parent)
			desktop->chaseFocus(parent);
		else if(UWindow* active = desktop->getActiveWindow())
			desktop->chaseFocus(active);
	}
	return paths;
}

void registerDialog(Core::IComponentContext& context)
{
	Core::FoundComponent found = context.find(Core::StringView(IDialog::interfaceName));
	// Only a component found under exactly this name counts as present, in which case it stays in
	// place. The null test on the name has to come before strcmp.
	if(found.object && found.name && std::strcmp(found.name, IDialog::interfaceName) == 0)
		return;
	context.registry().set(Core::makeOwningRecord<IDialog>(new UIPathBrowser));
}

namespace PathBrowserDetail {

// Keeps the dialog found in the root context and listens there for its replacement. A root
// context other than the one asked before (tests make new ones) is asked afresh.
class DialogLookup : public Core::ITComponentUpdate<IDialog>
{
public:
	IDialog* get(bool refresh)
	{
		Core::IAppContext* root = currentRoot();
		// Looks the dialog up again on request, on the first call, after a removal, or when the
		// root context has changed. Otherwise the kept pointer is used.
		if(refresh || !bound || root != boundRoot)
		{
			// Only the root asked before can still hold our listener; one listener is enough.
			if(root && root == boundRoot)
				root->removeListener(Core::StringView(IDialog::interfaceName),
				                     static_cast<Core::ITComponentUpdate<IDialog>*>(this));
			found = Core::lookupComponent<IDialog>(this);
			boundRoot = root;
			bound = true;
		}
		if(found)
			return found;
		// Callers always get an object: NoDialog stands in while none is registered.
		static NoDialog none;
		return &none;
	}

	bool update(IDialog* object) override
	{
		// A replacement takes effect at once, without another lookup.
		found = object;
		// A removal may come from a registry being cleared, which also drops its listeners:
		// ask again next time rather than miss a later registration.
		if(!object)
			bound = false;
		return true;
	}

private:
	static Core::IAppContext* currentRoot()
	{
		Core::ITProvider<Core::IAppContext>* provider = Core::currentProvider<Core::IAppContext>;
		// Before a provider is set there is no root, and null is compared like any other root.
		return provider ? provider->get() : nullptr;
	}

	// Held without a reference; update() replaces or clears it when the registration changes.
	IDialog* found = nullptr;
	// Only compared with the current root and never called through, so it may outlast the context
	// it names.
	Core::IAppContext* boundRoot = nullptr;
	// Tells "asked and found nothing" from "not asked yet", so a failed lookup is not repeated on
	// each call.
	bool bound = false;
};

} // namespace PathBrowserDetail

IDialog* getFactory(bool refresh)
{
	// Each call goes through the same DialogLookup, so what one caller found serves the next.
	return Core::processStatic<PathBrowserDetail::DialogLookup>().get(refresh);
}

} // namespace Quillmark::PathBrowser
