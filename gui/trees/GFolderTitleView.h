#pragma once
// One line reading "Viewing: " and the path, joined by "\", of the folder a folder viewer shows.
// The view's name holds the path.

#include "gui/view/UView.h"

namespace Quillmark {

class GFolderViewer;

class GFolderTitleView : public UView
{
public:
	SW_OBJECT_CLASS(GFolderTitleView, UView)

	// Holds and follows the folder viewer, which may be null.
	GFolderTitleView(const Rect& rect, GFolderViewer* viewer);
	// The copy holds and follows the same folder viewer itself.
	GFolderTitleView(const GFolderTitleView& other);
	~GFolderTitleView() override;

	CmObject* clone() const override { return new GFolderTitleView(*this); }
	GFolderViewer* getFolderViewer() const { return viewer; }

	// The path of the folder viewer's current folder; nothing without one.
	virtual void updateTitle();

	using UView::update;
	void update(CmObject* changed, int32 message) override;
	int32 draw(const Rect& updateRect) override;
	void drawBackground(const Rect& updateRect) override;
	void updateClientRect() override;

private:
	void follow(GFolderViewer* folderViewer);

	GFolderViewer* viewer = nullptr; // one reference
};

} // namespace Quillmark
