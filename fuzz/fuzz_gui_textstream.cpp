// Feeds outside bytes to the text stream viewer as its text: the lines are indexed, a word
// taken from the bytes is searched for, and the viewer draws itself in a render window into a
// 200 x 200 offscreen with keywords taken from the bytes.
#include "files/FMemoryStream.h"
#include "fuzz/FuzzGraphics.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/controls/UKeywordList.h"
#include "gui/controls/UTextStreamViewer.h"
#include "gui/view/URenderWindow.h"

#include <cstdint>
#include <string>

using namespace Quillmark;

namespace {

constexpr size_t kMaxInput = 1 << 16;

std::u16string wordAt(const uint8_t* data, size_t size, size_t from)
{
	std::u16string word;
	for(size_t index = from; index < size && word.size() < 8; index++)
	{
		if(data[index] <= ' ' || data[index] >= 0x7F)
			break;
		word.push_back(char16(data[index]));
	}
	return word;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzGraphics::installFactory() || size > kMaxInput)
		return 0;
	IPtr<FMemoryStream> stream = owned(new FMemoryStream(const_cast<uint8_t*>(data), int64(size)));
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, 200, 200), 0, nullptr));
	auto* viewer = new UTextStreamViewer(Rect(0, 0, 200, 200), nullptr);
	window->addView(viewer);
	window->open();
	viewer->setStream(stream);

	const std::u16string first = wordAt(data, size, 0);
	const std::u16string middle = wordAt(data, size, size / 2);
	const char16* words[] = {first.c_str(), middle.c_str(), u"if", nullptr};
	viewer->setKeywords(owned(new UKeywordList(words)));
	if(!middle.empty())
		viewer->find(middle.c_str(), size > 0 ? int32(data[0]) - 128 : 0);
	viewer->scrollToLine(viewer->getLineCount() / 2);
	if(size > 1)
		viewer->setIndent(data[1] % 9);

	GTK::Bitmap canvas(200, 200, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	DirtyRectList all;
	all.add({{0, 0}, {200, 200}});
	window->drawWindow(*device, all);
	window->closeAndRelease();
	return 0;
}
