// Builds a skin table from outside bytes: the input's first part is the templates of a skin
// (column definitions and the row's cell templates), the next parts are the "table-view"
// element's attributes, and the rest is a binary attribute tree restored as the table's state.
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "base/values/StringValue.h"
#include "files/FMemoryStream.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/lists/table/ControllerAdapter.h"
#include "gui/lists/table/RowView.h"
#include "gui/lists/table/TableViewUIWizardIntegration.h"
#include "gui/lists/table/UIWizardTableViewDelegate.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScrollView.h"

#include <cstdint>
#include <map>
#include <string>

using namespace Quillmark;

namespace {

// One text value per cell and value index; every column set accepted.
class FuzzTableController : public TableView::ControllerAdapter
{
public:
	// Makes the value for a cell on the first request and answers the same object on later ones.
	// The pointer goes out without an added reference: the map holds the owning one, so a value
	// lives as long as this controller.
	int32 getCellValue(uint32 row, uint64 columnId, int32 valueIndex, FUnknown*& value) override
	{
		// The key is row, column id and value index together, so two value indexes of one cell get
		// separate objects.
		IPtr<Binding::StringValue>& slot = values[{row, columnId, valueIndex}];
		if(!slot)
			slot = owned(new Binding::StringValue(u"cell"));
		value = static_cast<FObject*>(slot.get());
		return ResultOk;
	}

	std::map<std::tuple<uint32, uint64, int32>, IPtr<Binding::StringValue>> values;
};

class FuzzSkinController : public FController
{
public:
	FuzzSkinController() : table(owned(new FuzzTableController)) {}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		// The table's interface is answered by the member object and everything else by the base
		// class, so one controller pointer serves both the skin and the table.
		if(iid == TableView::ITableViewController::iid)
			return table->queryInterface(iid, obj);
		return FController::queryInterface(iid, obj);
	}

	IPtr<FuzzTableController> table;
};

// The next text up to a zero byte (or the end).
std::string nextPart(const uint8_t*& data, size_t& size)
{
	// The zero byte is consumed but not returned: "ab", zero, "cd" gives "ab" and leaves "cd". At
	// the end of the input the result is empty, so a short input just yields empty parts.
	std::string part;
	while(size > 0 && *data != 0)
	{
		part.push_back(char(*data));
		++data;
		--size;
	}
	if(size > 0)
	{
		++data;
		--size;
	}
	return part;
}

// The order is part of the input format: the second part of the input is "column-def", the third
// "row-def" and so on. Reordering the names changes what existing inputs mean.
const char8* const kAttributes[] = {"column-def",       "row-def",         "style",           "line-width",
                                    "selection-model",  "init-sort-colID", "scrollview-style", "column-sort-view",
                                    "selection-color",  "line-color"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce() || size > 65536)
		return 0;
	std::string templates = nextPart(data, size);
	UIWizard* wizard = UIWizard::getInstance();
	// The input only fills the inside of the templates element. Text that doesn't parse within
	// this frame ends the run before a table is built.
	if(!wizard->parseDescription(("<skin><templates>" + templates + "</templates></skin>").c_str()))
		return 0;
	AppUI::AppControlNode node;
	for(const char8* name : kAttributes)
	{
		std::string value = nextPart(data, size);
		// An empty part leaves the attribute unset, so the table is also built with attributes
		// absent.
		if(!value.empty())
			node.setAttribute(name, value.c_str());
	}
	IPtr<FuzzSkinController> controller = owned(new FuzzSkinController);
	node.setRect(Rect(0, 0, 240, 160));
	AppUI::CreatorParams params(&node, controller.get());
	IPtr<UView> table = owned(TableView::createWizardTableView(params));
	if(!table)
		return 0;
	// The static casts rely on how the table is built: its first child is the scroll view, whose
	// client is the row view. A change to that nesting has to be followed here.
	auto* scroll = static_cast<UScrollView*>(table->getChild(0));
	auto* rows = static_cast<TableView::RowView*>(scroll->getClientView());
	auto* delegate = static_cast<TableView::UIWizardTableViewDelegate*>(rows->getDelegate());
	delegate->attachView(rows);
	// Six rows give the following update cells to make from the row's templates.
	delegate->changeSetupWith([](TableView::ITableViewSetupAccessor& setup) { setup.setRowCount(6); });
	rows->updateCellViews(true);

	// By now data and size cover only what the eleven parts left over. The stream works directly
	// on that memory, which has to stay valid while the reader is used.
	FMemoryStream stream(const_cast<uint8_t*>(data), static_cast<int64>(size));
	FBinArchive reader(&stream, FAttributeArchiveBase::kRead);
	IPtr<FAttributes> state = owned(new FAttributes);
	// A tree that can't be read is not restored, yet the update and the saving below still run on
	// the table as the skin built it.
	if(reader.readAttributes(*state))
		delegate->restoreState(*state);
	rows->updateCellViews(true);
	IPtr<FAttributes> again = owned(new FAttributes);
	delegate->saveState(*again);
	delegate->detachView(rows);
	return 0;
}
