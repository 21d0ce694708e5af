// Stored window layouts are outside data: the input is loaded as "Window Layouts.xml" into the
// window manager and read as a binary layout list, then the first layout read is restored with
// a factory of windows on the headless platform and every window made is closed again.
#include "archive/FXmlArchive.h"
#include "files/FMemoryStream.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "gui/window/UWindow.h"
#include "gui/workspace/UWindowFactory.h"
#include "gui/workspace/UWindowManager.h"

#include <cstdint>
#include <vector>

using namespace Quillmark;

namespace {

class LayoutFuzzFactory : public UWindowFactory
{
public:
	const char8* getFactoryId() const override { return "doc"; }
	bool isFactoryOf(UWindow* window) override { return window && window->getWindowTypeName() == "doc"; }
	bool acceptsWindow(UWindow*, CmObject*) override { return true; }
	UWindow* createWindow(CmObject*) override
	{
		auto* window = new UWindow(Rect(10, 10, 200, 150), UWindow::kStyleSizable | UWindow::kStyleMaximize |
		                                                         UWindow::kStyleMinimize,
		                           u"fuzz");
		window->setWindowTypeName("doc");
		return window;
	}
};

IPtr<FMemoryStream> streamOf(const uint8_t* data, size_t size)
{
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	if(size > 0)
		stream->writeRaw(data, int64(size));
	stream->seek(0, 0);
	return stream;
}

void closeAll()
{
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop)
		return;
	std::vector<IPtr<UWindow>> windows(desktop->getWindowOrder().begin(), desktop->getWindowOrder().end());
	for(const IPtr<UWindow>& window : windows)
		window->closeAndRelease();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce())
		return 0;
	UWindowManager* manager = UWindowManager::getInstance();
	manager->reset();
	// The registry holds the factory.
	IPtr<LayoutFuzzFactory> factory = owned(new LayoutFuzzFactory);

	IPtr<FMemoryStream> xml = streamOf(data, size);
	FXmlArchive::loadObject(xml.get(), "Layouts", manager);
	IPtr<UWindowLayout> first = manager->getGlobalWorkspace(0);

	IPtr<FMemoryStream> binary = streamOf(data, size);
	UWindowManager::LayoutList list;
	UWindowManager::readLayoutList(*binary, list);
	if(!first && !list.empty())
		first = list.front();

	if(first)
	{
		first->restore(nullptr);
		IPtr<FMemoryStream> written = owned(new FMemoryStream);
		first->writeTo(*written);
	}
	closeAll();
	manager->reset();
	return 0;
}
