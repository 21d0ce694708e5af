#include "archive/FArchive.h"

#include "files/FStream.h"

#include <algorithm>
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
	if(result != kAborted)
		result = code;
	if(std::find(errors.begin(), errors.end(), code) == errors.end())
		errors.push_back(code);
}

int32 FArchive::checkResult()
{
	if(result == kAborted)
		return result;
	if(stream && !stream->isValid())
		setError(kAborted, nullptr);
	return result;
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
		copy = list.callbacks;
	}
	for(auto callback : copy)
		if(callback)
			callback();
}

} // namespace Quillmark
