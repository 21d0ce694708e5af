/*
 * Answers plug-ins by asking the application, the translator, the command manager and the
 * messenger, and by turning their results into zero-terminated texts. Names, versions and product
 * texts come back as pointers into strings kept by this object, while paths, the language code and
 * translations are copied into the caller's buffer. Opening a document depends on the thread: on
 * the main thread it happens at once and its outcome is returned, elsewhere a message is posted.
 * Without an application object, version details and opening fail, and product texts are empty.
 */
#include "ui/plugin/UHostApplication.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "components/ApplicationVersionStrings.h"
#include "components/Translator.h"
#include "files/FNPath.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/commands/GCommandManager.h"

#include <cstring>
#include <memory>

namespace Quillmark {

namespace HostApplicationDetail {

String versionString(int32 index)
{
	// The index is not checked against the table, so callers pass only the known constants.
	// Without a table the text is empty.
	const String* strings = getApplicationVersionStrings();
	return strings ? strings[index] : String();
}

std::string utf8Of(const String& text)
{
	// The conversion changes the string in place, so it runs on a copy. The null test matters
	// because a std::string must not be built from a null pointer.
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() ? std::string(copy.text8()) : std::string();
}

std::u16string utf16Of(const String& text)
{
	String copy(text);
	copy.toWideString();
	return copy.text16() ? std::u16string(copy.text16()) : std::u16string();
}

// Copies the text with its terminator when it fits the units, else writes an empty text.
template <class Char>
void writeBounded(Char* buffer, const std::basic_string<Char>& text, int32 units)
{
	// Strictly less, to leave a unit for the terminator: with 1024 units a text of 1023 is copied
	// and one of 1024 gives an empty text. Nothing is cut, as a shortened path would name
	// something else. The buffer needs at least one unit, since the empty text is written too.
	if(int64(text.size()) < units)
		std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(Char));
	else
		buffer[0] = 0;
}

} // namespace HostApplicationDetail

std::string UHostApplication::getApplicationFolder() const
{
	FNPath* path = UController::getApplicationPath();
	if(!path)
		return {};
	std::string text = path->getPosixText();
	// The path came with a reference for this function; its text is copied out before that is
	// given back.
	path->release();
	return text;
}

// ---- kept texts ----

const char8* UHostApplication::KeptText::get8(const std::function<String()>& source, bool keepEmpty)
{
	// The source runs under the lock, so two threads asking first cannot both make the text. The
	// mutex is not recursive: a source must not ask the same kept text again.
	std::lock_guard<std::mutex> guard(lock);
	if(!kept)
	{
		std::string made = HostApplicationDetail::utf8Of(source());
		// Without keepEmpty an empty result is not kept. A question that comes before the
		// application exists gets an empty text, and the next one asks the source again.
		if(made.empty() && !keepEmpty)
			return "";
		text8 = std::move(made);
		kept = true;
	}
	// The string is not changed once it is kept, so the pointer stays good for as long as this
	// object lives.
	return text8.c_str();
}

const char16* UHostApplication::KeptText::get16(const std::function<String()>& source, bool keepEmpty)
{
	std::lock_guard<std::mutex> guard(lock);
	// The flag is shared with get8, so one kept text serves one width only: get16 after a
	// successful get8 would skip the source and return an empty text16. That is why the names have
	// separate A and W members.
	if(!kept)
	{
		std::u16string made = HostApplicationDetail::utf16Of(source());
		if(made.empty() && !keepEmpty)
			return u"";
		text16 = std::move(made);
		kept = true;
	}
	return text16.c_str();
}

String UHostApplication::currentHostName()
{
	{
		// The lock covers the test and the copy for the return value, so setHostName on another
		// thread cannot change the string in between.
		std::lock_guard<std::mutex> guard(nameLock);
		if(!hostName.isEmpty())
			return hostName;
	}
	return HostApplicationDetail::versionString(kApplicationName);
}

// ---- names and versions ----

const char8* UHostApplication::getHostNameA()
{
	// The first answer is final, even an empty one, and each width settles by itself: a name set
	// after the first getHostNameA but before the first getHostNameW shows up only in the latter.
	return nameA.get8([this] { return currentHostName(); }, true);
}

const char8* UHostApplication::getHostVersionA()
{
	return versionA.get8([] { return HostApplicationDetail::versionString(kApplicationVersion); }, false);
}

const char8* UHostApplication::getHostBuildA()
{
	return buildA.get8([] { return HostApplicationDetail::versionString(kApplicationBuild); }, false);
}

const char16* UHostApplication::getHostNameW()
{
	return nameW.get16([this] { return currentHostName(); }, true);
}

const char16* UHostApplication::getHostVersionW()
{
	return versionW.get16([] { return HostApplicationDetail::versionString(kApplicationVersion); }, false);
}

const char16* UHostApplication::getHostBuildW()
{
	return buildW.get16([] { return HostApplicationDetail::versionString(kApplicationBuild); }, false);
}

tresult UHostApplication::setHostName(const char16* name)
{
	std::lock_guard<std::mutex> guard(nameLock);
	// Null or an empty name removes the host name, and currentHostName falls back to the
	// application's.
	hostName.assign(name ? name : u"");
	return ResultOk;
}

const char16* UHostApplication::getProductName()
{
	return productName.get16(
	    [] {
		    UApplication* application = UApplication::getApplication();
		    return application ? application->getApplicationName() : String();
	    },
	    false);
}

const char8* UHostApplication::getProductInfo2()
{
	return product2.get8(
	    [] {
		    UApplication* application = UApplication::getApplication();
		    // The numbers are one apart: product info 2 of the interface is the application's info
		    // 1, and info 3 is its info 2.
		    return application ? application->getProductInfo1() : String();
	    },
	    false);
}

const char8* UHostApplication::getProductInfo3()
{
	return product3.get8(
	    [] {
		    UApplication* application = UApplication::getApplication();
		    return application ? application->getProductInfo2() : String();
	    },
	    false);
}

tresult UHostApplication::getVersionInfo(void* info)
{
	UApplication* application = UApplication::getApplication();
	void* face = nullptr;
	if(!application || application->queryInterface(IHostVersionInfo::iid, &face) != ResultOk || !face)
		return ResultNoInterface;
	// Takes over the reference that queryInterface added and gives it back on return.
	IPtr<IHostVersionInfo> versionInfo = owned(static_cast<IHostVersionInfo*>(face));
	return versionInfo->getVersionInfo(info);
}

// ---- paths, language and translation ----

tresult UHostApplication::getApplicationPathA(char8* buffer)
{
	// No size comes with the buffer, so the caller must provide kPathBufferUnits. A null buffer is
	// accepted and still answers 0.
	if(buffer)
		HostApplicationDetail::writeBounded(buffer, getApplicationFolder(), kPathBufferUnits);
	return ResultOk;
}

tresult UHostApplication::getApplicationPathW(char16* buffer)
{
	if(!buffer)
		return ResultOk;
	String path;
	path.fromUTF8(getApplicationFolder().c_str());
	// The limit counts 16-bit units here, not UTF-8 bytes, so a path with non-ASCII characters may
	// fit this buffer and not the 8-bit one.
	HostApplicationDetail::writeBounded(buffer, HostApplicationDetail::utf16Of(path), kPathBufferUnits);
	return ResultOk;
}

tresult UHostApplication::queryHandle(void** handle)
{
	// Success comes with a null handle, so callers have to test the handle and not the result.
	if(handle)
		*handle = nullptr;
	return ResultOk;
}

tresult UHostApplication::getLanguageCodeA(char8* buffer)
{
	if(!buffer)
		return ResultOk;
	Translator* translator = Translator::instance();
	HostApplicationDetail::writeBounded(buffer, std::string(translator ? translator->getLanguageCode() : ""),
	                                    kPathBufferUnits);
	return ResultOk;
}

tresult UHostApplication::translateA(const char8* text, char8* buffer, int32 size)
{
	if(size <= 0 || !buffer || !text)
		return ResultInvalidArgument;
	String source;
	source.fromUTF8(text);
	source.toWideString();
	Translator* translator = Translator::instance();
	// The lookup works on UTF-16. Without a translator or a translation the pointer is null, and
	// the source text itself becomes the answer.
	const char16* translated = translator && source.text16() ? translator->translateInContext(u"", source.text16()) : nullptr;
	String result;
	if(translated)
		result.assign(translated);
	else
		result.fromUTF8(text);
	// The size counts UTF-8 bytes with the terminator: "café" takes 5 bytes and needs a size of 6;
	// with 5 the buffer gets an empty text and the result is still 0.
	HostApplicationDetail::writeBounded(buffer, HostApplicationDetail::utf8Of(result), size);
	return ResultOk;
}

// ---- commands and documents ----

tresult UHostApplication::interpretCommand(const char8* category, const char8* name, bool execute)
{
	if(!category || !name)
		return ResultInvalidArgument;
	GCommandManager& manager = GCommandManager::instance();
	// Without execute nothing is run; the manager is only asked whether the command could be.
	return execute ? manager.performCommand(category, name) : manager.canPerformCommand(category, name);
}

tresult UHostApplication::openFileA(const char8* path, const char8* projectFolder)
{
	if(!path)
		return ResultInvalidArgument;
	IPtr<FNPath> file = owned(FNPath::create(path));
	IPtr<FNPath> folder = projectFolder ? owned(FNPath::createFolder(projectFolder)) : IPtr<FNPath>();
	// Both paths are released when this function returns. openDocument makes path objects of its
	// own, so a posted message does not depend on these.
	return openDocument(file->asIPath(), folder ? folder->asIPath() : nullptr);
}

tresult UHostApplication::getProjectPathA(char8**)
{
	// The framework's applications keep no project path.
	return ResultFalse;
}

tresult UHostApplication::openDocument(IPath* path, IPath* projectFolder)
{
	if(!path)
		return ResultFalse;
	auto* file = new FNPath(path);
	auto* folder = projectFolder ? new FNPath(projectFolder) : nullptr;
	UApplication* application = UApplication::getApplication();
	if(UController::instance().isMainThread())
	{
		bool opened = false;
		if(application)
		{
			// Holds the application for the length of the call, so it cannot be destroyed while
			// openFile is still running in it.
			IPtr<UApplication> keep(application);
			opened = application->openFile(String(file->getPosixText().c_str()), folder);
		}
		file->release();
		if(folder)
			folder->release();
		return opened ? ResultOk : ResultFalse;
	}
	// Off the GUI thread only a message goes: the application opens the file when the main
	// loop delivers it.
	auto* message = new FMessage("ServiceAction");
	message->setString8("Command", "OpenFile");
	message->setObject("Path", file, 1);
	if(folder)
		message->setObject("ProjectDir", folder, 1);
	FMessenger* messenger = FMessenger::instance();
	// With nobody to deliver or receive the message, it is released here and the caller learns of
	// the failure.
	if(!messenger || !application)
	{
		message->release();
		return ResultFalse;
	}
	// The cast goes through CmObject to pick that base's FUnknown as the receiver.
	messenger->postMessage(static_cast<FUnknown*>(static_cast<CmObject*>(application)), message, false, 0);
	// Means posted, not opened: a file that later fails to open is not reported to this caller.
	return ResultOk;
}

// ---- the start-up status text ----

tresult UHostApplication::showSplashTextA(const char8* text)
{
	if(UApplication* application = UApplication::getApplication(); application && text)
	{
		String line;
		// The 8-bit text is read as UTF-8. A null text or a missing application is ignored, and
		// the answer is 0 either way.
		line.fromUTF8(text);
		application->setSplashText(line);
	}
	return ResultOk;
}

tresult UHostApplication::showSplashTextW(const char16* text)
{
	if(UApplication* application = UApplication::getApplication(); application && text)
		application->setSplashText(String(text));
	return ResultOk;
}

} // namespace Quillmark
