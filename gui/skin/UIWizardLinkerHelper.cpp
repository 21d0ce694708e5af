// The start-up step that registers the skin elements of the view families with the creator
// registry. Each family's registration comes before the table's, which runs last.

#include "base/OneTimeProcedure.h"
#include "gui/appui/views/AspectRatioView.h"
#include "gui/customsettings/CustomSettingsSkinModels.h"
#include "gui/lists/table/TableViewUIWizardIntegration.h"
#include "gui/view/UWebView.h"
#include "gui/views/UFlyView.h"

namespace Quillmark {

namespace UIWizardLinkerHelperDetail {

bool linkViewFamilies()
{
	UWebView::registerWithUIWizard();
	UFlyView::registerAppViews();
	AppUI::Views::AspectRatioView::registerWithUIWizard();
	CustomSettings::registerWithUIWizard();
	TableView::installUIWizardIntegration();
	return true;
}

OneTimeProcedure linkerHelper(linkViewFamilies, "UIWizardLinkerHelper", 50);

} // namespace UIWizardLinkerHelperDetail

} // namespace Quillmark
