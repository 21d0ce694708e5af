#pragma once
// The progress of one entry inside an overall progress: positions are counted from the outer
// hook's position when the entry started; the entry's own texts and range stay out of it.

#include "core/ProgressProxyHook.h"

namespace Quillmark {

class UFileArchiveLocalHook : public ProgressProxyHook
{
public:
	UFileArchiveLocalHook(ProgressHook* outer, int32 base) : ProgressProxyHook(outer), base(base) {}

	void setProgress(int32 progress) override { outer->setProgress(progress + base); }
	int32 getProgress() override { return outer->getProgress() - base; }
	void setInfoText(const char16*) override {}
	void setMinimum(int32) override {}
	void setMaximum(int32) override {}

private:
	int32 base;
};

} // namespace Quillmark
