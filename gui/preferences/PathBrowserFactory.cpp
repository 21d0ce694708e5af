/*
 * Lets code that holds only interfaces run the path-browser dialog. The setters of a configuration
 * fill one request; run fetches it through IConfigImpl, plugs in a relay as its callback and
 * passes it to the dialog from getFactory. While that call blocks, the relay forwards the live
 * selection. Then the relay is cut off, and the caller is told the outcome with a list that
 * borrows the chosen paths. The request stays in the configuration, so a second run starts from
 * what the first left there.
 */
#include "gui/preferences/PathBrowserFactory.h"

#include "base/ClassFactory.h"
#include "base/ToUtf8String.h"
#include "files/IPath.h"

#include <string>

namespace Quillmark::IPathBrowser {

namespace PathBrowserFactoryDetail {

// Configuration derives from FUnknown along two bases, so the cast must name the interface asked
// for: the two pointers differ in value. False leaves obj untouched, which lets queryInterface try
// one interface after another.
template <class I, class Self>
bool answerInterface(const FUID& iid, void** obj, Self* self)
{
	if(iid != I::iid)
		return false;
	*obj = static_cast<I*>(self);
	self->addRef();
	return true;
}

std::u16string textOf(const char16* text)
{
	return text ? std::u16string(text) : std::u16string();
}

// Handed out without a new reference, which works because the factory answers addRef and release
// with a constant and deletes nothing.
FUnknown* createFactory()
{
	return &Factory::instance();
}

// Anybody who asks the class registry for the factory's interface id gets the one factory.
const FUID factoryId = IFactory::iid;
const MetaClass factoryClass(nullptr, &createFactory, &factoryId);

} // namespace PathBrowserFactoryDetail

using namespace PathBrowserFactoryDetail;

tresult Configuration::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	*obj = nullptr;
	if(answerInterface<IConfiguration>(iid, obj, this) || answerInterface<IConfigImpl>(iid, obj, this))
		return ResultOk;
	// FUnknown is ambiguous here; taking the route through IConfiguration each time gives one
	// identity pointer per object.
	if(iid == FUnknown::iid)
	{
		*obj = static_cast<FUnknown*>(static_cast<IConfiguration*>(this));
		addRef();
		return ResultOk;
	}
	return ResultNoInterface;
}

uint32 Configuration::addRef()
{
	return uint32(++count);
}

uint32 Configuration::release()
{
	int32 left = --count;
	if(left == 0)
	{
		// A late release during destruction must not delete twice.
		count = -1000;
		delete this;
		return 0;
	}
	return uint32(left);
}

tresult Configuration::setTitle(const char16* title)
{
	if(!title)
		return ResultInvalidArgument;
	std::u16string text(title);
	request.title = utf16ToUtf8(text.c_str(), text.size());
	return ResultOk;
}

tresult Configuration::setInitialPath(IPath* path)
{
	// The request points at the member itself, so the path lives as long as the configuration and
	// a later call changes it in place. Null keeps a path set before.
	if(path)
		startPath = FNPath(path);
	request.startPath = &startPath;
	return ResultOk;
}

tresult Configuration::setSettingsKey(const char8* section, const char8* key)
{
	if(!section || !key)
		return ResultInvalidArgument;
	request.settingsGroup = section;
	request.settingsKey = key;
	return ResultOk;
}

tresult Configuration::addFileType(const char16* name, const char16* extension, const char16* typeIdentifier,
                                   const char16* mimeType)
{
	if(!name)
		return ResultInvalidArgument;
	std::u16string nameText = textOf(name), extensionText = textOf(extension), mimeText = textOf(mimeType),
	               identifierText = textOf(typeIdentifier);
	request.fileTypes.emplace_back(nameText.c_str(), 0, extensionText.c_str(), nullptr, mimeText.c_str(),
	                               identifierText.c_str());
	return ResultOk;
}

tresult Configuration::setFlags(int32 bits)
{
	using Request = PathBrowser::Request;
	// Bits 5 (binary 101) set kResolveAliases and kHideExtension to 1 and the other four to 0.
	// Alias resolving, on in a fresh request, thus goes off when its bit is missing.
	auto bit = [bits](int32 mask) { return uint8((bits & mask) ? 1 : 0); };
	request.options[Request::kResolveAliases] = bit(kResolveAliasesFlag);
	request.options[Request::kTreatPackagesAsFolders] = bit(kPackagesAsFoldersFlag);
	request.options[Request::kHideExtension] = bit(kHideExtensionFlag);
	request.options[Request::kOption6] = bit(kOption6Flag);
	request.options[Request::kOption4] = bit(kOption4Flag);
	request.options[Request::kNoFolderCreation] = bit(kNoFolderCreationFlag);
	return ResultOk;
}

Factory& Factory::instance()
{
	// Never destroyed: modules may still hold it while the process ends.
	static Factory* factory = new Factory;
	return *factory;
}

tresult Factory::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	*obj = nullptr;
	if(iid == IFactory::iid || iid == FUnknown::iid)
	{
		*obj = static_cast<IFactory*>(this);
		return ResultOk;
	}
	return ResultNoInterface;
}

IConfiguration* Factory::createConfiguration()
{
	return new Configuration;
}

tresult Factory::run(int32 kind, IConfiguration* configuration, ICallback* callback)
{
	if(!configuration)
		return ResultInvalidArgument;
	IConfigImpl* impl = nullptr;
	// Only a configuration that exposes IConfigImpl has a request to run. The query adds a
	// reference, which held gives back on each way out.
	if(configuration->queryInterface(IConfigImpl::iid, reinterpret_cast<void**>(&impl)) != ResultOk || !impl)
		return ResultInvalidArgument;
	IPtr<IConfigImpl> held = owned(impl);
	if(!callback)
		return ResultInvalidArgument;

	PathBrowser::Request& request = *impl->getRequest();
	// A kind outside 0 to 3, such as -1, leaves the configured one alone; a valid one stays in the
	// request for later runs.
	if(kind >= PathBrowser::Request::kOpenFile && kind <= PathBrowser::Request::kChooseFolder)
		request.kind = uint8(kind);
	auto* relay = new PathBrowserCallback(callback);
	request.callback = owned<PathBrowser::IPathBrowserCallback>(relay);

	PathBrowser::PathSet chosen = PathBrowser::getFactory(false)->run(request);
	relay->detach();
	if(chosen.empty())
	{
		callback->finished(false, nullptr);
		return ResultOk;
	}
	auto* list = new ResultList(chosen);
	callback->finished(true, list);
	// The list refers to the local chosen instead of copying it, so results must be read inside
	// finished.
	list->release();
	return ResultOk;
}

tresult Factory::PathBrowserCallback::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	*obj = nullptr;
	if(iid == PathBrowser::IPathBrowserCallback::iid || iid == FUnknown::iid)
	{
		*obj = static_cast<PathBrowser::IPathBrowserCallback*>(this);
		addRef();
		return ResultOk;
	}
	return ResultNoInterface;
}

uint32 Factory::PathBrowserCallback::release()
{
	int32 left = --count;
	if(left == 0)
		delete this;
	return uint32(left);
}

void Factory::PathBrowserCallback::selectedPathChanged(FNPath* path)
{
	if(caller)
		caller->pathSelected(path ? path->asIPath() : nullptr);
}

void Factory::PathBrowserCallback::selectedFolderChanged(FNPath* path)
{
	if(caller)
		caller->pathSelected(path ? path->asIPath() : nullptr);
}

tresult Factory::ResultList::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	*obj = nullptr;
	if(iid == IList::iid || iid == FUnknown::iid)
	{
		*obj = static_cast<IList*>(this);
		addRef();
		return ResultOk;
	}
	return ResultNoInterface;
}

uint32 Factory::ResultList::release()
{
	int32 left = --count;
	if(left == 0)
		delete this;
	return uint32(left);
}

FUnknown* Factory::ResultList::getAt(int32 index)
{
	if(index < 0 || index >= getCount())
		return nullptr;
	// When reads ascend, the cursor already stands at index and each read costs one step. Any
	// other index walks again from the beginning: on a fresh list, index 2 takes two steps to
	// reach and one to pass, and going back to 0 then takes one more, 4 in all.
	if(index != cursorIndex)
	{
		cursor = paths.begin();
		cursorIndex = 0;
		for(; cursorIndex < index; ++cursorIndex, ++cursor)
			++walkedSteps;
	}
	FNPath* path = cursor->get();
	++cursor;
	++cursorIndex;
	++walkedSteps;
	return path ? path->asIPath() : nullptr;
}

} // namespace Quillmark::IPathBrowser
