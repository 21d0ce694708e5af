#pragma once
// The columns dialog: which columns of a column list are shown, in which order and how wide.
// In live mode it edits the list itself and Cancel puts back the arrangement of the moment it
// opened; otherwise it edits a copy that OK copies back. The dialog comes from a template this
// controller carries as text; its matrix has one row per column (hidden ones included), a
// visibility box and the title.

#include "gui/controls/UValueContainer.h"
#include "gui/lists/UMatrixDef.h"
#include "gui/window/GuardedPtr.h"

namespace Quillmark {

class UColumnList;
class UColumnsController;
class UMatrixView;

class UColumnsDef : public UMatrixDef
{
public:
	SW_OBJECT_CLASS(UColumnsDef, UMatrixDef)

	explicit UColumnsDef(UColumnsController* controller) : controller(controller) {}

	CmObject* clone() const override { return new UColumnsDef(controller); }
	bool drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row) override;
	bool cellClicked(const Rect& cell, int32 column, int32 row, int32 kind) override;
	bool rowSelected(int32 row) override;

	// The controller goes before the matrix that holds this definition.
	void forgetController() { controller = nullptr; }

private:
	UColumnsController* controller;
};

class UColumnsController : public UValueContainer
{
public:
	SW_OBJECT_CLASS(UColumnsController, UValueContainer)

	enum Tag : int32
	{
		kOkTag = 1,
		kCancelTag = -1,
		kUpTag = 100,
		kDownTag = 101,
		kShowTag = 102,
		kHideTag = 103,
		kWidthTag = 104
	};

	UColumnsController(UColumnList* list, bool live);
	UColumnsController(const UColumnsController&) = delete;
	~UColumnsController() override;

	CmObject* clone() const override { return nullptr; }

	// Runs the dialog for the list on a controller of its own (the dialog window holds its
	// controller while it runs); returns when the dialog has closed.
	static void runDialog(UColumnList* list, bool live);
	void runDialog();
	static const char8* getTemplateText();

	UView* createView(FViewNode* node, UIDescription* description) override;
	using UValueContainer::update;
	void update(CmObject* changed, int32 message) override;

	UColumnList* getEditedList() const { return edited; }
	UMatrixView* getMatrix() const { return matrix.get(); }
	// Inverts the visibility of the column at the row, when it may hide.
	void toggleRow(int32 row);
	// Width, show and hide, up and down follow the column at the row.
	void updateControls(int32 row);

private:
	bool live;
	UColumnList* edited = nullptr;
	UColumnList* other = nullptr;
	// The dialog owns it; it goes with the dialog.
	GuardedPtr<UMatrixView> matrix;
	IPtr<UColumnsDef> definition;

	FUnknown* self() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
	int32 selectedRow() const;
	void closeDialog();
};

} // namespace Quillmark
