#include "library/ContainerDeletion.h"

#include "library/ApplicationLog.h"
#include "library/FilePrimitives.h"
#include "library/RegistrationLayout.h"
#include "library/WQDKPXSound.h"

namespace Quillmark::WQD {

bool deleteKPXSound(WQDKPXSound& container, bool moveToTrash, bool ignoreDenyRemove, bool resetInModel)
{
	const std::string path = container.getFileLocation().getFilePath();
	if(!ignoreDenyRemove && container.getDenyRemove())
	{
		log("deleteKPXSound DENIED:" + path, 0);
		return false;
	}
	if(moveToTrash && !trashFile(container.getFileLocation()))
	{
		log("deleteKPXSound FAILED:" + path, 0);
		return false;
	}
	// Empty registration folders stay: the helper removes nothing but containers and links.
	removeKPXSoundLink(container, false);
	if(resetInModel)
	{
		container.setFileSize(0);
		container.setDependencies({});
		container.broadcastChange();
	}
	log(std::string(moveToTrash ? "delete KPXSound ok:" : "unregister KPXSound ok:") + path, 0);
	return true;
}

} // namespace Quillmark::WQD
