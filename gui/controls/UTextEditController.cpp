/*
 * Turns two command values into file commands. A value that reaches 1 enters update, which runs
 * the file browser; opening ends in setStream, which hands the new stream to the viewer and
 * retitles the window, while saving goes through saveStreamTo and changes only the title. The
 * stream's reference is counted by hand: the code that stores it adds one and the destructor drops
 * it. The viewer is null until createView has made one, so setStream checks it first.
 */
#include "gui/controls/UTextEditController.h"

#include "archive/Leftovers.h"
#include "base/FMessage.h"
#include "components/TranslatedString.h"
#include "core/AlertDialog.h"
#include "files/FFileStream.h"
#include "files/FFileSystem.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UTextStreamViewer.h"
#include "gui/preferences/PathBrowser.h"
#include "gui/skin/FViewNode.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace Quillmark {

namespace TextEditControllerDetail {

constexpr const char8* kViewName = "editView";
constexpr const char8* kTemporaryMark = ".tmp";
constexpr int64 kCopyBlock = 1024;

const TranslatedString& openTitle()
{
	static const TranslatedString text(u"Open File", "TextEditController");
	return text;
}
const TranslatedString& saveTitle()
{
	static const TranslatedString text(u"Save File", "TextEditController");
	return text;
}
const TranslatedString& notFoundText()
{
	static const TranslatedString text(u"Text not found.", "TextEditController");
	return text;
}
const TranslatedString& saveFailedText()
{
	static const TranslatedString text(u"The file could not be saved.", "TextEditController");
	return text;
}

// A null text or a conversion without a result gives an empty string, so std::string is never
// built from a null pointer.
std::string utf8Of(const char16* text)
{
	String converted(text ? text : u"");
	converted.toMultiByte(kCP_UTF8);
	return converted.text8() ? std::string(converted.text8()) : std::string();
}

// A write may take fewer bytes than asked, so the loop advances by what was taken: if 600 of 1024
// bytes go out, the next call gets the remaining 424.
bool writeAll(int handle, const char8* bytes, int64 count)
{
	while(count > 0)
	{
		const ssize_t written = ::write(handle, bytes, size_t(count));
		// A signal that came before any byte was written is no failure; the same bytes are tried
		// again.
		if(written < 0 && errno == EINTR)
			continue;
		// Zero counts as failure too, because retrying it could loop forever.
		if(written <= 0)
			return false;
		bytes += written;
		count -= written;
	}
	return true;
}

} // namespace TextEditControllerDetail

UTextEditController::UTextEditController(FStream* stream) : stream(stream)
{
	if(stream)
		stream->addRef();
	// The tags given here are what update compares to choose the command.
	addValue(self(), kOpenFileTag, "openFile");
	addValue(self(), kSaveFileTag, "saveFile");
	fileTypes.push_back(FFileType::textFile());
	// Registered with the others; nothing here shows it yet.
	(void)TextEditControllerDetail::notFoundText();
}

UTextEditController::UTextEditController(const UTextEditController& other)
: UValueContainer(other), stream(other.stream), fileTypes(other.fileTypes)
{
	// The initializer copied only the pointer, and both destructors release it, so the copy needs
	// a reference of its own.
	if(stream)
		stream->addRef();
}

UTextEditController::~UTextEditController()
{
	if(stream)
		stream->release();
	stream = nullptr;
}

void UTextEditController::setStream(FStream* newStream)
{
	// The new stream is referenced before the old one is released: if both are the same object,
	// releasing first could destroy it.
	if(newStream)
		newStream->addRef();
	if(stream)
		stream->release();
	stream = newStream;
	if(viewer)
		viewer->setStream(stream);
	setTitle(nullptr);
}

void UTextEditController::titleFromStream(const char16* name)
{
	UDesktop* desktop = UDesktop::getInstance();
	UWindow* window = desktop ? desktop->findWindowByController(this) : nullptr;
	if(!window)
		return;
	String title;
	if(name && *name)
		title.assign(name);
	else if(auto* file = castTo<FFileStream>(stream); file && file->getPath())
		title.assign(file->getPath()->getName());
	if(title.isEmpty())
		title.assign(u"Untitled");
	// Makes the text wide whichever branch filled it, since the window's title is read through
	// text16.
	title.toWideString(kCP_UTF8);
	window->setTitle(title.text16());
}

void UTextEditController::setTitle(const char16* name)
{
	titleFromStream(name);
}

UView* UTextEditController::createView(FViewNode* node, UIDescription* description)
{
	(void)description;
	// Null for a node without a name or with another name; no viewer is made then.
	if(!node || !node->getName() || std::strcmp(node->getName(), TextEditControllerDetail::kViewName) != 0)
		return nullptr;
	const Rect& rect = node->getRect();
	auto* made = new UTextStreamViewer(Rect(0, 0, rect.getWidth(), rect.getHeight()), nullptr);
	made->setStream(stream);
	// Remembered so that a later setStream reaches this view.
	viewer = made;
	return new UScrollView(rect, made, kScrollViewStyle, kScrollBarSize);
}

bool UTextEditController::saveStreamTo(FStream& source, const FNPath& target)
{
	using namespace TextEditControllerDetail;
	const std::string path = target.getPosixText();
	if(path.empty())
		return false;
	// "notes/a.txt" splits into "notes" and "a.txt". A bare "a.txt" has an empty folder, for which
	// the calls below use ".", the current directory.
	const std::string folder = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
	const std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
	Leftovers::removeStale(folder.empty() ? "." : folder, name + kTemporaryMark, "");
	// Written beside the target and renamed over it: a failure leaves the target as it was,
	// also when the target is the very file the stream reads.
	const std::string temporary = path + Leftovers::nameFor(kTemporaryMark, "");
	const int handle = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
	if(handle < 0)
		return false;
	// The viewer's stream may stand anywhere, so copying starts at its beginning; the position is
	// not restored afterwards.
	bool ok = source.seek(0, FStream::kSeekSet) == 0;
	char8 block[kCopyBlock];
	while(ok)
	{
		const int64 got = source.readRaw(block, kCopyBlock);
		if(got < 0)
			ok = false;
		if(got <= 0)
			break;
		ok = writeAll(handle, block, got);
	}
	// The call stands before "&& ok" so that it runs even after a failed copy; the close below
	// relies on the same order, or the handle would stay open.
	ok = ::fsync(handle) == 0 && ok;
	ok = ::close(handle) == 0 && ok;
	if(!ok || std::rename(temporary.c_str(), path.c_str()) != 0)
	{
		std::remove(temporary.c_str());
		return false;
	}
	// Syncing the folder makes the rename itself durable. The target is already replaced by now,
	// so a failure here does not change the result.
	const int folderHandle = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if(folderHandle >= 0)
	{
		::fsync(folderHandle);
		::close(folderHandle);
	}
	return true;
}

void UTextEditController::openFile()
{
	using namespace TextEditControllerDetail;
	PathBrowser::Request request;
	request.kind = PathBrowser::Request::kOpenFile;
	request.title = utf8Of(openTitle());
	request.fileTypes = fileTypes;
	request.settingsKey = kPathKey;
	PathBrowser::PathSet chosen = PathBrowser::getFactory()->run(request);
	// Without a chosen path the current stream and title stay as they are.
	if(chosen.empty() || !chosen.front())
		return;
	FStream* opened = FNFileSystem::instance()->openFile(chosen.front().get(), FFileSystem::kModeRead, nullptr);
	if(!opened)
		return;
	// setStream takes its own reference, so the one that came with opening is dropped only
	// afterwards.
	setStream(opened);
	opened->release();
}

void UTextEditController::saveFile()
{
	using namespace TextEditControllerDetail;
	if(!stream)
		return;
	PathBrowser::Request request;
	request.kind = PathBrowser::Request::kSaveFile;
	request.title = utf8Of(saveTitle());
	request.fileTypes = fileTypes;
	request.settingsKey = kPathKey;
	PathBrowser::PathSet chosen = PathBrowser::getFactory()->run(request);
	if(chosen.empty() || !chosen.front())
		return;
	// Holds the stream for the whole copy, even if the member is replaced meanwhile.
	IPtr<FStream> keep(stream);
	IPtr<FNPath> target = chosen.front();
	if(!saveStreamTo(*keep, *target))
	{
		Alert::showError(saveFailedText());
		return;
	}
	String name(target->getName());
	name.toWideString(kCP_UTF8);
	titleFromStream(name.text16());
}

void UTextEditController::update(CmObject* changed, int32 message)
{
	auto* value = castTo<Binding::Value>(changed);
	// Ignores objects that are not among this container's values, and a value falling back to 0,
	// so one press runs a command once.
	if(!value || !containsValue(value) || value->getValue() < 1)
		return;
	// Keeps the controller alive until the command returns, even if its other owners let go while
	// the browser is open.
	IPtr<UTextEditController> keep(this);
	if(value->getTag() == kOpenFileTag)
		openFile();
	else if(value->getTag() == kSaveFileTag)
		saveFile();
}

void UTextEditController::update(FUnknown* changed, int32 message)
{
	CmObject::update(changed, message);
}

int32 UTextEditController::notify(FMessage* message)
{
	if(message && message->nameEquals("Before Open"))
	{
		titleFromStream(nullptr);
		return 1;
	}
	return 0;
}

} // namespace Quillmark
