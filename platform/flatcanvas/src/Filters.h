#pragma once
// The named pixel filters: "AdjustHSL", "Desaturate", "Tint", "Mirror", "Rotate" and
// "PNMScale". Each works on a copy of its input and hands the copy out as its result.

#include "platform/flatcanvas/IBitmapFilter.h"
#include "platform/flatcanvas/src/Counted.h"

namespace Quillmark::Graphics::FlatCanvas {

class FilterFactory : public Counted<IFilterFactory>
{
public:
	IBitmapFilter* createFilter(const char8* name) override;
};

} // namespace Quillmark::Graphics::FlatCanvas
