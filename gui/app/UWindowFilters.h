#pragma once
// Filters that pick windows out of the desktop's list. The desktop builds them for its
// look-ups; other code builds them to look windows up through the desktop.

#include "base/CmContainer.h"
#include "base/FMessage.h"

#include <string>
#include <vector>

namespace Quillmark {

class IController;

// A window whose controller is that object.
class UWindowControllerFilter : public CmObjectFilter
{
public:
	explicit UWindowControllerFilter(IController* controller) : controller(controller) {}
	bool matches(CmObject* object) override;

private:
	IController* controller = nullptr;
};

// A window whose window type name equals the id (case-sensitive).
class UWindowDefaultIdFilter : public CmObjectFilter
{
public:
	explicit UWindowDefaultIdFilter(const char8* id) : id(id ? id : "") {}
	bool matches(CmObject* object) override;

private:
	std::string id;
};

// Without a class name any object; otherwise a window that is, or whose content view is, of
// that class.
class UWindowClassFilter : public CmObjectFilter
{
public:
	explicit UWindowClassFilter(const char8* className) : className(className) {}
	bool matches(CmObject* object) override;

private:
	const char8* className = nullptr;
};

// Without a class name any window; otherwise a window whose controller is an object of that
// class.
class UControllerIdFilter : public CmObjectFilter
{
public:
	explicit UControllerIdFilter(const char8* className) : className(className) {}
	bool matches(CmObject* object) override;

private:
	const char8* className = nullptr;
};

// A window of that window type (UWindow::getWindowType).
class UWindowTypeFilter : public CmObjectFilter
{
public:
	explicit UWindowTypeFilter(int32 type) : type(type) {}
	bool matches(CmObject* object) override;

private:
	int32 type = 0;
};

// A window that shows the model: it answers 1 to "ModelCompare" carrying the model under the
// attribute ("Model" for one model, "Models" for a container of them). Without a model every
// object matches.
class UWindowModelFilter : public CmObjectFilter
{
public:
	UWindowModelFilter(CmObject* model, const char8* attribute = "Model");
	bool matches(CmObject* object) override;

private:
	IPtr<FMessage> message;
	bool hasModel = false;
};

// Combines borrowed sub-filters, tested in order. Mode kAll: every one matches (an empty
// filter matches everything); any other mode: some one matches (an empty filter matches
// nothing).
class CmMacroFilter : public CmObjectFilter
{
public:
	enum Mode : int32
	{
		kAll = 0,
		kAny = 1
	};
	explicit CmMacroFilter(int32 mode = kAll) : mode(mode) {}
	void add(CmObjectFilter* filter)
	{
		if(filter)
			filters.push_back(filter);
	}
	bool matches(CmObject* object) override;

private:
	std::vector<CmObjectFilter*> filters;
	int32 mode = kAll;
};

} // namespace Quillmark
