// The dialogs the main window opens: the support information, the about box and the resolve
// dialog.

#include "app/AboutBox.h"
#include "app/ProductInfoListController.h"
#include "app/ResolveDialogController.h"
#include "app/RodaridManagerViewController.h"
#include "app/SupportInformation.h"
#include "base/values/Value.h"
#include "gui/dialogs/UModalDialog.h"

namespace Quillmark::WQD {

namespace RodaridManagerDialogsDetail {

// The resolve dialog's questions, answered by the library list.
class ListResolveSource : public IResolveIssuesSource
{
public:
	ListResolveSource(ProductInfoListController& list, WQDState& model) : list(list), model(model) {}

	bool getDuplicatesArray(std::vector<DuplicatePair>& pairs) override { return list.getDuplicatesArray(pairs); }
	std::vector<WQDLibrary*> getScatteredLibraries() override { return list.getScatteredLibraries(); }
	bool hasScatteredLibraries() override { return (list.getIssueFlags() & ProductInfoListController::kScattered) != 0; }
	std::string getDefaultPath() override { return list.getDefaultPath(); }
	WQDState* getModel() override { return &model; }

private:
	ProductInfoListController& list;
	WQDState& model;
};

// The dialogs run modally with these window flags.
constexpr int32 kResolveDialogStyle = 129;

} // namespace RodaridManagerDialogsDetail

void RodaridManagerViewController::sendSupportMail()
{
	if(model)
		showSupportInformation(*model);
}

void RodaridManagerViewController::showAboutBox()
{
	WQD::showAboutBox();
}

bool runResolveDialog(ProductInfoListController& list, uint32& actions, Core::URI& scatteredDestination)
{
	using namespace RodaridManagerDialogsDetail;
	ListResolveSource source(list, list.getModel());
	IPtr<ResolveDialogController> dialog = owned(new ResolveDialogController(source));
	if(!UModalDialog::runTemplate("ResolveDialog", dialog, kResolveDialogStyle))
		return false;
	actions = 0;
	auto chosen = [&](const char8* name) {
		Binding::Value* value = dialog->getValue(name);
		return value && value->getValue() > 0;
	};
	if(chosen("RemoveDuplicates"))
		actions |= ProductInfoListController::kDuplicates;
	if(chosen("UnregisterMissing"))
		actions |= ProductInfoListController::kBroken;
	if(chosen("OptimizeRegistration"))
		actions |= ProductInfoListController::kNotOptimized;
	if(chosen("OptimizeScatteredLibraries"))
	{
		actions |= ProductInfoListController::kScattered;
		scatteredDestination = dialog->getDestination();
	}
	// A scan that ends before the removal runs may find other copies: only those the user saw
	// listed go.
	list.setListedDuplicates(dialog->getListedDuplicates());
	return true;
}

} // namespace Quillmark::WQD
