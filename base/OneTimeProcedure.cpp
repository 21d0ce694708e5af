#include "base/OneTimeProcedure.h"

#include "base/TOrderedArray.h"

namespace Quillmark {

namespace {

struct OneTimeProcedureSorter
{
	OneTimeProcedure* procedure = nullptr;
	bool operator==(const OneTimeProcedureSorter& other) const
	{
		return procedure && other.procedure && procedure->order == other.procedure->order;
	}
	bool operator<(const OneTimeProcedureSorter& other) const
	{
		return procedure && other.procedure && procedure->order < other.procedure->order;
	}
};

using ProcedureList = TOrderedArray<OneTimeProcedureSorter>;

// Owns one list; constant-initialised, so registrations made by static initialisers of other
// files find it ready whatever the order of initialisation.
struct ListHolder
{
	constexpr ListHolder() = default;
	~ListHolder() { reset(nullptr); }
	void reset(ProcedureList* replacement)
	{
		ProcedureList* old = list;
		list = replacement;
		delete old;
	}
	ProcedureList* list = nullptr;
};

ListHolder gStartUp;
ListHolder gShutDown;
bool gStartUpRun = false;

void enter(ListHolder& holder, OneTimeProcedure* procedure)
{
	if(!holder.list)
		holder.reset(new ProcedureList);
	holder.list->add({procedure});
}

} // namespace

OneTimeProcedure::OneTimeProcedure(StartFunction function, const char8* name, uint32 order)
: name(name), order(order), startFunction(function)
{
	enter(gStartUp, this);
}

OneTimeProcedure::OneTimeProcedure(StopFunction function, const char8* name, uint32 order)
: name(name), order(order), stopFunction(function)
{
	enter(gShutDown, this);
}

bool OneTimeProcedure::runAll(uint32 limit)
{
	gStartUpRun = true;
	if(!gStartUp.list)
		return true;
	bool result = true;
	// The count is read again after each procedure: procedures may register further ones.
	for(int32 i = 0; i < gStartUp.list->total(); i++)
	{
		OneTimeProcedure* procedure = gStartUp.list->at(i).procedure;
		if(procedure->order > limit)
		{
			// The ones that ran are done; the rest wait for a later stage.
			for(int32 ran = 0; ran < i; ran++)
				gStartUp.list->removeAt(0);
			return true;
		}
		if(procedure->startFunction && !procedure->startFunction())
		{
			result = false;
			break;
		}
	}
	gStartUp.reset(nullptr);
	return result;
}

bool OneTimeProcedure::runTerminators()
{
	if(gStartUpRun && gShutDown.list)
		for(int32 i = 0; i < gShutDown.list->total(); i++)
			if(OneTimeProcedure* procedure = gShutDown.list->at(i).procedure; procedure->stopFunction)
				procedure->stopFunction();
	gShutDown.reset(nullptr);
	return true;
}

void OneTimeProcedure::clear()
{
	gStartUp.reset(nullptr);
	gShutDown.reset(nullptr);
}

} // namespace Quillmark
