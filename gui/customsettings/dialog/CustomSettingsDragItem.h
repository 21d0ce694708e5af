#pragma once
// What a setup list puts into the drag of one of its rows: the row it came from and the row
// position the drop indicator shows.

#include "base/CmObject.h"

namespace Quillmark::CustomSettings {

class DragItem : public CmObject
{
public:
	SW_OBJECT_CLASS(DragItem, CmObject)

	explicit DragItem(int32 sourceRow) : sourceRow(sourceRow) {}
	CmObject* clone() const override { return new DragItem(*this); }

	int32 sourceRow;
	// -1 until the drag is over a row of the list.
	int32 targetRow = -1;
};

} // namespace Quillmark::CustomSettings
