/*
 * Passes an archive's progress on to a hook that may be null, so that callers need no check of
 * their own. Where the hook's header is found the functions forward to it; otherwise a second set
 * with the same signatures does nothing and answers as for a null hook: not cancelled, position 0,
 * scale 1.
 */
#include "archive/ResourceProgress.h"

#include "base/String.h"

#if __has_include("core/ProgressHook.h")
#include "core/ProgressHook.h"
#define SW_RESOURCE_PROGRESS 1
#endif

namespace Quillmark::ResourceProgress {

#ifdef SW_RESOURCE_PROGRESS

bool isCancelled(ProgressHook* hook)
{
	return hook && hook->isAborted();
}

void attachCancelFlag(ProgressHook* hook, char8* flag)
{
	if(hook)
		hook->setAbortFlag(flag);
}

void begin(ProgressHook* hook)
{
	if(hook)
		hook->begin();
}

void end(ProgressHook* hook)
{
	if(hook)
		hook->end();
}

void setText(ProgressHook* hook, const String& text)
{
	if(!hook)
		return;
	// The conversion works in place, hence a copy of the const text. The pointer handed to the
	// hook belongs to this local and ends with the call.
	String wide(text);
	wide.toWideString();
	hook->setInfoText(wide.text16());
}

void setRange(ProgressHook* hook, int32 minimum, int32 maximum)
{
	if(!hook)
		return;
	hook->setMinimum(minimum);
	hook->setMaximum(maximum);
}

void setPosition(ProgressHook* hook, int32 position)
{
	if(hook)
		hook->setProgress(position);
}

int32 getPosition(ProgressHook* hook)
{
	return hook ? hook->getProgress() : 0;
}

void advance(ProgressHook* hook, int32 delta)
{
	if(hook)
		hook->advance(delta);
}

int32 getScale(ProgressHook* hook)
{
	int32 scale = hook ? hook->getDivisor() : 1;
	// Callers can divide by the result: a divisor of 0 or -4 comes back as 1, while 8 stays 8.
	return scale > 0 ? scale : 1;
}

void setScale(ProgressHook* hook, int32 scale)
{
	if(hook)
		hook->setDivisor(scale);
}

#else

// Until the progress hook exists nobody can hand one in.
bool isCancelled(ProgressHook*)
{
	return false;
}
void attachCancelFlag(ProgressHook*, char8*) {}
void begin(ProgressHook*) {}
void end(ProgressHook*) {}
void setText(ProgressHook*, const String&) {}
void setRange(ProgressHook*, int32, int32) {}
void setPosition(ProgressHook*, int32) {}
int32 getPosition(ProgressHook*)
{
	return 0;
}
void advance(ProgressHook*, int32) {}
int32 getScale(ProgressHook*)
{
	return 1;
}
void setScale(ProgressHook*, int32) {}

#endif

} // namespace Quillmark::ResourceProgress

#undef SW_RESOURCE_PROGRESS
