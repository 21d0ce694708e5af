#include "app/SupportInformation.h"

#include "app/AppTexts.h"
#include "base/String.h"
#include "files/FMemoryStream.h"
#include "graphics/UFont.h"
#include "gui/app/Clipboard.h"
#include "gui/app/IDataPackage.h"
#include "gui/controls/UTextEditorDialog.h"
#include "library/InstalledContentReport.h"
#include "library/MissingDependencyReport.h"
#include "library/SupportLog.h"

#include <functional>

namespace Quillmark::WQD {

namespace SupportInformationDetail {

// The support dialog adds nothing to the text editor's dialog but its own class.
class SupportDialog : public UTextEditorDialog
{
public:
	SupportDialog(const Rect& rect, const char16* title) : UTextEditorDialog(rect, title, 0) {}
	~SupportDialog() override = default;
};

std::string reportText(const std::function<void(FStream*)>& write)
{
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	write(stream.get());
	const uint8* data = stream->getData();
	return data ? std::string(reinterpret_cast<const char*>(data), size_t(stream->getSize())) : std::string();
}

// Depth first, children in order: the first view of the name.
UView* findViewNamed(UView* root, const char16* name)
{
	if(!root)
		return nullptr;
	for(int32 index = 0; index < root->getChildCount(); index++)
	{
		UView* child = root->getChild(index);
		if(child->getName().compare(String(name)) == 0)
			return child;
		if(UView* found = findViewNamed(child, name))
			return found;
	}
	return nullptr;
}

} // namespace SupportInformationDetail

std::string buildSupportText(const WQDState& model)
{
	using namespace SupportInformationDetail;
	std::string text = "\n===== Installed Rodarid =====\n";
	text += reportText([&](FStream* stream) { logInstalledRodarid(stream, model, 0); });
	text += "\n===== Missing Rodarid =====\n";
	text += reportText([&](FStream* stream) { logMissingDependencies(stream, model); });
	text += "\n===== Log Files =====\n";
	std::string logs;
	collectLogFiles(logs);
	text += logs;
	return text;
}

void showSupportInformation(const WQDState& model)
{
	using namespace SupportInformationDetail;
	// The logs name files as they are: a name that is no UTF-8 shows with U+FFFD for its odd
	// bytes instead of emptying the whole text.
	const String text = shownText(buildSupportText(model));
	IPtr<SupportDialog> dialog = owned(new SupportDialog(Rect(0, 0, 600, 200), u"System Information"));
	// The Cancel button is the copy button (a button shows its name).
	if(UView* cancel = findViewNamed(dialog, u"Cancel"))
		cancel->setName(u"Copy");
	dialog->setText(text.text16());
	dialog->setFont(UFont(kSystemFont, 0, 0, 12.f, 1.f));
	dialog->beginModal();
	if(dialog->isCancelled())
	{
		IDataPackage* package = Clipboard::newDataPackage();
		package->setString(text);
		Clipboard::putDataPackage(package);
	}
}

} // namespace Quillmark::WQD
