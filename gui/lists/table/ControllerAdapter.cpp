/*
 * Counts references with an atomic that starts at 1, answers interface queries, and carries the
 * attached table's state to and from a named settings group. Saving lets the table fill a fresh
 * attribute set and stores that in the group's entry; restoring fetches the set and hands it back
 * to the table. Both need attach to have run first, and both get their group from tableStateGroup,
 * which gives null for a null name or a closed pool.
 */
#include "gui/lists/table/ControllerAdapter.h"

#include "archive/FAttributes.h"
#include "components/FGlobalDefaultPool.h"

namespace Quillmark::TableView {

namespace ControllerAdapterDetail {

FDefaults* tableStateGroup(const char8* groupName)
{
	if(!groupName)
		return nullptr;
	FGlobalDefaultPool& pool = FGlobalDefaultPool::instance();
	return pool.isClosed() ? nullptr : pool.getDefaults(groupName, 0, true);
}

} // namespace ControllerAdapterDetail

tresult ControllerAdapter::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	if(iid == FUnknown::iid || iid == ITableViewController::iid)
	{
		addRef();
		*obj = static_cast<ITableViewController*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

uint32 ControllerAdapter::addRef()
{
	return ++referenceCount;
}

uint32 ControllerAdapter::release()
{
	// The count is kept in a local because the member must not be read once the object is deleted.
	uint32 left = --referenceCount;
	if(left == 0)
		delete this;
	return left;
}

void ControllerAdapter::detach(ITableView* table)
{
	// If a second table was attached meanwhile, a late detach from the first leaves the second in
	// place.
	if(table == this->table)
		this->table = nullptr;
}

int32 ControllerAdapter::saveTableState(const char8* groupName, const char8* entryName)
{
	if(!table)
		return ResultNotInitialized;
	IPtr<FAttributes> attributes = owned(new FAttributes);
	// The table is asked before the group is touched, so a failed save leaves the stored entry as
	// it was.
	if(int32 result = table->saveState(*attributes); result != ResultOk)
		return result;
	FDefaults* group = ControllerAdapterDetail::tableStateGroup(groupName);
	if(!group || !entryName || !group->setObject(entryName, attributes.get()))
		return ResultInternalError;
	return ResultOk;
}

int32 ControllerAdapter::restoreTableState(const char8* groupName, const char8* entryName)
{
	if(!table)
		return ResultNotInitialized;
	FDefaults* group = ControllerAdapterDetail::tableStateGroup(groupName);
	if(!group || !entryName)
		return ResultInternalError;
	FAttributes* attributes = castTo<FAttributes>(group->getObject(entryName, "FAttributes"));
	if(!attributes)
		return ResultInternalError;
	// Holds the set while the table reads it, even if the entry is replaced meanwhile.
	IPtr<FAttributes> keep(attributes);
	return table->restoreState(*attributes);
}

} // namespace Quillmark::TableView
