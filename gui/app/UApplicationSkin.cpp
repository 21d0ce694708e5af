// The application's skin: one skin file loaded with its checks and messages, the last used skin
// with its fall-backs (on the main thread or parsed on a thread of its own), and the warnings
// gathered while a document loads.

#include "gui/app/UApplication.h"
#include "gui/app/MessageText.h"

#include "base/FThread.h"
#include "components/FGlobalDefaultPool.h"
#include "components/FDefaults.h"
#include "components/TranslatedString.h"
#include "core/AlertDialog.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/FVFileSystem.h"
#include "gui/app/FSkinManager.h"
#include "gui/app/UController.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace Quillmark {

namespace UApplicationSkinDetail {

constexpr const char8* kSettingsGroup = "UApplication";
constexpr const char8* kLastSkinEntry = "LastSkinfile";

bool picturesPreloaded = true;

String fullText(const FPath& path)
{
	String text(FNPath(path).getPosixText().c_str());
	text.toWideString();
	return text;
}

std::unordered_set<std::string>& warnedKeys()
{
	static std::unordered_set<std::string> keys(10);
	return keys;
}

std::mutex& warnedKeysLock()
{
	static std::mutex lock;
	return lock;
}

const TranslatedString& unsupportedText(bool ignored)
{
	static const TranslatedString discarded(
	    u"The project file contains '%s' data which is not supported by this program version. The data is being discarded.",
	    "UApplication");
	static const TranslatedString kept(
	    u"The project file contains '%s' data which is not supported by this program version. The data is ignored.",
	    "UApplication");
	return ignored ? kept : discarded;
}

} // namespace UApplicationSkinDetail

// Parses the last skin (with its fall-backs) on a thread of its own; the application adopts
// the result on the main thread.
class UApplication::SkinLoadThread : public Base::Thread::FThread
{
public:
	explicit SkinLoadThread(UApplication& application)
	: FThread("SkinLoadThread"), application(application), wizard(*UIWizard::getInstance())
	{
	}
	~SkinLoadThread() override
	{
		if(description)
			description->release();
	}

	int32 run() override
	{
		application.setSkinLoadState(1);
		const bool parsed = application.findLastSkin(false, [this](const FNPath& path) {
			UIDescription* loaded = application.parseSkinFile(wizard, path, false);
			if(!loaded)
				return false;
			description = loaded;
			skinPath = path;
			return true;
		});
		application.setSkinLoadState(parsed ? 0 : -1);
		return 0;
	}

	UIDescription* takeDescription()
	{
		UIDescription* result = description;
		description = nullptr;
		return result;
	}
	const FNPath& getSkinPath() const { return skinPath; }

private:
	UApplication& application;
	// A copy of the shared wizard: its symbols decide the skin's conditions, its texts take the
	// errors, and the shared one is not touched off the main thread.
	UIWizard wizard;
	UIDescription* description = nullptr;
	FNPath skinPath;
};

void UApplication::SkinThreadDeleter::operator()(SkinLoadThread* thread) const
{
	delete thread;
}

bool UApplication::checkSkinCandidate(const FNPath& path, bool showMessages)
{
	using namespace UApplicationSkinDetail;
	FNFileSystem* files = FNFileSystem::instance();
	FNPath probe(path);
	if(!files || !files->fileExists(&probe))
	{
		if(showMessages)
			MessageText::showError(MessageText::withValue(u"Skin file '%s' not found!", fullText(path)));
		return false;
	}
	if(FSkinManager* manager = FSkinManager::getInstance())
	{
		// The skin found moments ago (the start's search lists every skin it validated) is not
		// parsed a second time before it is loaded.
		if(!manager->isListedUnchanged(path) && !FSkinManager::checkSkinFile(path, showMessages))
			return false;
		if(!manager->containsSkin(path))
		{
			if(showMessages)
				MessageText::showError(MessageText::withValue(u"'%s' is not a valid skin file for this application!", path.getName()));
			return false;
		}
	}
	return true;
}

UIDescription* UApplication::parseSkinFile(UIWizard& wizard, const FNPath& path, bool showMessages)
{
	if(!checkSkinCandidate(path, showMessages))
		return nullptr;
	FPath skinPath;
	UIDescription* loaded = nullptr;
	if(FVFileSystem* fileSystem = UIWizard::locateSkinFile(path.getPosixText(), skinPath, nullptr))
	{
		loaded = wizard.loadDescription(fileSystem, skinPath, 0);
		fileSystem->release();
	}
	if(!loaded && showMessages)
	{
		String message(u"Skin parsing failed");
		if(!wizard.getErrorText().isEmpty())
			message.append(u": ").append(wizard.getErrorText());
		if(!wizard.getErrorPosition().isEmpty())
			message.append(u"\n").append(u"Context:").append(u" ").append(wizard.getErrorPosition());
		MessageText::showError(message);
	}
	return loaded;
}

void UApplication::setSkinPicturesPreloaded(bool state)
{
	UApplicationSkinDetail::picturesPreloaded = state;
}

bool UApplication::adoptSkin(const FNPath& path, UIDescription* description)
{
	using namespace UApplicationSkinDetail;
	UIWizard* wizard = UIWizard::getInstance();
	wizard->setDescription(description);
	if(picturesPreloaded)
		description->loadResources();
	// The skin's colours and fonts hold from its first load on, not only after a reload: the
	// scheme the program draws with is the current one (an application's own scheme, where it
	// made one), else the main scheme.
	if(description->hasSchemeDefinitions())
		UScheme::getCurrent(UScheme::getDefault())->applySkinScheme(*description->getSchemeNode());
	wizard->notifyDependents();
	if(!skinLoaded())
		return false;
	if(FSkinManager* manager = FSkinManager::getInstance())
		manager->setCurrentSkin(path, description);
	if(FDefaults* settings = FGlobalDefaultPool::instance().getDefaults(kSettingsGroup, 0, true))
		settings->setObject(kLastSkinEntry, owned(new FNPath(path)));
	return true;
}

bool UApplication::loadSkinFile(const FPath& path, bool showMessages)
{
	UIWizard* wizard = UIWizard::getInstance();
	const FNPath file(path);
	UIDescription* description = parseSkinFile(*wizard, file, showMessages);
	if(!description)
		return false;
	const bool result = adoptSkin(file, description);
	description->release();
	return result;
}

bool UApplication::findLastSkin(bool showMessages, const std::function<bool(const FNPath& path)>& load)
{
	using namespace UApplicationSkinDetail;
	FSkinManager* manager = FSkinManager::getInstance();
	if(!manager)
		return false;
	std::vector<FNPath> tried;
	auto wasTried = [&tried](const FNPath& path) {
		return std::any_of(tried.begin(), tried.end(), [&path](const FNPath& other) { return other.isEqual(&path); });
	};
	FDefaults* settings = FGlobalDefaultPool::instance().getDefaults(kSettingsGroup, 0, true);
	if(auto* last = settings ? castTo<FNPath>(settings->getObject(kLastSkinEntry, "FNPath")) : nullptr)
	{
		const FNPath stored(*last);
		// A stored path the manager does not know is passed over and not counted as tried.
		if(manager->containsSkin(stored))
		{
			FNFileSystem* files = FNFileSystem::instance();
			FNPath probe(stored);
			if(files && files->fileExists(&probe) && load(stored))
				return true;
			tried.push_back(stored);
		}
	}
	const FNPath fallback(manager->getDefaultPath());
	if(!wasTried(fallback))
	{
		if(load(fallback))
			return true;
		tried.push_back(fallback);
	}
	if(FSkinPack* first = manager->getSkin(0))
		if(FNPath* path = first->getPath(); path && !wasTried(*path))
			return load(FNPath(*path));
	return false;
}

bool UApplication::loadLastSkin(bool showMessages)
{
	return findLastSkin(showMessages, [this, showMessages](const FNPath& path) { return loadSkinFile(path, showMessages); });
}

void UApplication::startSkinLoading()
{
	if(skinThread)
		return;
	skinThread.reset(new SkinLoadThread(*this));
	// Loading already: postInit waits from here on, also before the thread runs.
	setSkinLoadState(1);
	skinThread->start();
}

void UApplication::finishSkinLoading()
{
	if(!skinThread)
		return;
	skinThread->join();
	std::unique_ptr<SkinLoadThread, SkinThreadDeleter> thread = std::move(skinThread);
	if(getSkinLoadState() != 0)
		return;
	UIDescription* description = thread->takeDescription();
	const bool adopted = description && adoptSkin(thread->getSkinPath(), description);
	if(description)
		description->release();
	if(!adopted)
		setSkinLoadState(-1);
}

// ---- warnings ----

void UApplication::setCollectWarnings(bool state)
{
	collectWarnings = state;
}

void UApplication::addWarning(const String& text)
{
	if(collectWarnings && !text.isEmpty())
		warnings.push_back(text);
}

void UApplication::addWarningOnce(const char8* key, const String& text)
{
	if(!collectWarnings || !key)
		return;
	{
		std::lock_guard<std::mutex> guard(UApplicationSkinDetail::warnedKeysLock());
		if(!UApplicationSkinDetail::warnedKeys().insert(key).second)
			return;
	}
	addWarning(text);
}

bool UApplication::wasWarned(const char8* key)
{
	std::lock_guard<std::mutex> guard(UApplicationSkinDetail::warnedKeysLock());
	return key && UApplicationSkinDetail::warnedKeys().count(key) != 0;
}

void UApplication::addUnsupportedDataWarning(const char8* key, const char16* dataName, bool ignored)
{
	if(!collectWarnings || !key || !dataName)
		return;
	{
		std::lock_guard<std::mutex> guard(UApplicationSkinDetail::warnedKeysLock());
		if(!UApplicationSkinDetail::warnedKeys().insert(key).second)
			return;
	}
	addWarning(MessageText::withValue(UApplicationSkinDetail::unsupportedText(ignored).text(), String(dataName)));
}

void UApplication::clearWarnings()
{
	warnings.clear();
	std::lock_guard<std::mutex> guard(UApplicationSkinDetail::warnedKeysLock());
	UApplicationSkinDetail::warnedKeys().clear();
}

int32 UApplication::getWarningsListHeight(int32 count)
{
	return kWarningLineHeight * std::max(10, std::min(count, 20));
}

} // namespace Quillmark
