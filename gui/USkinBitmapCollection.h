#pragma once
// A bitmap collection that stands for a named collection resource of the current skin (the
// application keeps one for "scrollbar"). It may be made before any skin is loaded: it takes the
// skin's bitmaps when it is first asked, and lets go of them when the skin is reloaded or
// replaced. The selection is its own and survives a reload where the new collection is large
// enough.

#include "graphics/UBitmapCollection.h"
#include "gui/skin/UIWizard.h"

#include <string>

namespace Quillmark {

class USkinBitmapCollection : public UBitmapCollection, public ISkinDependent
{
public:
	SW_OBJECT_CLASS(USkinBitmapCollection, UBitmapCollection)

	explicit USkinBitmapCollection(const char8* resourceName);
	USkinBitmapCollection(const USkinBitmapCollection& other) : USkinBitmapCollection(other.name.c_str()) {}

	const std::string& getResourceName() const { return name; }

	int32 getCount() const override;
	IPtr<UBitmap> getBitmap(int32 index) const override;
	void select(int32 index) override;

	void skinChanged() override;
	CmObject* clone() const override { return new USkinBitmapCollection(*this); }

private:
	void resolve() const;

	std::string name;
	mutable bool resolved = false;
};

} // namespace Quillmark
