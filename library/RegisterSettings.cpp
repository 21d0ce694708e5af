#include "library/RegisterSettings.h"

#include "base/ToUtf8String.h"
#include "files/FNPath.h"
#include "library/ApplicationLog.h"
#include "library/RodaridInfo.h"

#include <atomic>

namespace Quillmark::WQD {

namespace RegisterSettingsDetail {

std::atomic<RegisterDialogRunner>& installedRunner()
{
	static std::atomic<RegisterDialogRunner> runner{nullptr};
	return runner;
}

} // namespace RegisterSettingsDetail

std::string RegisterSettings::folder() const
{
	return pathBytes.empty() ? toUtf8String(path) : pathBytes;
}

void RegisterSettings::setFolder(const std::string& bytes)
{
	pathBytes = bytes;
	path = bytes.empty() ? String() : FNPath(bytes, FPath::kFolder).getFullText();
}

void setRegisterDialogRunner(RegisterDialogRunner runner)
{
	RegisterSettingsDetail::installedRunner().store(runner);
}

RegisterDialogRunner getRegisterDialogRunner()
{
	return RegisterSettingsDetail::installedRunner().load();
}

RegisterSettings runRegisterDialog(const std::vector<RodaridInfo>& contents, const RegisterSettings& settings,
                                   const char8* templateName)
{
	if(RegisterDialogRunner runner = getRegisterDialogRunner())
		return runner(contents, settings, templateName);
	log(std::string("No register dialog to ask with ") + (templateName ? templateName : ""), 0);
	RegisterSettings answer = settings;
	answer.confirmed = false;
	return answer;
}

} // namespace Quillmark::WQD
