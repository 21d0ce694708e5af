#pragma once
// The list model behind a plug-in's matrix value: it keeps the columns and asks the plug-in's
// data source for cell texts and states, tool tips, custom drawing, clicks and edits. The data
// source is outside code: every call into it holds a reference for its duration (a listener may
// replace the source meanwhile), catches what it throws, and reads its texts only up to a
// terminator within a bound.

#include "gui/lists/UMatrixDef.h"
#include "gui/plugview/IMatrix.h"
#include "gui/plugview/UPlugColDef.h"

#include "core/IReference.h"
#include "graphics/gtk/Font.h"
#include "gui/lists/UMatrixScheme.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmark {

class UMatrixValue;

class UPlugMatrixDef : public UMatrixDef
{
public:
	SW_OBJECT_CLASS(UPlugMatrixDef, UMatrixDef)

	// Inset of the text cells' strings.
	static constexpr int32 kTextInset = 4;
	static constexpr int32 kRowNumberInset = 3;

	explicit UPlugMatrixDef(UMatrixValue* owner);
	UPlugMatrixDef(const UPlugMatrixDef&) = delete;
	UPlugMatrixDef& operator=(const UPlugMatrixDef&) = delete;
	~UPlugMatrixDef() override;

	// Refused: a copy would share the columns and point at the original's value.
	CmObject* clone() const override { return nullptr; }

	// ---- what the value asks ----
	void setDataSource(IMatrixSource* source);
	IMatrixSource* getDataSource() const { return source; }
	void setSelectionListener(IMatrixSelectionListener* listener);
	void setSortListener(IMatrixSortListener* listener);
	IMatrixSortListener* getSortListener() const { return sortListener; }
	int32 getRememberedRowCount() const { return rowCount; }
	void setRememberedRowCount(int32 count) { rowCount = count; }
	void setColumnSetup(const char8* setup);
	const std::string& getColumnSetup() const { return columnSetup; }
	// The owning value goes: nothing points at it any more.
	void forgetValue() { value = nullptr; }

	// ---- columns, by column number ----
	// Takes over the caller's reference.
	void addColumn(UPlugColDef* column);
	// A skin that describes the list again brings all its columns anew.
	void removeColumns();
	int32 countColumns() const { return int32(columns.size()); }
	UPlugColDef* getColumn(int32 number) const;
	// The number of the column with that id; -1 when none.
	int32 findColumn(const char8* id) const;

	// ---- UMatrixDef ----
	void setMatrixView(UMatrixView* view) override;
	bool rowSelected(int32 row) override;
	bool rowDeselected(int32 row) override;
	bool hasTooltip() override;
	void getTooltip(int32 column, int32 row, String& text, const Rect& cell) override;
	bool getCellText(int32 column, int32 row, String& text) override;
	bool drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row) override;
	// A drawing pass asks the source for its extension and the list for its looks once.
	void beginDraw() override;
	void endDraw() override;
	bool cellClicked(const Rect& cell, int32 column, int32 row, int32 kind) override;
	using UMatrixDef::update;
	void update(CmObject* changed, int32 message) override;

private:
	// What every cell of a drawing pass shares; held for the pass, since a listener may replace
	// the source meanwhile.
	struct DrawPass
	{
		IPtr<IMatrixSource> source;
		IPtr<IMatrixCellExtension> extension;
		Core::ReferencePtr<UMatrixScheme> scheme;
		// The list's font in the text colour of selected, enabled and disabled rows.
		GTK::Font selected, enabled, dimmed;
		bool valueEnabled = false;
	};

	IMatrixSource* source = nullptr;
	IMatrixSelectionListener* selectionListener = nullptr;
	IMatrixSortListener* sortListener = nullptr;
	UMatrixValue* value = nullptr;
	std::vector<UPlugColDef*> columns;
	int32 rowCount = 0;
	std::string columnSetup;
	int32 editedRow = -1;
	int32 editedColumn = -1;

	bool isValueEnabled() const;
	void preparePass(DrawPass& pass, const GTK::Font& fallback) const;
	std::unique_ptr<DrawPass> pass;
	// The source's text of the cell, bounded; false when it gave none.
	bool readCellText(IMatrixSource& from, int32 row, const UPlugColDef& column, String& text) const;
	void applyColors();
};

} // namespace Quillmark
