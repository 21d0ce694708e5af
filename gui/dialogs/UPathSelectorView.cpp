/*
 * Lets the user type a path or pick one in a modal chooser, in three forms: a view with a text
 * field and a browse button, a controller for one path, and a controller for a list of folders.
 * Values report to update(), which reads the text into the path or, for a nonzero button value,
 * runs the chooser. Typed and chosen paths are assigned into the existing path object, so whoever
 * shares it sees the change, while setPath() and setList() swap the object itself. The functions
 * that run a chooser first take a reference to their own object, since the modal loop may drop the
 * others.
 */
#include "gui/dialogs/UPathSelectorView.h"

#include "base/values/StringValue.h"
#include "components/TranslatedString.h"
#include "files/FNFileSystem.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextEdit.h"
#include "gui/preferences/PathBrowser.h"
#include "gui/values/StringListValue.h"
#include "gui/view/UScheme.h"
#include "gui/views/ULabel.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <string>

namespace Quillmark {

namespace PathSelectorDetail {

// The one FUnknown face of an object, as values know their listeners.
FUnknown* selfOf(CmObject* object)
{
	return object;
}

Rect shifted(const Rect& rect, int32 dx, int32 dy)
{
	return Rect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
}

// Compares code unit by code unit; a null text counts as empty, since a string cannot be built
// from null.
bool sameText(const String& a, const String& b)
{
	const char16* x = a.text16();
	const char16* y = b.text16();
	return std::u16string(x ? x : u"") == std::u16string(y ? y : u"");
}

// Scheme metric indices.
constexpr int32 kMargin = 0;
constexpr int32 kButtonHeight = 1;
constexpr int32 kButtonWidth = 2;
constexpr int32 kDataFieldHeight = 3;

// The text field's styles: plain, and hidden while disabled.
constexpr int32 kFieldStyle = 129;
constexpr int32 kFieldHideInactive = 0x8;

const TranslatedString& browseText()
{
	static const TranslatedString text(u"Browse...", "PathSelector");
	return text;
}

// Without a file system nothing exists, so callers that demand an existing path refuse it.
bool existsOnDisk(FNPath& candidate, bool file)
{
	FNFileSystem* files = FNFileSystem::instance();
	if(!files)
		return false;
	return file ? files->fileExists(&candidate) : files->folderExists(&candidate);
}

// The first chosen path, or null when the chooser was cancelled or chose nothing.
IPtr<FNPath> runChooser(PathBrowser::Request& request)
{
	PathBrowser::PathSet chosen = PathBrowser::getFactory()->run(request);
	if(chosen.empty() || !chosen.front())
		return {};
	return chosen.front();
}

String textOf(Binding::Value& value)
{
	String text;
	value.toString(text);
	return text;
}

} // namespace PathSelectorDetail

// ---- UPathSelectorView ----

UPathSelectorView::UPathSelectorView(const Rect& rect, int32 viewStyle, FNPath* given, const char16* label,
                                     const char16* buttonText, Binding::StringValue* boundValue)
: UView(rect, nullptr), style(viewStyle)
{
	IPtr<FNPath> initial;
	// A bound value wins over a given path: its text makes the initial path and `given` is not
	// used.
	if(boundValue)
	{
		value = boundValue;
		initial = owned(new FNPath(PathSelectorDetail::textOf(*boundValue).text16(), pathType()));
	}
	else
	{
		value = owned(new Binding::StringValue);
		initial = given ? IPtr<FNPath>(given) : owned(new FNPath(pathType()));
	}
	// The first text is set before the view becomes a dependent, so it does not come back through
	// update(). layout() comes last because it hands the value to the text field.
	setPath(initial.get());
	value->addDependent(this);
	layout(label, buttonText);
}

// The copy shares the path object and the value with the original. It needs its own dependent
// entry, which its destructor removes again.
UPathSelectorView::UPathSelectorView(const UPathSelectorView& other)
: UView(other), style(other.style), path(other.path), value(other.value), fileTypes(other.fileTypes)
{
	if(value)
		value->addDependent(this);
}

UPathSelectorView::~UPathSelectorView()
{
	// The button's value knows this view only as a raw listener.
	if(browseValue && browseValue->getListener() == PathSelectorDetail::selfOf(this))
		browseValue->setListener(nullptr, kBrowseTag, false);
	if(value)
		value->removeDependent(this);
}

const char16* UPathSelectorView::getBrowseText()
{
	return PathSelectorDetail::browseText().text();
}

// The bits under 0xF0 are read as one field, not as separate flags: each value other than
// kFilesOnly means folders.
bool UPathSelectorView::isFolderMode() const
{
	return (style & 0xF0) != kFilesOnly;
}

uint16 UPathSelectorView::pathType() const
{
	return isFolderMode() ? FPath::kFolder : FPath::kFile;
}

bool UPathSelectorView::hasPath() const
{
	return path && !path->getFullText().isEmpty();
}

// Searches by value instead of keeping a pointer to the button, so a button that has left the view
// is simply not found.
UControl* UPathSelectorView::getBrowseButton() const
{
	for(int32 index = 0; index < getChildCount(); index++)
		if(auto* control = castTo<UControl>(getChild(index)); control && browseValue && control->getValue() == browseValue)
			return control;
	return nullptr;
}

// Places the label first, then the button, and gives the field what is left between them. With a
// total of 300, a margin of 10, a label ending at 60 and a button 80 wide, the button spans 220 to
// 300 and the field 70 to 210.
void UPathSelectorView::layout(const char16* label, const char16* buttonText)
{
	using namespace PathSelectorDetail;
	UScheme* scheme = getScheme();
	if(!scheme)
		scheme = UScheme::getDefault();
	const int32 fieldHeight = scheme->getMetric(kDataFieldHeight);
	const int32 buttonHeight = scheme->getMetric(kButtonHeight);
	const int32 margin = scheme->getMetric(kMargin);
	// Two button widths are the least the row is laid out for, even when the view itself is
	// narrower.
	const int32 total = std::max(getWidth(), 2 * scheme->getMetric(kButtonWidth));

	Rect field(0, 0, total, fieldHeight);
	const bool hasLabel = label && *label;
	if(hasLabel)
	{
		auto* caption = new ULabel(Rect(0, 0, 10, fieldHeight), label, ULabel::kAlignLeft,
		                           ULabel::kFitWidth | ULabel::kFitHeight);
		Rect frame = caption->getFrameRect();
		// Centres the label on the field's height: a label 14 high beside a field of 20 moves down
		// by 3.
		frame = shifted(frame, 0, (fieldHeight - frame.getHeight()) / 2);
		caption->setRect(frame, false);
		caption->setAttachFlags(kAttachLeft);
		addView(caption);
		// The label fits its own size, so its frame is read back here instead of relying on the
		// width of 10 it was made with.
		frame = caption->getFrameRect();
		// A label on top pushes the whole field down and leaves its width alone: a label bottom of
		// 17 and a margin of 10 put the field's top at 22.
		if(style & kLabelTop)
			field = shifted(field, 0, frame.bottom + margin / 2);
		else
			field.left = frame.right + margin;
	}

	if(buttonText)
	{
		UView* made = scheme->createControl(0, Rect(0, 0, 0, buttonHeight), 0, nullptr, buttonText);
		auto* button = castTo<UControl>(made);
		// A control without a value could not report a press, so it is not used; it has no parent
		// yet and must be released here.
		if(button && button->getValue())
		{
			button->sizeToFit(0, 0);
			Rect frame = button->getFrameRect();
			// Subtracting the frame's own left and top makes the shift independent of where
			// sizeToFit() left the button.
			frame = shifted(frame, total - frame.getWidth() - frame.left, field.top - frame.top);
			button->setRect(frame, false);
			browseValue = button->getValue();
			browseValue->setListener(PathSelectorDetail::selfOf(this), kBrowseTag, false);
			button->setAttachFlags(kAttachRight);
			addView(button);
			browseValue->setEnabled(value->isEnabled());
			field.right = frame.left - margin;
			// A field lower than the button is centred against it: heights of 20 and 24 move the
			// field down by 2. The button keeps the place it got from the field's earlier top.
			if(fieldHeight < buttonHeight)
				field = shifted(field, 0, (buttonHeight - fieldHeight) / 2);
		}
		else if(made)
			made->release();
	}

	// The field edits the shared value directly, so typed text reaches this view through the
	// value's change message.
	auto* edit = new UTextEdit(field, (style & kHideInactive) ? kFieldStyle | kFieldHideInactive : kFieldStyle, value.get(),
	                           nullptr);
	edit->setInset(Point(1, 1));
	edit->setAttachFlags(kAttachLeft | kAttachRight);
	// The field is made last because its rectangle depends on the other two, but it is inserted so
	// that the children run label, field, button.
	insertView(hasLabel ? 1 : 0, edit);
}

// Null is ignored, so the path never becomes null here. The object is kept, not copied: later
// typing and browsing write into the caller's path.
void UPathSelectorView::setPath(FNPath* newPath)
{
	if(!newPath)
		return;
	path = newPath;
	value->setString(path->getFullText().text16());
	changed(1);
}

void UPathSelectorView::setEnabled(bool enabled)
{
	value->setEnabled(enabled);
	if(browseValue)
		browseValue->setEnabled(enabled);
}

bool UPathSelectorView::isEnabled() const
{
	return value->isEnabled();
}

void UPathSelectorView::takePathFromText()
{
	IPtr<FNPath> typed = owned(new FNPath(PathSelectorDetail::textOf(*value).text16(), pathType()));
	// The text is tested in a path of its own, so a refused one never touches the current path.
	if((style & kPathMustExist) && !PathSelectorDetail::existsOnDisk(*typed, !isFolderMode()))
	{
		// A path that must exist and does not is refused without a word: the field shows the
		// previous one again.
		value->setString(path->getFullText().text16());
		return;
	}
	*path = *typed;
}

void UPathSelectorView::browse()
{
	// The chooser runs modally: the window, and this view with it, may go meanwhile.
	IPtr<UPathSelectorView> keep(this);
	// Takes over what the field says now, so the chooser starts there.
	takePathFromText();
	PathBrowser::Request request;
	// Among files, the save chooser is used when the path need not exist, because an open chooser
	// could not name a new file.
	if(isFolderMode())
		request.kind = PathBrowser::Request::kChooseFolder;
	else
		request.kind = (style & kPathMustExist) ? PathBrowser::Request::kOpenFile : PathBrowser::Request::kSaveFile;
	request.fileTypes = fileTypes;
	request.startPath = path.get();
	if(UWindow* window = getWindow())
		request.parentWindow = window;
	request.options[PathBrowser::Request::kTreatPackagesAsFolders] = (style & kAllowOpenPackages) ? 1 : 0;
	request.options[PathBrowser::Request::kHideExtension] = 1;
	// After a cancel the path stays as the text left it, and no change is reported from here.
	IPtr<FNPath> chosen = PathSelectorDetail::runChooser(request);
	if(!chosen)
		return;
	*path = *chosen;
	value->setString(path->getFullText().text16());
	changed(1);
}

void UPathSelectorView::update(CmObject* sender, int32 message)
{
	if(sender && sender == value.get() && message == 1)
	{
		// The value may be enabled or disabled by others who share it, so the button follows it on
		// each change.
		if(browseValue)
			browseValue->setEnabled(value->isEnabled());
		takePathFromText();
		changed(1);
		return;
	}
	auto* pressed = castTo<Binding::Value>(sender);
	if(pressed && pressed == browseValue.get() && pressed->getTag() == kBrowseTag)
	{
		// browse() may end with the view gone, and the view's reference to this value with it.
		// This reference keeps the sender alive, and nothing of the view is used after the call.
		IPtr<Binding::Value> keepValue(pressed);
		// A button's return to zero also arrives here; only the nonzero value opens the chooser.
		if(pressed->getValue() != 0)
			browse();
		return;
	}
	UView::update(sender, message);
}

// ---- UPathController ----

UPathController::UPathController(FNPath* given) : path(given ? IPtr<FNPath>(given) : owned(new FNPath(FPath::kFolder)))
{
	// A given path decides between file and folder itself; without one the controller starts with
	// an empty folder path.
	folder = path->isFolder();
	makeValues();
}

UPathController::UPathController(bool isFolder)
: path(owned(new FNPath(isFolder ? FPath::kFolder : FPath::kFile))), folder(isFolder)
{
	makeValues();
}

// Both controllers hold the same path object, so a path typed or chosen in one is the other's path
// too.
UPathController::UPathController(const UPathController& other)
: UValueContainer(other), path(other.path), folder(other.folder), mustExist(other.mustExist)
{
}

// The values must exist before the path's text can be set. Their tags are what update() tells them
// apart by.
void UPathController::makeValues()
{
	addStringValue(PathSelectorDetail::selfOf(this), kPathStringTag, "pathString");
	addValue(PathSelectorDetail::selfOf(this), kBrowseTag, "browse");
	setString(kPathStringTag, path->getFullText().text16());
}

void UPathController::setPath(FNPath* newPath)
{
	if(!newPath)
		return;
	path = newPath;
	setString(kPathStringTag, path->getFullText().text16());
	// The report comes from the path object, not from the controller: a listener registers with
	// the path, and must do so again when setPath() brings another one.
	path->changed(1);
}

bool UPathController::passes(FNPath& candidate) const
{
	return !mustExist || PathSelectorDetail::existsOnDisk(candidate, !folder);
}

void UPathController::takePathFromText()
{
	Binding::Value* text = pathString();
	if(!text)
		return;
	IPtr<FNPath> typed = owned(new FNPath(PathSelectorDetail::textOf(*text).text16(), folder ? FPath::kFolder : FPath::kFile));
	// A refused text is replaced by the current path's text, and the path keeps its contents.
	if(!passes(*typed))
	{
		setString(kPathStringTag, path->getFullText().text16());
		return;
	}
	*path = *typed;
}

void UPathController::browse()
{
	IPtr<UPathController> keep(this);
	takePathFromText();
	PathBrowser::Request request;
	// There is no save chooser here: files are picked with the open chooser whether or not they
	// must exist.
	request.kind = folder ? PathBrowser::Request::kChooseFolder : PathBrowser::Request::kOpenFile;
	request.startPath = path.get();
	// A controller has no window of its own, so the desktop is asked for the one it controls;
	// without one the chooser runs without a parent.
	if(UDesktop* desktop = UDesktop::getInstance())
		if(UWindow* window = desktop->findWindowByController(this))
			request.parentWindow = window;
	IPtr<FNPath> chosen = PathSelectorDetail::runChooser(request);
	// A chosen path has to pass the same existence test as a typed one.
	if(!chosen || !passes(*chosen))
		return;
	*path = *chosen;
	const String now = path->getFullText();
	// The text is written only when it differs, so an unchanged choice causes no text change;
	// listeners of the path are told either way.
	if(Binding::Value* text = pathString(); text && !PathSelectorDetail::sameText(PathSelectorDetail::textOf(*text), now))
		setString(kPathStringTag, now.text16());
	path->changed(1);
}

void UPathController::update(CmObject* sender, int32 message)
{
	auto* changedValue = castTo<Binding::Value>(sender);
	// Messages from objects other than this container's own values belong to the base class.
	if(!changedValue || !containsValue(changedValue))
	{
		UValueContainer::update(sender, message);
		return;
	}
	if(changedValue->getTag() == kPathStringTag)
	{
		takePathFromText();
		path->changed(1);
	}
	else if(changedValue->getTag() == kBrowseTag && changedValue->getValue() != 0)
		browse();
}

// ---- UPathListController ----

namespace PathSelectorDetail {
constexpr int32 kAddPathTag = 0;
constexpr int32 kRemovePathTag = 1;
constexpr int32 kPathListTag = 2;
} // namespace PathSelectorDetail

UPathListController::UPathListController() : values(owned(new UValueContainer))
{
	makeValues();
}

// The copy makes its own values, which report to it and not to the original, but shares the list.
// Its new list value starts empty and has to be filled.
UPathListController::UPathListController(const UPathListController& other)
: FController(other), values(owned(new UValueContainer)), list(other.list)
{
	makeValues();
	fillPathList();
}

UPathListController::~UPathListController()
{
	// The values are shared with nobody but their controls; they stop calling back here.
	for(const UValueContainer::Entry& entry : values->getValues())
		if(entry.value && entry.value->getListener() == PathSelectorDetail::selfOf(this))
			entry.value->setListener(nullptr, entry.value->getTag(), false);
}

void UPathListController::makeValues()
{
	using namespace PathSelectorDetail;
	values->addValue(selfOf(this), kAddPathTag, "addPath");
	values->addValue(selfOf(this), kRemovePathTag, "removePath");
	values->addStringListValue(selfOf(this), kPathListTag, "pathList");
}

// Rebuilds the rows in list order. update() uses a row number as a list index, which holds as long
// as each entry is an FPath, since other entries get no row.
void UPathListController::fillPathList()
{
	auto* shown = castTo<Binding::StringListValue>(values->findValue(PathSelectorDetail::kPathListTag));
	if(!shown)
		return;
	shown->removeAllStrings();
	if(list)
		for(int32 index = 0; index < list->count(); index++)
			if(auto* entry = castTo<FPath>(list->at(index)))
				shown->addString(entry->getFullText().text16());
	shown->changed(1);
}

// A null list is allowed: it empties the rows, and adding or removing then does nothing.
void UPathListController::setList(CmContainer* newList)
{
	list = newList;
	fillPathList();
}

bool UPathListController::containsPath(const FPath& candidate) const
{
	if(!list)
		return false;
	for(int32 index = 0; index < list->count(); index++)
		if(auto* entry = castTo<FPath>(list->at(index)); entry && entry->compare(&candidate) == 0)
			return true;
	return false;
}

bool UPathListController::addPath()
{
	if(!list)
		return false;
	// The modal chooser may outlast the last outside reference to this controller.
	IPtr<UPathListController> keep(this);
	PathBrowser::Request request;
	request.kind = PathBrowser::Request::kChooseFolder;
	IPtr<FNPath> chosen = PathSelectorDetail::runChooser(request);
	// The list may have been replaced while the chooser ran.
	if(!chosen || !list || containsPath(*chosen))
		return false;
	auto* entry = new FPath(*chosen);
	// Read before the add, because it decides who has to give up the new entry's reference.
	const int16 ownership = list->getOwnership();
	if(!list->add(entry))
	{
		entry->release();
		return false;
	}
	// An owning list took our reference; a sharing one took its own.
	if(ownership == CmContainer::kShared)
		entry->release();
	// One row at the end matches the new entry, so the rows need no rebuild. The entry is still
	// valid after the release above because the list holds it.
	if(auto* shown = castTo<Binding::StringListValue>(values->findValue(PathSelectorDetail::kPathListTag)))
	{
		shown->addString(entry->getFullText().text16());
		shown->changed(1);
	}
	return true;
}

void UPathListController::update(CmObject* sender, int32 message)
{
	using namespace PathSelectorDetail;
	auto* changedValue = castTo<Binding::Value>(sender);
	if(!changedValue || !values->containsValue(changedValue))
	{
		FController::update(sender, message);
		return;
	}
	if(changedValue->getTag() == kAddPathTag && changedValue->getValue() != 0)
		addPath();
	else if(changedValue->getTag() == kRemovePathTag && changedValue->getValue() != 0 && list)
	{
		auto* shown = castTo<Binding::StringListValue>(values->findValue(kPathListTag));
		const int32 index = shown ? shown->getValue() : -1;
		// The value is the selected row, or -1 without a list value. The range test covers a
		// missing selection and an empty list.
		if(index >= 0 && index < list->count())
		{
			list->removeAt(index);
			// The rows after the removed one move up by one, so all are rebuilt to match the
			// list's indices again.
			fillPathList();
		}
	}
}

} // namespace Quillmark
