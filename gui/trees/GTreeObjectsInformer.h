#pragma once
// A composite informer: it answers a subset of the questions from the sub-informers it owns,
// asked in order.

#include "gui/trees/GTreeInformer.h"

namespace Quillmark {

class GTreeObjectsInformer : public GTreeInformer
{
public:
	SW_OBJECT_CLASS(GTreeObjectsInformer, GTreeInformer)

	GTreeObjectsInformer() = default;
	GTreeObjectsInformer(GTree* tree, int32 flags) : GTreeInformer(tree, flags) {}
	~GTreeObjectsInformer() override;

	// The copy owns clones of the sub-informers.
	CmObject* clone() const override;
	// Takes over the caller's reference; false for null.
	bool addInformer(GTreeInformer* informer);
	int32 countInformers() const { return informers.count(); }

	const char16* getName(CmObject* object) override;
	bool renameObject(GTreeEntry* entry, const char16* text) override;
	bool drawCell(GTreeEntry* entry, GTK::IDevice& port, const Rect& cell, int32 column, int32 row) override;
	bool setupColumns(CmObject* object, UColumnList* columns, int32 flag) override;
	bool activate(GTreeEntry* entry, const Rect& cell, int32 column, CmObject* viewer, int32 kind) override;
	bool setCellValue(GTreeEntry* entry, int32 column, CmObject* value, void* viewerData) override;
	bool hasSubObjects(CmObject* object, GTreeEntry* parent) override;
	bool getEntryIcon(GTreeEntry* entry, bool open, IPtr<UBitmap>& icon) override;
	int32 getIcon(CmObject* object, bool open, IPtr<UBitmap>& icon) override;
	bool getSubObjects(CmObject* object, CmLinkedList& list, int32& outFlags) override;
	int32 countSubObjects(CmObject* object, bool foldersOnly) override;
	bool canRenameObject(CmObject* object, void* editData) override;
	// True when any sub-informer sees the entry, and with none.
	bool isVisible(GTreeEntry* entry) override;

private:
	GTreeObjectsInformer(const GTreeObjectsInformer& other);
	template <class Question>
	bool anyAnswers(Question question) const;

	CmLinkedList informers;
};

} // namespace Quillmark
