#pragma once
// Giving a file or folder path in a form: an optional label, a text field that shows and takes
// the path, and a "Browse..." button that runs the platform's chooser through the path-browser
// service. The view keeps its path and the text value of the field in step. Two controllers do
// the same for templates that lay the controls out themselves: one path with a "browse" value,
// and a list of folders with "addPath" and "removePath".

#include "base/CmContainer.h"
#include "files/FFileType.h"
#include "files/FNPath.h"
#include "gui/controls/UValueContainer.h"
#include "gui/view/UView.h"

#include <vector>

namespace Quillmark {

namespace Binding {
class StringValue;
class Value;
}
class UControl;

class UPathSelectorView : public UView
{
public:
	SW_OBJECT_CLASS(UPathSelectorView, UView)

	// The skin element's style keywords.
	enum Style : int32
	{
		kLabelTop = 0x1,
		kHideInactive = 0x2,
		kPathMustExist = 0x4,
		kAllowOpenPackages = 0x8,
		kFilesOnly = 0x10,
		kDirsOnly = 0x20
	};
	static constexpr int32 kBrowseTag = 101;

	// A null path starts empty (of the selector's kind); a null value makes one of its own; an
	// empty label makes none and a null button text no button.
	UPathSelectorView(const Rect& rect, int32 style, FNPath* path, const char16* label, const char16* buttonText,
	                  Binding::StringValue* value);
	// A copy shares path and value but has no children: the original's button stays its own.
	UPathSelectorView(const UPathSelectorView& other);
	~UPathSelectorView() override;

	// The translated "Browse..." the skin's selectors show.
	static const char16* getBrowseText();

	// Takes the path (null changes nothing), shows its text and announces a change.
	void setPath(FNPath* newPath);
	FNPath* getPath() const { return path.get(); }
	bool hasPath() const;
	void addFileType(const FFileType& type) { fileTypes.push_back(type); }
	const std::vector<FFileType>& getFileTypes() const { return fileTypes; }
	// Files only when exactly "files-only" of the kind bits is set.
	bool isFolderMode() const;
	int32 getStyle() const { return style; }
	Binding::StringValue* getValue() const { return value.get(); }
	UControl* getBrowseButton() const;

	// The field's value and the button's value.
	void setEnabled(bool enabled) override;
	bool isEnabled() const override;

	void update(CmObject* changed, int32 message) override;
	CmObject* clone() const override { return new UPathSelectorView(*this); }

private:
	int32 style;
	IPtr<FNPath> path;
	IPtr<Binding::StringValue> value;
	// The button's value, held so that the destructor can take this view away as its
	// listener whatever became of the button.
	IPtr<Binding::Value> browseValue;
	std::vector<FFileType> fileTypes;

	uint16 pathType() const;
	void layout(const char16* label, const char16* buttonText);
	void takePathFromText();
	void browse();
};

// A path text "pathString" (tag 100) and a "browse" button value (tag 101) for a template.
class UPathController : public UValueContainer
{
public:
	SW_OBJECT_CLASS(UPathController, UValueContainer)

	static constexpr int32 kPathStringTag = 100;
	static constexpr int32 kBrowseTag = 101;

	// Null: a new empty folder path.
	explicit UPathController(FNPath* path);
	// A new empty path of that kind.
	explicit UPathController(bool folder);
	UPathController(const UPathController& other);

	void setPath(FNPath* newPath);
	FNPath* getPath() const { return path.get(); }
	void setMustExist(bool on) { mustExist = on; }

	void update(CmObject* changed, int32 message) override;
	CmObject* clone() const override { return new UPathController(*this); }

private:
	IPtr<FNPath> path;
	bool folder = true;
	bool mustExist = false;

	Binding::Value* pathString() const { return findValue(kPathStringTag); }
	void makeValues();
	bool passes(FNPath& candidate) const;
	void takePathFromText();
	void browse();
};

// A list of folders edited with "addPath" (tag 0), "removePath" (tag 1) and shown in
// "pathList" (a string list, tag 2). The list holds FPath entries.
class UPathListController : public FController
{
public:
	SW_OBJECT_CLASS(UPathListController, FController)

	UPathListController();
	UPathListController(const UPathListController& other);
	~UPathListController() override;

	// Held; the list's ownership decides who keeps the entries added.
	void setList(CmContainer* newList);
	CmContainer* getList() const { return list.get(); }
	bool containsPath(const FPath& candidate) const;
	// Chooses a folder; false when cancelled, without a list or when it is listed already.
	bool addPath();

	Binding::Value* getValue(const char8* name) override { return values->getValue(name); }
	void update(CmObject* changed, int32 message) override;
	CmObject* clone() const override { return new UPathListController(*this); }

private:
	IPtr<UValueContainer> values;
	IPtr<CmContainer> list;

	void makeValues();
	void fillPathList();
};

} // namespace Quillmark
