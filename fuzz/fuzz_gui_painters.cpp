// Feeds outside bytes to the skin parser as a skin text whose "picturemillmap" collection is read
// by the painter loader, over a skin folder with a few SVG files, with the image generator stand-in
// installed; then every registered painter is rendered small and every effect applied.
#include "files/FNPath.h"
#include "files/FVFileSystem.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/painters/PainterDirectory.h"
#include "graphics/painters/SVGPainter.h"
#include "gui/painters/PainterLoader.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIParser.h"
#include "gui/skin/UIWizard.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace Quillmark;

namespace {

// Builds everything once per process, and later inputs reuse it. The graphics factory comes first
// because both the bitmap drawing and the generator are made with it.
FFileSystem* skinFolder()
{
	static FFileSystem* fileSystem = [] {
		// The final 0 keeps a cache folder that the environment already names.
		setenv("XDG_CACHE_HOME", "/tmp", 0);
		IPtr<Graphics::IFactory> factory = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
		GTK::setHiDPIBitmapDrawing(factory);
		IPtr<PictureMill::IGenerator> generator = owned(PictureMill::createGenerator(factory));
		Painters::PicMill::instance().setGenerator(generator);
		// A writable array, because mkdtemp replaces the X characters in place.
		char pattern[] = "/tmp/sw-fuzz-painters-XXXXXX";
		// Static so that the exit handler, which captures nothing, can name it. The handler is
		// registered after the string is built and therefore runs before the string is destroyed.
		static std::string folder = mkdtemp(pattern);
		// The folder goes when the process ends.
		std::atexit([] { std::filesystem::remove_all(folder); });
		std::ofstream(folder + "/a.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4">)"
		                                  << R"(<rect id="box" width="8" height="4" fill="red"/></svg>)";
		std::ofstream(folder + "/e.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg"><filter id="fx">)"
		                                  << R"(<feColorMatrix type="saturate" values="0"/></filter></svg>)";
		// Cut off on purpose, so a skin can also name a picture that doesn't parse.
		std::ofstream(folder + "/bad.svg") << "<svg";
		FNPath root(folder, FPath::kFolder);
		return static_cast<FFileSystem*>(new FVFileSystem(&root, true));
	}();
	return fileSystem;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	FFileSystem* fileSystem = skinFolder();
	static UIWizard* wizard = new UIWizard;
	UIParser parser(reinterpret_cast<const char8*>(data), static_cast<int32>(size));
	if(!parser.parse(wizard))
		return 0;
	UIDescription* description = parser.takeDescription(false);
	// The path only places the description at the folder's root; no skin.xml is written there.
	description->setFileSystem(fileSystem, FPath(u"skin.xml", u"/", FPath::kFile));
	description->createMissingSections();

	Painters::PicMill& picMill = Painters::PicMill::instance();
	for(const auto& [name, definition] : picMill.getRegistry().getPainters())
	{
		// Each bound parameter gets the same half-transparent blue, as 0.501961 is about 128 /
		// 255.
		Core::RefPtr<Painters::Painter> painter = Core::RefPtr<Painters::Painter>::adopt(Painters::findPainter(name));
		for(const auto& [parameter, binding] : definition.bindings)
			painter->setParameter(parameter, "rgba(0,0,255,0.501961)");
		IPtr<Graphics::IPlatformBitmap> image = owned(painter->getImage({6, 3}));
		// The effects work on one bitmap in turn, so each later one starts from the result of
		// those before. A painter without an image skips them.
		for(const auto& [effect, document] : picMill.getRegistry().getEffects())
			if(image)
				Core::RefPtr<Painters::SVGEffect>::adopt(Painters::findEffect(effect))->apply(image);
	}
	// Painters, effects and images are kept process-wide; without clearing, the next skin could
	// meet leftovers under the same names.
	Painters::clearPainters();
	Painters::clearEffects();
	Painters::clearImageCache();
	description->release();
	return 0;
}
