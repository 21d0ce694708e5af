#pragma once
// Keeps a table's column widths in step with handle drags and the table's visible width.

#include "base/Types.h"
#include "core/IReference.h"

namespace Quillmark::TableView {

class IColumnResizeController : public Core::IReference
{
public:
	virtual bool resizeColumn(uint32 column, bool compensate, double distance) = 0;
	virtual void fitToViewSize(double width, double height) = 0;
	virtual void storeViewSize(double width, double height) = 0;
};

} // namespace Quillmark::TableView
