// The dialogs the main window opens: the support information, the about box and the resolve
// dialog over the library list.

#include "app/ProductInfoListController.h"
#include "app/ResolveDialogController.h"
#include "app/RodaridManagerViewController.h"
#include "app/SupportInformation.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/values/Value.h"

namespace Quillmark::WQD {

namespace MainWindowDialogsDetail {

// What the resolve dialog reads of the library list.
class ListIssues : public IResolveIssuesSource
{
public:
	explicit ListIssues(ProductInfoListController& list) : list(list) {}
	bool getDuplicatesArray(std::vector<DuplicatePair>& pairs) override { return list.getDuplicatesArray(pairs); }
	std::vector<WQDLibrary*> getScatteredLibraries() override { return list.getScatteredLibraries(); }
	bool hasScatteredLibraries() override
	{
		return (list.getIssueFlags() & ProductInfoListController::kScattered) != 0;
	}
	std::string getDefaultPath() override { return list.getDefaultPath(); }
	WQDState* getModel() override { return &list.getModel(); }

private:
	ProductInfoListController& list;
};

bool counts(FController& controller, const char8* name)
{
	Binding::Value* value = controller.getValue(name);
	return value && value->getValue() > 0;
}

} // namespace MainWindowDialogsDetail

void RodaridManagerViewController::sendSupportMail()
{
	if(model)
		showSupportInformation(*model);
}

// The application shows the about box; the main window has no picture of its own for it.
void RodaridManagerViewController::showAboutBox() {}

bool runResolveDialog(ProductInfoListController& list, uint32& actions, Core::URI& scatteredDestination)
{
	MainWindowDialogsDetail::ListIssues source(list);
	IPtr<ResolveDialogController> dialog = owned(new ResolveDialogController(source));
	if(!UModalDialog::runTemplate("ResolveDialog", dialog, 129))
		return false;
	actions = 0;
	if(MainWindowDialogsDetail::counts(*dialog, "RemoveDuplicates"))
		actions |= ProductInfoListController::kDuplicates;
	if(MainWindowDialogsDetail::counts(*dialog, "UnregisterMissing"))
		actions |= ProductInfoListController::kBroken;
	if(MainWindowDialogsDetail::counts(*dialog, "OptimizeRegistration"))
		actions |= ProductInfoListController::kNotOptimized;
	if(MainWindowDialogsDetail::counts(*dialog, "OptimizeScatteredLibraries"))
	{
		actions |= ProductInfoListController::kScattered;
		scatteredDestination = dialog->getDestination();
	}
	return true;
}

} // namespace Quillmark::WQD
