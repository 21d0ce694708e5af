/*
 * Keeps one shared painter or effect per name. A look-up first searches the directory, then has
 * the registry create the object and enters it, so later callers get the same object along with
 * its parameters and cached images. The maps are reached through directories(), which also
 * registers their clean-up at exit. They have no lock of their own.
 */
#include "graphics/painters/PainterDirectory.h"

#include "core/RefPtr.h"
#include "core/SingletonList.h"
#include "graphics/painters/PainterRegistry.h"
#include "graphics/painters/SVGPainter.h"

#include <cstdio>

namespace Quillmark::Painters {

namespace PainterDirectoryDetail {

struct Directories
{
	std::map<std::string, Core::RefPtr<Painter>> painters;
	std::map<std::string, Core::RefPtr<SVGEffect>> effects;
};

class ClearAtExit : public Core::ISingleton
{
public:
	bool terminate() override { return true; }
	~ClearAtExit() override
	{
		clearPainters();
		clearEffects();
	}
};

// Kept until the process ends; emptied by the singleton list's run at exit.
Directories& directories()
{
	static Directories* made = [] {
		Core::registerSingleton(std::make_unique<ClearAtExit>());
		return new Directories;
	}();
	return *made;
}

} // namespace PainterDirectoryDetail

using PainterDirectoryDetail::directories;

Painter* findPainter(const std::string& name)
{
	auto& painters = directories().painters;
	if(auto found = painters.find(name); found != painters.end())
	{
		found->second->retain();
		return found->second.get();
	}
	Painter* made = createPainter(name);
	// The new object's first reference goes to the caller and share adds one for the directory, so
	// a fresh painter starts with two.
	if(made)
		painters[name] = Core::RefPtr<Painter>::share(made);
	return made;
}

bool hasPainter(const std::string& name)
{
	// The question itself creates and enters a painter the registry knows; adopt only gives back
	// the reference that findPainter handed out.
	Core::RefPtr<Painter> painter = Core::RefPtr<Painter>::adopt(findPainter(name));
	return painter.get() != nullptr;
}

Painter* findDerivedPainter(const std::string& baseName, const std::string& derivedName)
{
	auto& painters = directories().painters;
	if(baseName == derivedName || painters.count(derivedName))
		return nullptr;
	// The base comes from the registry, not the directory: parameters set on a live base painter
	// are not carried over.
	Painter* made = createDerivedPainter(baseName);
	if(made)
		painters[derivedName] = Core::RefPtr<Painter>::share(made);
	return made;
}

SVGEffect* findEffect(const std::string& name)
{
	auto& effects = directories().effects;
	if(auto found = effects.find(name); found != effects.end())
	{
		found->second->retain();
		return found->second.get();
	}
	SVGEffect* made = createEffect(name);
	if(made)
		effects[name] = Core::RefPtr<SVGEffect>::share(made);
	return made;
}

std::string getPainterName(const Painter* painter)
{
	for(const auto& [name, entry] : directories().painters)
		if(entry.get() == painter)
			return name;
	return {};
}

void clearPainters()
{
	// Painters that go here leave the directory first: their destruction may look it up.
	std::map<std::string, Core::RefPtr<Painter>> old;
	old.swap(directories().painters);
}

void clearEffects()
{
	// Effects still referenced elsewhere survive this; only the directory's references go.
	std::map<std::string, Core::RefPtr<SVGEffect>> old;
	old.swap(directories().effects);
}

std::string formatRgba(uint32 color)
{
	char text[64];
	// For example, 0x80FF0000 gives "rgba(255,0,0,0.501961)", as 128 / 255 is 0.501961.
	std::snprintf(text, sizeof(text), "rgba(%d,%d,%d,%f)", int((color >> 16) & 0xFF), int((color >> 8) & 0xFF),
	              int(color & 0xFF), double(color >> 24) / 255.0);
	return text;
}

uint32 hashParameters(const ParameterMap& parameters)
{
	// Low halves of the 64-bit offset basis and prime are enough, because the low 32 bits of a
	// product depend only on the low 32 bits of its factors.
	uint32 hash = 0x84222325u;
	auto add = [&hash](const std::string& bytes) {
		for(unsigned char byte : bytes)
			hash = (hash ^ byte) * 0x1B3u;
	};
	for(const auto& [name, value] : parameters)
	{
		add(name);
		add(value);
	}
	return hash;
}

} // namespace Quillmark::Painters
