#pragma once
// Progress reporting as workers see it, free of windows: one progress with a number of steps,
// an info text and an abort request, or a progress made of several such steps. Workers on any
// thread ask the "StepProgressDialog::IFactory" service for one and report into it.

#include "base/Types.h"
#include "core/IReference.h"

namespace Quillmark {

namespace Model {

class IAbortable : public Core::IReference
{
public:
	virtual bool isAbortable() = 0;
	virtual bool isAborted() = 0;
	virtual void setAbortable(bool abortable) = 0;
	// Only records the request: the worker polls isAborted and stops on its own.
	virtual void abort() = 0;
};

class IStepProgress : public IAbortable
{
public:
	virtual void setSteps(uint32 count) = 0;
	virtual void stepDone() = 0;
	virtual void start() = 0;
	virtual void end() = 0;
	virtual void updateInfoText(const char16* text) = 0;
};

class IMultiStepProgress : public IAbortable
{
public:
	// One reference for the caller.
	virtual IStepProgress* addStep(const char16* title) = 0;
};

} // namespace Model

namespace StepProgressDialog {

struct Options
{
	enum Flags : int32
	{
		kAbortable = 1,
		// The single-step dialog shows the time remaining.
		kShowTimeRemaining = 2
	};

	const char16* title = nullptr;
	int32 flags = 0;
};

class IFactory
{
public:
	static constexpr const char8* interfaceName = "StepProgressDialog::IFactory";
	virtual ~IFactory() = default;
	// Each answer carries one reference for the caller.
	virtual Model::IStepProgress* createStepProgress(const Options& options) = 0;
	virtual Model::IMultiStepProgress* createMultiStepProgress(const Options& options) = 0;
};

} // namespace StepProgressDialog

} // namespace Quillmark
