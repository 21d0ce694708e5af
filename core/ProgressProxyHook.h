#pragma once
// A progress hook that stands in for another: every operation goes to the outer hook unchanged.
// Derived hooks change the few operations they map.

#include "core/ProgressHook.h"

namespace Quillmark {

class ProgressProxyHook : public ProgressHook
{
public:
	// The outer hook stays the caller's and must outlive the proxy.
	explicit ProgressProxyHook(ProgressHook* outer) : outer(outer) {}

	bool isActive() override { return outer->isActive(); }
	bool isAborted() override { return outer->isAborted(); }
	void begin() override { outer->begin(); }
	void end() override { outer->end(); }
	void setInfoText(const char16* text) override { outer->setInfoText(text); }
	void setAbortFlag(char8* flag) override { outer->setAbortFlag(flag); }
	char8* getAbortFlag() override { return outer->getAbortFlag(); }
	void setMinimum(int32 minimum) override { outer->setMinimum(minimum); }
	void setMaximum(int32 maximum) override { outer->setMaximum(maximum); }
	void setProgress(int32 progress) override { outer->setProgress(progress); }
	int32 getProgress() override { return outer->getProgress(); }
	void advance(int32 delta) override { outer->advance(delta); }
	void setIndeterminate(bool on) override { outer->setIndeterminate(on); }
	bool isIndeterminate() override { return outer->isIndeterminate(); }
	int32 getDivisor() override { return outer->getDivisor(); }

	ProgressHook* getOuter() const { return outer; }

protected:
	ProgressHook* outer;
};

} // namespace Quillmark
