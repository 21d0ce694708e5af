// Builds attribute trees and per-type default sections from outside bytes and applies them to a
// realised window of the headless platform: restoreAttributes with the set, then readDefaults
// through a temporary settings pool with the section, then the window stores both again.
//
// Input: records of four bytes and a payload of up to 32 bytes: target (even: the attribute
// set, odd: the defaults section), key index, value kind, payload length.
#include "archive/FAttributes.h"
#include "base/CmPoint.h"
#include "base/CmRect.h"
#include "components/FDefaultPool.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "gui/window/UWindow.h"

#include <cstdint>
#include <cstring>

using namespace Quillmark;

namespace {

// A record's key byte modulo the 16 entries picks the name, so byte 18 gives entry 2,
// "MenubarLines". Reordering or inserting names changes what existing inputs mean. "SubViews" and
// "Subviews" differ in case and are separate keys.
const char8* const kKeys[] = {"Placement", "MenuHidden", "MenubarLines", "Position", "Size", "Minimized",
                              "Maximized", "Opacity", "AttrDefaultVersion", "ClientSize", "FrameRect",
                              "SubViews", "HiddenMenu", "MonitorIndex", "Location", "Subviews"};

class FuzzWindow : public UWindow
{
public:
	FuzzWindow(uint32 style, int32 type) : UWindow(Rect(100, 100, 400, 300), style, u"fuzz"), type(type) {}
	int32 getWindowType() const override { return type; }
	void openForFuzzing(FDefaultPool* pool)
	{
		// This name equals the one the entry point passes to getDefaults, which ties the window to
		// the section filled from the input. Name and pool are both set before the window opens.
		setWindowTypeName("FuzzWindow");
		UWindow::setDefaultPool(pool);
		open();
	}

private:
	int32 type;
};

struct Reader
{
	const uint8_t* data;
	size_t size;
	size_t at = 0;
	bool done() const { return at >= size; }
	// Past the end this yields 0 and leaves the position alone, so a record cut short reads its
	// missing header bytes as zeros.
	uint8_t byte() { return at < size ? data[at++] : 0; }
	int64 wide(const uint8_t* payload, size_t length, size_t offset)
	{
		// Starting from zero gives bytes the payload lacks a defined value: on a little-endian
		// machine the payload 01 02 reads as 513. An offset at or past the length gives 0, and the
		// test also keeps the subtraction below from wrapping.
		int64 value = 0;
		if(offset < length)
			std::memcpy(&value, payload + offset, std::min<size_t>(8, length - offset));
		return value;
	}
};

// Writes one value under the key, into the attribute set if there is one and otherwise into the
// defaults section. The payload is cut into four 64-bit numbers, of which each kind uses what it
// needs.
void store(FAttributes* set, FDefaults* group, const char8* key, uint8_t kind, Reader& reader, const uint8_t* payload,
           size_t length)
{
	int64 a = reader.wide(payload, length, 0);
	int64 b = reader.wide(payload, length, 8);
	int64 c = reader.wide(payload, length, 16);
	int64 d = reader.wide(payload, length, 24);
	double real = 0;
	// Copies the bits instead of converting the number, so NaN, infinities and denormals can be
	// reached too.
	std::memcpy(&real, &a, sizeof real);
	switch(kind % 6)
	{
	case 0:
		if(set)
			set->setInt64(key, a);
		else
			group->setInt64(key, a);
		break;
	case 1:
		if(set)
			set->setFloat(key, real);
		else
			group->setFloat(key, real);
		break;
	case 2:
		if(set)
		{
			// The tree is handed over with kAdopted, so no release follows here. It keeps all 64
			// bits of both numbers, while the defaults branch below narrows them to int32.
			auto* tree = new FAttributes;
			tree->setInt64("H", a);
			tree->setInt64("V", b);
			set->setObject(key, tree, FAttributes::kAdopted);
		}
		else
			setCmPointSetting(group, key, Point(int32(a), int32(b)));
		break;
	case 3:
		if(set)
		{
			auto* tree = new FAttributes;
			tree->setInt64("L", a);
			tree->setInt64("T", b);
			tree->setInt64("R", c);
			tree->setInt64("B", d);
			set->setObject(key, tree, FAttributes::kAdopted);
		}
		else
			setCmRectSetting(group, key, Rect(int32(a), int32(b), int32(c), int32(d)));
		break;
	case 4:
	{
		// The payload has no terminator, so it is copied into a string first. Through c_str the
		// text ends at the first zero byte.
		std::string text(reinterpret_cast<const char*>(payload), length);
		if(set)
			set->setString8(key, text.c_str());
		else
			group->setString8(key, text.c_str());
		break;
	}
	default:
	{
		// A nested set of the same form, one level deep.
		IPtr<FAttributes> nested = owned(new FAttributes);
		// The cast to an unsigned type keeps the index in range for negative numbers: -1 becomes
		// the largest size_t, and modulo 16 that is 15.
		nested->setInt64(kKeys[size_t(a) % std::size(kKeys)], b);
		if(set)
			set->addToSubList(key, new FAttributes(*nested));
		else
			group->setObject(key, nested);
		break;
	}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce() || size < 2)
		return 0;
	Reader reader{data, size};
	const uint32 style = uint32(reader.byte()) << 24 | uint32(reader.byte()) << 8 | reader.byte();
	const int32 type = reader.byte() % 2 == 0 ? UWindow::kDocumentWindow : UWindow::kFullScreenWindow;

	IPtr<FAttributes> set = owned(new FAttributes);
	IPtr<FDefaultPool> pool = owned(new FDefaultPool);
	FDefaults* group = pool->getDefaults("FuzzWindow", 0, true);
	while(!reader.done())
	{
		const uint8_t target = reader.byte();
		const char8* key = kKeys[reader.byte() % std::size(kKeys)];
		const uint8_t kind = reader.byte();
		size_t length = std::min<size_t>(reader.byte() % 33, size - std::min(size, reader.at));
		const uint8_t* payload = data + reader.at;
		reader.at += length;
		// A null set is how store is told to write to the defaults section.
		store(target % 2 == 0 ? set.get() : nullptr, group, key, kind, reader, payload, length);
	}

	IPtr<FuzzWindow> window = owned(new FuzzWindow(style, type));
	window->addView(new UView(Rect(0, 0, 50, 50), nullptr));
	window->openForFuzzing(pool);
	window->restoreAttributes(*set);
	window->reapplyDefaults();
	IPtr<FAttributes> again = owned(new FAttributes);
	window->storeAttributes(*again);
	window->requestClose();
	window->close();
	// The pool is set for the window class as a whole, so it is cleared before this run's
	// reference ends and the next input starts without these defaults.
	UWindow::setDefaultPool(nullptr);
	return 0;
}
