#pragma once
// The few progress operations the resource-archive writer uses, in one place, so that the
// writer does not depend on the progress hook's header.

#include "base/Types.h"

namespace Quillmark {

class ProgressHook;
class String;

namespace ResourceProgress {

bool isCancelled(ProgressHook* hook);
void attachCancelFlag(ProgressHook* hook, char8* flag);
void begin(ProgressHook* hook);
void end(ProgressHook* hook);
void setText(ProgressHook* hook, const String& text);
void setRange(ProgressHook* hook, int32 minimum, int32 maximum);
void setPosition(ProgressHook* hook, int32 position);
int32 getPosition(ProgressHook* hook);
void advance(ProgressHook* hook, int32 delta);
int32 getScale(ProgressHook* hook);
void setScale(ProgressHook* hook, int32 scale);

} // namespace ResourceProgress

} // namespace Quillmark
