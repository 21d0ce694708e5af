#pragma once
// A controller made of named sub-controllers: look-ups by name reach them, named questions go
// to each in turn and messages to all of them, never back into the list while it sends one.

#include "gui/skin/IController.h"

#include <string>
#include <vector>

namespace Quillmark {

class FControllerList : public FController
{
public:
	SW_OBJECT_CLASS(FControllerList, FController)

	struct Entry
	{
		std::string name;
		IController* controller = nullptr;
	};

	FControllerList() = default;
	FControllerList(const FControllerList&) = delete;
	FControllerList& operator=(const FControllerList&) = delete;
	~FControllerList() override;

	CmObject* clone() const override { return nullptr; }

	// No check for duplicates; a reference is added. Answers the controller.
	IController* addController(const char8* name, IController* controller);
	// The first entry holding exactly that pointer; answers the pointer given.
	IController* removeController(IController* controller);
	// Releases the last first.
	void removeAll();
	// The first entry whose name equals byte for byte; null for a null or empty name.
	IController* findController(const char8* name) const;
	int32 countControllers() const { return int32(entries.size()); }

	// 1 ends the round at once; 2 is remembered while the others are asked. A message sent to
	// the list from inside one of its sub-controllers answers 0 and reaches none.
	int32 notify(FMessage* message) override;
	Binding::Value* getValue(const char8* name) override { return nullptr; }
	// The first sub-controller that answers yes.
	bool getFlag(const char8* name) override;
	// A sub-controller of that name, else the list's own published objects.
	FUnknown* getObject(const char8* name) override;

private:
	std::vector<Entry> entries;
	bool notifying = false;
};

} // namespace Quillmark
