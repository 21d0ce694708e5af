#pragma once
// Lists a folder of a sound container, leaving out the hidden entries (names beginning with
// ".", the ".quillmark" folder among them) unless asked to show them.

#include "archive/FFileArchive.h"
#include "library/IConfigureInvisible.h"

namespace Quillmark::QuMedia {

class RodaridPackIterator : public FFileArchiveIterator, public IConfigureInvisible
{
public:
	SW_OBJECT_CLASS(RodaridPackIterator, FFileArchiveIterator)

	RodaridPackIterator(FFileArchive* archive, FPath* folder);
	~RodaridPackIterator() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FFileArchiveIterator::addRef(); }
	uint32 release() override { return FFileArchiveIterator::release(); }
	// A new iterator over the same folder, from its start, with the same setting.
	CmObject* clone() const override;

	FPath* next() override;

	void setShowInvisible(bool show) override { showInvisible = show; }
	bool getShowInvisible() override { return showInvisible; }

private:
	FFileArchive* pack;
	bool showInvisible = false;
};

} // namespace Quillmark::QuMedia
