#include "library/WQDKPXSound.h"

#include "base/FMessage.h"
#include "library/WQDLibrary.h"

#include <algorithm>
#include <utility>

namespace Quillmark {

void WQDKPXSound::addLink(const Core::URI& link, bool clearFirst)
{
	if(clearFirst)
		linkLocations.clear();
	if(link.isEmpty() || link == fileLocation)
		return;
	if(std::find(linkLocations.begin(), linkLocations.end(), link) == linkLocations.end())
		linkLocations.push_back(link);
}

void WQDKPXSound::broadcastChange()
{
	std::vector<CmObject*> snapshot = observers;
	auto* message = new FMessage(kChangedMessage);
	for(CmObject* observer : snapshot)
		observer->notify(message);
	message->release();
}

std::string WQDKPXSound::getIssuesText() const
{
	std::string text;
	for(const std::string* part : {&duplicateText, &misplacedText, &thirdIssueText})
	{
		if(part->empty())
			continue;
		if(!text.empty())
			text += "\n";
		text += *part;
	}
	return text;
}

void WQDKPXSound::setArchiveInfo(const QuMedia::ArchiveInfo& info)
{
	archiveInfo = info;
	if(library)
		library->noteArchiveGUID(archiveInfo.getGUID());
}

void WQDKPXSound::setArchiveInfo(QuMedia::ArchiveInfo&& info)
{
	archiveInfo = std::move(info);
	if(library)
		library->noteArchiveGUID(archiveInfo.getGUID());
}

} // namespace Quillmark
