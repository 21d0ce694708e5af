#pragma once
// The recently used documents of a document application: paths with the time of their last
// use, most recent first, at most a maximum count; stored as the parallel lists "Paths" and
// "Times", and the handler of a recent-documents menu whose item tags are list indexes.

#include "base/CmObject.h"
#include "base/CmTime.h"
#include "files/FPath.h"

#include <vector>

namespace Quillmark {

class GApplication;

class GRecentDocumentPaths : public CmObject
{
public:
	SW_OBJECT_CLASS(GRecentDocumentPaths, CmObject)
	SW_CLASS_RECORD

	static constexpr int32 kDefaultMaxCount = 100;

	struct Entry
	{
		// A copy of the path given; null when the copy was no path.
		IPtr<FPath> path;
		IPtr<CmTime> time;
	};

	explicit GRecentDocumentPaths(int32 maxCount = kDefaultMaxCount) : maxCount(maxCount) {}
	GRecentDocumentPaths(const GRecentDocumentPaths& other);
	CmObject* clone() const override { return new GRecentDocumentPaths(*this); }

	// Puts the path first with the time now. False for null and for a path already first (its
	// time is renewed); entries beyond the maximum are dropped.
	bool addPath(CmObject* path);
	// The first entry of an equal path; true when one was removed.
	bool removeEntry(CmObject* path);
	bool contains(CmObject* path) const;
	const std::vector<Entry>& getEntries() const { return entries; }
	int32 getMaxCount() const { return maxCount; }
	void setApplication(GApplication* newApplication) { application = newApplication; }
	GApplication* getApplication() const { return application; }

	// "Paths" and "Times" in list order (entries without a path skipped); restoring keeps the
	// stored order and does not apply the maximum.
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;

	// "MenuCanSelect" answers 1; "MenuSelect" checks the entry of the tag through the
	// application and opens it (1); other messages 0.
	int32 notify(FMessage* message) override;

private:
	std::vector<Entry> entries;
	int32 maxCount = kDefaultMaxCount;
	GApplication* application = nullptr; // not held
};

} // namespace Quillmark
