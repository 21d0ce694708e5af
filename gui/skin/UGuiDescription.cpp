#include "gui/skin/UGuiDescription.h"

#include "base/ClassFactory.h"
#include "base/String.h"
#include "base/ToUtf8String.h"
#include "core/IResourceManager.h"
#include "files/FNPath.h"
#include "graphics/UBitmap.h"
#include "gui/app/UBaseView.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"

#include <cstring>

namespace Quillmark {

const FUID UGuiDescription::kClassIds[5] = {IGuiDescription::iid, IGuiDescription2::iid, IGuiDescription3::iid,
                                            IGuiDescription4::iid, IGuiDescription5::iid};

namespace {

FUnknown* newGuiDescription()
{
	return static_cast<IGuiDescription5*>(new UGuiDescription);
}

// The five factory entries; they have no class name.
MetaClass guiDescriptionEntries[5] = {
    {nullptr, newGuiDescription, &UGuiDescription::kClassIds[0]},
    {nullptr, newGuiDescription, &UGuiDescription::kClassIds[1]},
    {nullptr, newGuiDescription, &UGuiDescription::kClassIds[2]},
    {nullptr, newGuiDescription, &UGuiDescription::kClassIds[3]},
    {nullptr, newGuiDescription, &UGuiDescription::kClassIds[4]},
};

// A module's skin never resets the program's main scheme: the reset bit is off during its loads.
class NoSchemeReset
{
public:
	NoSchemeReset() : saved(UIWizard::skinLoadOptions) { UIWizard::skinLoadOptions &= ~uint32(UIWizard::kResetSchemeOnLoad); }
	~NoSchemeReset() { UIWizard::skinLoadOptions = saved; }
	NoSchemeReset(const NoSchemeReset&) = delete;
	NoSchemeReset& operator=(const NoSchemeReset&) = delete;

private:
	uint32 saved;
};

IController* controllerOf(FUnknown* object)
{
	IController* controller = nullptr;
	if(object && object->queryInterface(IController::iid, reinterpret_cast<void**>(&controller)) == ResultOk)
		return controller;
	return nullptr;
}

} // namespace

UGuiDescription::UGuiDescription() : wizard(new UIWizard) {}

UGuiDescription::~UGuiDescription()
{
	wizard->release();
}

tresult UGuiDescription::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	// A module that asks for the framework object gets the wizard.
	if(iid == FObject::iid)
	{
		wizard->addRef();
		*obj = static_cast<FObject*>(wizard);
		return ResultOk;
	}
	for(const FUID& id : kClassIds)
		if(iid == id)
		{
			addRef();
			*obj = static_cast<IGuiDescription5*>(this);
			return ResultOk;
		}
	SW_QUERY_INTERFACE(iid, obj, IColorGroupInformation)
	SW_QUERY_INTERFACE(iid, obj, IColorSpecInformation)
	return CmObject::queryInterface(iid, obj);
}

// ---- loading ------------------------------------------------------------------------------------

int32 UGuiDescription::loadFromPath(FUnknown* path)
{
	auto* nativePath = static_cast<FNPath*>(objectCast(path, FNPath::kClassName));
	if(!nativePath)
		return 2;
	NoSchemeReset noReset;
	if(!wizard->loadSkin(nativePath->getText8()))
	{
		wizard->reportValidationErrors();
		return 1;
	}
	return 0;
}

int32 UGuiDescription::loadFromResource(FUnknown* module, const char16* name)
{
	Resource::IManager* manager = Resource::getManager();
	Resource::OpenResult opened = manager && name ? manager->open(name, 0) : Resource::OpenResult();
	if(!opened.object)
		return 1;
	NoSchemeReset noReset;
	bool loaded = wizard->loadFromStream(opened.object, false);
	opened.object->release();
	if(!loaded)
	{
		wizard->reportValidationErrors();
		return 1;
	}
	return 0;
}

int32 UGuiDescription::loadArchiveFromResource(FUnknown* module, const char16* name)
{
	Resource::IManager* manager = Resource::getManager();
	Resource::OpenResult opened = manager && name ? manager->open(name, 0) : Resource::OpenResult();
	if(!opened.object)
		return 1;
	NoSchemeReset noReset;
	bool loaded = wizard->loadFromArchiveStream(opened.object);
	opened.object->release();
	if(!loaded)
	{
		wizard->reportValidationErrors();
		return 1;
	}
	return 0;
}

int32 UGuiDescription::addDescriptionText(const char8* text)
{
	NoSchemeReset noReset;
	wizard->parseDescription(text);
	return 0;
}

// ---- views ----------------------------------------------------------------------------------------

int32 UGuiDescription::createView(const char8* name, FUnknown* controllerObject, UBaseView** view)
{
	if(!view)
		return 1;
	*view = nullptr;
	IController* controller = controllerOf(controllerObject);
	UView* made = nullptr;
	{
		UIWizard::AlternateWizard current(wizard);
		made = wizard->createView(name, controller, nullptr);
	}
	if(controller)
		controller->release();
	UBaseView* base = castTo<UBaseView>(made);
	if(!base)
	{
		if(made)
			made->release();
		return 1;
	}
	*view = base;
	return 0;
}

int32 UGuiDescription::getBitmap(const char8* name, UBitmap** bitmap)
{
	if(!bitmap)
		return 1;
	*bitmap = wizard->getDescription()->getBitmap(name);
	return *bitmap ? 0 : 1;
}

// Windows, dialogs, popups and plug views of a module's skin come with the windows that show
// template views; until then nothing opens.
int32 UGuiDescription::runDialog(const char8*, FUnknown*)
{
	return 1;
}

int32 UGuiDescription::openDocumentWindow(const char8*, FUnknown*, FUnknown** window)
{
	if(window)
		*window = nullptr;
	return 1;
}

int32 UGuiDescription::openPanel(const char8*, FUnknown*, FUnknown** window)
{
	if(window)
		*window = nullptr;
	return 1;
}

int32 UGuiDescription::createPlugView(const char8*, FUnknown*, FUnknown** plugView)
{
	if(plugView)
		*plugView = nullptr;
	return 1;
}

int32 UGuiDescription::createScalablePlugView(const char8*, FUnknown*, FUnknown** plugView)
{
	if(plugView)
		*plugView = nullptr;
	return 1;
}

int32 UGuiDescription::openPopup(const char8*, FUnknown*, bool, FUnknown** window)
{
	if(window)
		*window = nullptr;
	return 1;
}

int32 UGuiDescription::openPopupWithTimeout(const char8*, FUnknown*, int32, FUnknown** window)
{
	if(window)
		*window = nullptr;
	return 1;
}

int32 UGuiDescription::openFullScreenWindow(const char8*, FUnknown*, int32, FUnknown** window)
{
	if(window)
		*window = nullptr;
	return 1;
}

int32 UGuiDescription::openFullScreen(const char8*, FUnknown*, FUnknown** window)
{
	if(window)
		*window = nullptr;
	return 1;
}

int32 UGuiDescription::runWindowModal(FUnknown*)
{
	return 1;
}

// ---- colours ------------------------------------------------------------------------------------

int32 UGuiDescription::getColorGroup(int32, int32* group)
{
	if(group)
		*group = 0;
	return 1;
}

int32 UGuiDescription::getColor(const char8* name, uint32* color)
{
	if(!name)
		return 1;
	UIDescription* description = wizard->getDescription();
	GTK::Color found;
	bool known = description->findColor(name, found);
	// Colour resources outside the scheme section count too; only getSchemeColor keeps to it.
	if(!known)
		if(auto* node = static_cast<FColorNode*>(description->findResource(name, kSkinColor)))
			if(node->hasColor())
			{
				found = node->getColor();
				known = true;
			}
	if(!known)
		return 1;
	if(color)
		*color = found.toARGB();
	return 0;
}

int32 UGuiDescription::getSchemeColor(const char8* name, uint32* color, int32* index)
{
	if(!name)
		return 1;
	UIDescription* description = wizard->getDescription();
	FSchemeNode* scheme = description->getSchemeNode();
	for(FTagNode* child : scheme ? scheme->getChildren() : std::vector<FTagNode*>())
	{
		GTK::Color found;
		if(child->getKind() != kSkinColor || std::strcmp(child->getName(), name) != 0 ||
		   !description->findColor(child->getName(), found))
			continue;
		if(color)
			*color = found.toARGB();
		if(index)
			*index = 0;
		return 0;
	}
	return 1;
}

} // namespace Quillmark
