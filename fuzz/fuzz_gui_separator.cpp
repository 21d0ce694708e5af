// Restores a separator between two fixed neighbours from outside bytes: a stored "Position"
// (eight bytes), the two minimum sizes (four bytes each) and the style (one byte). The frames
// must stay inside the parent and no view may get a negative size.
#include "archive/FAttributes.h"
#include "gui/controls/USeparatorView.h"

#include <cstdint>
#include <cstring>

using namespace Quillmark;

namespace {

template <class T>
T take(const uint8_t*& data, size_t& size)
{
	T value{};
	const size_t n = size < sizeof(T) ? size : sizeof(T);
	std::memcpy(&value, data, n);
	data += n;
	size -= n;
	return value;
}

void check(const UView& view, const Rect& bounds)
{
	const Rect& frame = view.getFrameRect();
	if(frame.getWidth() < 0 || frame.getHeight() < 0 || frame.left < bounds.left || frame.right > bounds.right ||
	   frame.top < bounds.top || frame.bottom > bounds.bottom)
		__builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const int64 position = take<int64>(data, size);
	const int32 minTopLeft = take<int32>(data, size);
	const int32 minBottomRight = take<int32>(data, size);
	const uint8 styleByte = take<uint8>(data, size);
	const int32 style = (styleByte & 0x1 ? USeparatorView::kVertical : 0) | (styleByte & 0x2 ? USeparatorView::kKeepTopLeft : 0) |
	                    (styleByte & 0x4 ? USeparatorView::kUpdate : 0);
	const bool vertical = style & USeparatorView::kVertical;
	const Rect bounds(0, 0, 300, 300);
	IPtr<UView> parent = owned(new UView(bounds, nullptr));
	auto* first = new UView(vertical ? Rect(0, 0, 300, 150) : Rect(0, 0, 150, 300), nullptr);
	auto* second = new UView(vertical ? Rect(0, 150, 300, 300) : Rect(150, 0, 300, 300), nullptr);
	parent->addView(first);
	parent->addView(second);
	auto* separator = new USeparatorView(first, second, style, nullptr, 5);
	parent->addView(separator);
	separator->setMinTopLeft(minTopLeft);
	separator->setMinBottomRight(minBottomRight);
	FAttributes stored;
	stored.setInt64("Position", position);
	separator->readAttributes(stored);
	for(UView* view : {static_cast<UView*>(first), static_cast<UView*>(second), static_cast<UView*>(separator)})
		check(*view, bounds);
	return 0;
}
