#include "app/SingleFileSelectController.h"

#include "base/IString.h"
#include "base/ToUtf8String.h"
#include "base/values/StringValue.h"
#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "components/TranslatedString.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/IPath.h"
#include "files/fs/NativeUserFolders.h"
#include "gui/preferences/PathBrowser.h"
#include "gui/view/UView.h"
#include "platform/host/HostFiles.h"
#include "ui/context/UIEvents.h"
#include "ui/context/ViewContext.h"
#include "ui/platform/IDataSource.h"

namespace Quillmark {

namespace SingleFileSelectDetail {

const TranslatedString& openFileText()
{
	static const TranslatedString text(u"Open File", "SingleFileSelectController");
	return text;
}

const TranslatedString& saveFileText()
{
	static const TranslatedString text(u"Save File", "SingleFileSelectController");
	return text;
}

const String& emptyText()
{
	static const String none;
	return none;
}

// The text of the drag's first item when it is a path (or, where a platform carries them so,
// a path text), with its bytes on disk where a native path knows them; false otherwise.
bool firstDroppedPath(const UI::DragEvent& event, String& text, std::string& bytes)
{
	IDataSource* source = event.details.data;
	if(!source || source->getFileCount() == 0)
		return false;
	FUnknown* item = source->getFile(0);
	if(!item)
		return false;
	if(FNPath* native = FNPath::castUnknown(item))
	{
		bytes = native->getPosixText();
		if(!native->getPlatformPath(text))
			text = native->getFullText();
		return !text.isEmpty();
	}
	IPath* path = nullptr;
	if(item->queryInterface(IPath::iid, reinterpret_cast<void**>(&path)) == ResultOk && path)
	{
		IPtr<IPath> held = owned(path);
		return getPathText(path, text) && !text.isEmpty();
	}
	IString* string = nullptr;
	if(item->queryInterface(IString::iid, reinterpret_cast<void**>(&string)) == ResultOk && string)
	{
		IPtr<IString> held = owned(string);
		const char16* units = string->getText16();
		if(!units)
			return false;
		text.assign(units);
		return !text.isEmpty();
	}
	return false;
}

// Neither a folder nor a file that opens for reading lies at the path's bytes.
bool namesNothing(const std::string& bytes)
{
	if(bytes.empty())
		return true;
	FNFileSystem* fileSystem = FNFileSystem::instance();
	if(!fileSystem)
		return true;
	FNPath path(bytes, FPath::kFile);
	if(fileSystem->folderExists(&path))
		return false;
	FStream* stream = fileSystem->openFile(&path, FFileSystem::kModeRead, nullptr);
	if(!stream)
		return true;
	fileSystem->closeFile(stream);
	return false;
}

} // namespace SingleFileSelectDetail

struct SingleFileSelectController::State
{
	std::string name;
	std::unique_ptr<FFileType> fileType;
	IPtr<Binding::StringValue> path;
	IPtr<Binding::Value> browse;
	IPtr<Binding::Value> reload;
	String title;
	IPtr<Binding::Value> notExisting;
	// Whether the controller is a dependent of the path value.
	bool watching = false;
	// The bytes on disk of the path whose text the value was given last, and that text.
	std::string keptBytes;
	String keptText;
};

SingleFileSelectController::SingleFileSelectController(const char8* name, Binding::StringValue* pathValue, int32 mode,
                                                       const FFileType* fileType)
: state(std::make_unique<State>()), mode(mode)
{
	state->name = name ? name : "";
	if(fileType)
		state->fileType = std::make_unique<FFileType>(*fileType);
	state->path = pathValue;
	state->title.assign(SingleFileSelectDetail::openFileText().text());
}

SingleFileSelectController::~SingleFileSelectController()
{
	for(const IPtr<UView>& view : boundViews)
		if(UI::View* core = view->getUIView())
			UI::ViewContext::setDragObserver(*core, nullptr);
	if(state->watching && state->path)
		state->path->removeDependent(this);
}

Binding::StringValue* SingleFileSelectController::pathValue()
{
	if(!state->path)
	{
		state->path = owned(new Binding::StringValue);
		if(state->notExisting)
		{
			watchPath();
			updateNotExisting();
		}
	}
	return state->path.get();
}

Binding::Value* SingleFileSelectController::getValue(const char8* name)
{
	if(!name)
		return nullptr;
	const std::string_view wanted(name);
	if(wanted == "Browse")
	{
		if(!state->browse)
		{
			state->browse = owned(new Binding::Value);
			state->browse->setListener(static_cast<FObject*>(this), 0, false);
		}
		return state->browse.get();
	}
	if(wanted == "Path")
		return pathValue();
	if(wanted == "Reload")
	{
		if(!state->reload)
		{
			state->reload = owned(new Binding::Value);
			state->reload->setListener(static_cast<FObject*>(this), 0, false);
		}
		return state->reload.get();
	}
	if(wanted == "NotExisting")
	{
		if(!state->notExisting)
		{
			state->notExisting = owned(new Binding::Value);
			if(state->path)
			{
				watchPath();
				updateNotExisting();
			}
		}
		return state->notExisting.get();
	}
	return nullptr;
}

void SingleFileSelectController::watchPath()
{
	if(state->watching || !state->path)
		return;
	state->path->addDependent(this);
	state->watching = true;
}

void SingleFileSelectController::updateNotExisting()
{
	if(state->notExisting)
		state->notExisting->setValue(SingleFileSelectDetail::namesNothing(getPathBytes()) ? 1 : 0);
}

void SingleFileSelectController::update(CmObject* changed, int32 message)
{
	if(!changed)
		return;
	if(changed == state->browse.get())
	{
		if(state->browse->getValue() != 0 && runChooser(!(mode & kOpenExisting), nullptr) && !validator)
			CmObject::changed(kChanged);
		return;
	}
	if(changed == state->reload.get())
	{
		if(state->reload->getValue() == 0)
			return;
		String current = getPath();
		if(validator)
		{
			validator(current);
			return;
		}
		// Committing the same text again tells everything bound to the path once more.
		Binding::StringValue* path = pathValue();
		path->setStringAndCommit(u"");
		path->setStringAndCommit(current.text16());
		return;
	}
	if(changed == state->path.get() && state->notExisting)
		updateNotExisting();
}

UView* SingleFileSelectController::verifyView(UView* view, FViewNode*)
{
	if(view)
		if(UI::View* core = view->getUIView())
		{
			UI::ViewContext::setDragObserver(*core, this);
			boundViews.push_back(IPtr<UView>(view));
		}
	return view;
}

bool SingleFileSelectController::offersItems(const UI::DragEvent& event)
{
	IDataSource* source = event.details.data;
	return source && source->getFileCount() > 0;
}

uint8 SingleFileSelectController::drop(UI::DragEvent& event)
{
	String text;
	std::string bytes;
	if(!SingleFileSelectDetail::firstDroppedPath(event, text, bytes))
		return kDropRefused;
	if(validator && !validator(text))
		return kDropToolkit;
	commitPath(text, bytes);
	CmObject::changed(kChanged);
	return kDropToolkit;
}

void SingleFileSelectController::setTitle(const String& text)
{
	state->title = text;
}

const String& SingleFileSelectController::getTitle() const
{
	return state->title;
}

void SingleFileSelectController::setName(const char8* text)
{
	state->name = text ? text : "";
}

void SingleFileSelectController::setFileType(const char16* description, const char16* extension)
{
	state->fileType = std::make_unique<FFileType>(description, 0, extension, extension);
}

void SingleFileSelectController::setPath(const String& text)
{
	pathValue()->setStringAndCommit(text.text16());
}

const String& SingleFileSelectController::getPath() const
{
	return state->path ? state->path->getText() : SingleFileSelectDetail::emptyText();
}

void SingleFileSelectController::commitPath(const String& text, const std::string& bytes)
{
	state->keptBytes = bytes;
	state->keptText = text;
	pathValue()->setStringAndCommit(text.text16());
}

void SingleFileSelectController::setPathBytes(const std::string& bytes)
{
	String text;
	if(!bytes.empty())
	{
		FNPath path(bytes, (mode & kChooseFolder) ? FPath::kFolder : FPath::kFile);
		if(!path.getPlatformPath(text))
			text = path.getFullText();
	}
	commitPath(text, bytes);
}

std::optional<std::string> SingleFileSelectController::getKeptPathBytes() const
{
	if(state->keptBytes.empty() || getPath().compare(state->keptText, kCaseSensitive) != 0)
		return std::nullopt;
	return state->keptBytes;
}

std::string SingleFileSelectController::getPathBytes() const
{
	std::optional<std::string> kept = getKeptPathBytes();
	return kept ? *kept : toUtf8String(getPath());
}

bool SingleFileSelectController::runChooser(bool save, const char16* title)
{
	using namespace SingleFileSelectDetail;
	const bool folder = (mode & kChooseFolder) != 0;
	FGlobalDefaultPool& pool = FGlobalDefaultPool::instance();
	const std::string& key = state->name;

	// Start in the path itself, else in the path last chosen for this use, else in Documents
	// where the user has one, else in the home folder; a file's start is the folder that holds
	// it.
	String start = getPath();
	if(start.isEmpty() && !key.empty())
		if(FDefaults* remembered = pool.getDefaults(kSettingsSection, 0, false))
			if(const char16* text = remembered->getString16(key.c_str()))
				start.assign(text);
	FNPath startPath;
	if(start.isEmpty())
	{
		startPath = SystemFolders::getDocumentsFolder();
		if(const std::string documents = startPath.getPosixText(); documents.empty() || !Host::isDirectory(documents.c_str()))
			startPath = SystemFolders::getHomeFolder();
	}
	else
	{
		std::optional<std::string> kept = getKeptPathBytes();
		startPath = kept ? FNPath(*kept, FPath::kFolder) : FNPath(start.text16(), FPath::kFolder);
		if(!folder)
			startPath.ascend();
	}

	PathBrowser::Request request;
	String requestTitle = state->title;
	if(!folder && save)
	{
		request.kind = PathBrowser::Request::kSaveFile;
		requestTitle.assign(saveFileText().text());
	}
	else
		request.kind = folder ? PathBrowser::Request::kChooseFolder : PathBrowser::Request::kOpenFile;
	if(title)
		requestTitle.assign(title);
	request.title = toUtf8String(requestTitle);
	request.startPath = &startPath;
	std::fill(std::begin(request.options), std::end(request.options), uint8(0));
	request.options[PathBrowser::Request::kResolveAliases] = 1;
	if(state->fileType)
		request.fileTypes.push_back(*state->fileType);

	PathBrowser::PathSet chosen = PathBrowser::getFactory()->run(request);
	if(chosen.empty() || !chosen.front())
		return false;
	String text;
	if(!chosen.front()->getPlatformPath(text))
		text = chosen.front()->getFullText();
	if(!save && validator && !validator(text))
		return false;
	if(!key.empty())
		if(FDefaults* remembered = pool.getDefaults(kSettingsSection, 0, true))
			remembered->setString16(key.c_str(), text.text16());
	commitPath(text, chosen.front()->getPosixText());
	return true;
}

} // namespace Quillmark
