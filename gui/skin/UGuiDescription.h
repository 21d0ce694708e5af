#pragma once
// The skin service of plug-in modules: each object has a wizard of its own, so that a module's
// skin never mixes with the program's. Made only through the class factory.

#include "base/CmObject.h"
#include "gui/skin/IGuiDescription.h"
#include "gui/window/ICloseWindowNotification.h"

namespace Quillmark {

class UIWizard;

class UGuiDescription : public CmObject,
                        public IGuiDescription5,
                        public ICloseWindowNotification,
                        public IColorGroupInformation,
                        public IColorSpecInformation
{
public:
	SW_OBJECT_CLASS(UGuiDescription, CmObject)

	// The class ids under which the factory makes the object; also the ids of its face.
	static const FUID kClassIds[5];

	UGuiDescription();
	UGuiDescription(const UGuiDescription&) = delete;
	UGuiDescription& operator=(const UGuiDescription&) = delete;
	~UGuiDescription() override;

	CmObject* clone() const override { return nullptr; }
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	UIWizard* getWizard() const { return wizard; }

	int32 loadFromPath(FUnknown* path) override;
	int32 loadFromResource(FUnknown* module, const char16* name) override;
	int32 loadArchiveFromResource(FUnknown* module, const char16* name) override;
	int32 addDescriptionText(const char8* text) override;
	int32 runDialog(const char8* name, FUnknown* controller) override;
	int32 openDocumentWindow(const char8* name, FUnknown* controller, FUnknown** window) override;
	int32 openPanel(const char8* name, FUnknown* controller, FUnknown** window) override;
	int32 createView(const char8* name, FUnknown* controller, UBaseView** view) override;
	int32 getBitmap(const char8* name, UBitmap** bitmap) override;
	int32 createPlugView(const char8* name, FUnknown* controller, FUnknown** plugView) override;
	int32 createScalablePlugView(const char8* name, FUnknown* controller, FUnknown** plugView) override;
	int32 openPopup(const char8* name, FUnknown* controller, bool flag, FUnknown** window) override;
	int32 openPopupWithTimeout(const char8* name, FUnknown* controller, int32 milliseconds, FUnknown** window) override;
	int32 openFullScreenWindow(const char8* name, FUnknown* controller, int32 monitor, FUnknown** window) override;
	int32 openFullScreen(const char8* name, FUnknown* controller, FUnknown** window) override;
	int32 runWindowModal(FUnknown* window) override;

	void windowClosed(FUnknown* window) override {}

	int32 countColorGroups() override { return 0; }
	int32 getColorGroup(int32 index, int32* group) override;
	int32 findColorGroup(const char8* name) override { return 1; }
	int32 getColor(const char8* name, uint32* color) override;
	int32 getSchemeColor(const char8* name, uint32* color, int32* index) override;

private:
	UIWizard* wizard;
};

} // namespace Quillmark
