/*
 * Keeps the error state of an object archive and moves texts over its borrowed stream. Errors pass
 * through setError, which checkResult also uses to turn a failed stream into an abort; neither
 * setError nor resetResult replaces kAborted once it is set. Texts travel through a temporary
 * String, and the process-wide callback list stands apart behind its own mutex.
 */
#include "archive/FArchive.h"

#include "base/CmString.h"
#include "files/FStream.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace Quillmark {

FArchive::FArchive(FStream* stream, bool storing, IArchiveListener* listener)
: stream(stream), storing(storing), listener(listener)
{
	errors.reserve(10);
}

FArchive::~FArchive() = default;

void FArchive::setError(int32 code, const char8* detail)
{
	if(listener)
		listener->archiveError(code, detail);
	// After the codes -98, -100 and -97 in turn the result stays -100, while the error list holds
	// all three.
	if(result != kAborted)
		result = code;
	if(std::find(errors.begin(), errors.end(), code) == errors.end())
		errors.push_back(code);
}

bool FArchive::allowsClass(const char8* name) const
{
	if(!allowList)
		return true;
	if(!name)
		return false;
	for(const char8* const* allowed = allowList; *allowed; allowed++)
		if(std::strcmp(*allowed, name) == 0)
			return true;
	return false;
}

int32 FArchive::checkResult()
{
	if(result == kAborted)
		return result;
	// The early return above keeps the listener from being told of the same abort again on later
	// checks.
	if(stream && !stream->isValid())
		setError(kAborted, nullptr);
	return result;
}

bool FArchive::readStringUtf8(std::string& text)
{
	String read;
	if(!readStringFromStream(read, stream))
		return false;
	read.toWideString(kCP_System);
	read.toMultiByte(kCP_UTF8);
	// A text that is still wide after the conversion is handed out as an empty string, with true.
	text = read.isWideString() ? std::string() : std::string(read.text8());
	return true;
}

bool FArchive::readString16(std::u16string& text)
{
	String read;
	if(!readStringFromStream(read, stream))
		return false;
	text = read.text16();
	return true;
}

bool FArchive::writeStringUtf8(const char8* text)
{
	String string;
	string.fromUTF8(text ? text : "");
	return writeStringToStream(string, stream);
}

bool FArchive::writeString16(const char16* text, int32 length)
{
	String string(text ? text : u"", text ? length : 0);
	return writeStringToStream(string, stream);
}

namespace {

struct CallbackList
{
	std::mutex mutex;
	std::vector<void (*)()> callbacks;
};

CallbackList& callbackList()
{
	static CallbackList list;
	return list;
}

} // namespace

void FArchive::appendCallback(void (*callback)())
{
	CallbackList& list = callbackList();
	std::lock_guard<std::mutex> guard(list.mutex);
	list.callbacks.push_back(callback);
}

void FArchive::callCallbacks()
{
	std::vector<void (*)()> copy;
	{
		CallbackList& list = callbackList();
		std::lock_guard<std::mutex> guard(list.mutex);
		// Running from a copy leaves the mutex free, so a callback may call appendCallback without
		// deadlock; what it appends runs from the next call on.
		copy = list.callbacks;
	}
	for(auto callback : copy)
		if(callback)
			callback();
}

} // namespace Quillmark
