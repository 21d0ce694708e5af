#pragma once
// The controller of a window that shows a text stream in a viewer inside a scroll view: it
// makes the viewer for the skin view "editView", opens a text file into it and saves its text
// to another file, remembering the folder under "TextEditorPath".

#include "files/FFileType.h"
#include "gui/controls/UValueContainer.h"

#include <vector>

namespace Quillmark {

class FNPath;
class FStream;
class UTextStreamViewer;

class UTextEditController : public UValueContainer
{
public:
	SW_OBJECT_CLASS(UTextEditController, UValueContainer)

	enum Tag : int32
	{
		kOpenFileTag = 0,
		kSaveFileTag = 1
	};
	static constexpr const char8* kPathKey = "TextEditorPath";
	static constexpr uint64 kScrollViewStyle = 147;
	static constexpr int32 kScrollBarSize = 16;

	explicit UTextEditController(FStream* stream);
	// A copy of the values, the stream and the file types, without a viewer: the original's
	// lies in the original's window.
	UTextEditController(const UTextEditController& other);
	~UTextEditController() override;

	void addFileType(const FFileType& type) { fileTypes.push_back(type); }
	const std::vector<FFileType>& getFileTypes() const { return fileTypes; }
	FStream* getStream() const { return stream; }
	UTextStreamViewer* getViewer() const { return viewer; }
	void setStream(FStream* newStream);
	// The window's title: the name, else the stream's file name, else "Untitled".
	void setTitle(const char16* name);

	// Copies the whole stream into the file through a temporary beside it; false (the target
	// untouched) when any step fails.
	static bool saveStreamTo(FStream& source, const FNPath& target);

	UView* createView(FViewNode* node, UIDescription* description) override;
	void update(CmObject* changed, int32 message) override;
	void update(FUnknown* changed, int32 message) override;
	// "Before Open" titles the window.
	int32 notify(FMessage* message) override;
	CmObject* clone() const override { return new UTextEditController(*this); }

private:
	FStream* stream = nullptr;
	UTextStreamViewer* viewer = nullptr;
	std::vector<FFileType> fileTypes;

	void openFile();
	void saveFile();
	void titleFromStream(const char16* name);
	FUnknown* self() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
};

} // namespace Quillmark
